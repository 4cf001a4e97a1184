// The presign reply as read, and the parts a multipart upload sends.
#include "common/upload/presigned_upload.h"

#include "common/models/json_fields.h"
#include "common/services/api_service.h"

#include <QJsonObject>
#include <QUrl>

#include <limits>

namespace {

std::optional<QString> optionalText(const QJsonObject &map, QLatin1String key)
{
    const QJsonValue v = map.value(key);
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    return std::nullopt;
}

// A number past what 64 bits hold stays out of range (and is refused as a
// part size) rather than wrapping into some other size.
qint64 wholeMegabytes(double mb)
{
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (!(mb > -kLimit))
        return std::numeric_limits<qint64>::min();
    if (!(mb < kLimit))
        return std::numeric_limits<qint64>::max();
    return qint64(mb);
}

} // namespace

// The presign request's size and the part plan's spare address read the
// same figure; kept here so the plan needs nothing else of the service.
qint64 APIService::fileSizeInMegabytes(qint64 bytes)
{
    if (bytes <= 0)
        return 0;
    return bytes / 1'000'000 + (bytes % 1'000'000 != 0 ? 1 : 0);
}

PresignReply PresignReply::fromJson(const QJsonObject &reply)
{
    namespace J = JsonFields;
    PresignReply p;
    p.multipart = J::flag(reply.value(QLatin1String("is_multipart_upload"))).value_or(false);
    const std::optional<QJsonObject> request = J::object(reply.value(QLatin1String("signed_request")));
    if (const std::optional<QJsonObject> fields = request ? J::object(request->value(QLatin1String("fields"))) : std::nullopt) {
        const std::optional<QString> putUrl = J::text(request->value(QLatin1String("url")));
        p.hasSignedRequest = putUrl.has_value();
        p.putUrl = QUrl::fromPercentEncoding(putUrl.value_or(QString()).toUtf8());
        p.contentType = optionalText(*fields, QLatin1String("Content-Type"));
        p.acl = optionalText(*fields, QLatin1String("acl"));
        p.successActionStatus = optionalText(*fields, QLatin1String("success_action_status"));
    }
    p.url = J::textOr(reply.value(QLatin1String("url")));
    p.partUrls = J::texts(reply.value(QLatin1String("presigned_urls"))).value_or(QStringList());
    // A size with a fraction is taken to its whole megabytes; its digits as text read as the size.
    const QJsonValue chunk = reply.value(QLatin1String("upload_chunksize_mb"));
    p.chunkSizeMb = chunk.isDouble() ? std::optional<qint64>(wholeMegabytes(chunk.toDouble())) : J::whole(chunk);
    p.uploadId = J::textOr(reply.value(QLatin1String("s3_upload_id")));
    p.objectName = J::textOr(reply.value(QLatin1String("name")));
    p.partContentType = optionalText(J::object(reply.value(QLatin1String("fields"))).value_or(QJsonObject()),
                                     QLatin1String("Content-Type"));
    p.fileUrl = J::textOr(reply.value(QLatin1String("file_url")));
    // The record's id goes back as it came.
    const QJsonObject song = J::object(reply.value(QLatin1String("song"))).value_or(QJsonObject());
    const QJsonValue songId = song.value(QLatin1String("id"));
    if (!songId.isUndefined() && !songId.isNull())
        p.songId = songId;
    return p;
}

namespace {
// Whole parts of `part` bytes that hold `bytes`, without the sum that could overflow.
qint64 partsFor(qint64 bytes, qint64 part) { return bytes / part + (bytes % part != 0 ? 1 : 0); }
} // namespace

PartPlanResult planParts(qint64 fileSize, std::optional<qint64> chunkSizeMb, qsizetype urlCount)
{
    PartPlanResult result;
    if (!chunkSizeMb || *chunkSizeMb <= 0) {
        result.error = QStringLiteral("The upload could not start: the platform gave no part size");
        return result;
    }
    constexpr qint64 kMiB = 1024 * 1024;
    // A size whose bytes do not fit in 64 bits is no part a file can have.
    if (*chunkSizeMb > std::numeric_limits<qint64>::max() / kMiB) {
        result.error = QStringLiteral("The upload could not start: the platform gave an impossible part size (%1 MB)")
                           .arg(*chunkSizeMb);
        return result;
    }
    if (fileSize < 0) {
        result.error = QStringLiteral("The upload could not start: the file's size is unknown");
        return result;
    }
    if (urlCount == 0) {
        result.error = QStringLiteral("The upload could not start: the platform gave no part addresses");
        return result;
    }
    const qint64 partSize = *chunkSizeMb * kMiB;
    const qint64 needed = partsFor(fileSize, partSize);
    // The presign request tells the size in whole decimal megabytes, so a
    // platform that signs for that many bytes may give one address more than
    // the file needs; the spare one is left unused.
    const qint64 announced = APIService::fileSizeInMegabytes(fileSize) * 1'000'000;
    const qint64 signable = partsFor(announced, partSize);
    if (urlCount < needed || urlCount > qMax(needed, signable)) {
        result.error = QStringLiteral("The upload could not start: the platform gave %1 part addresses for %2 parts")
                           .arg(urlCount)
                           .arg(needed);
        return result;
    }
    for (qint64 i = 0; i < needed; ++i) {
        const qint64 offset = i * partSize;
        result.parts.append({offset, qMin(partSize, fileSize - offset)});
    }
    return result;
}
