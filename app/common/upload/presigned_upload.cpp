#include "common/upload/presigned_upload.h"

#include "common/models/json_fields.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/shared_preference_utils.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace {
int s_partTimeoutMs = 60'000;

std::optional<QString> optionalText(const QJsonObject &map, QLatin1String key)
{
    const QJsonValue v = map.value(key);
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    return std::nullopt;
}

// A song id as the form sends it: a whole number as its digits.
ApiValue idValue(const QJsonValue &id)
{
    if (id.isDouble() && id.toDouble() == double(qint64(id.toDouble())))
        return ApiValue(qint64(id.toDouble()));
    return ApiValue(id);
}

QByteArray headerOr(const std::optional<QString> &value, const char *fallback)
{
    return value ? value->toUtf8() : QByteArray(fallback);
}
} // namespace

UploadPlace UploadPlace::songs(std::optional<QString> albumId)
{
    UploadPlace place;
    place.bucket = QStringLiteral("songs");
    place.songForm = true;
    place.albumId = std::move(albumId);
    place.needsFileUrl = false;
    return place;
}

UploadPlace UploadPlace::general(const QString &bucket)
{
    UploadPlace place;
    place.bucket = bucket;
    return place;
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
    p.chunkSizeMb = chunk.isDouble() ? std::optional<qint64>(qint64(chunk.toDouble())) : J::whole(chunk);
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

PartPlanResult planParts(qint64 fileSize, std::optional<qint64> chunkSizeMb, qsizetype urlCount)
{
    PartPlanResult result;
    if (!chunkSizeMb || *chunkSizeMb <= 0) {
        result.error = QStringLiteral("The upload could not start: the platform gave no part size");
        return result;
    }
    if (urlCount == 0) {
        result.error = QStringLiteral("The upload could not start: the platform gave no part addresses");
        return result;
    }
    const qint64 partSize = *chunkSizeMb * 1024 * 1024;
    const qint64 needed = (fileSize + partSize - 1) / partSize;
    // The presign request tells the size in whole decimal megabytes, so a
    // platform that signs for that many bytes may give one address more than
    // the file needs; the spare one is left unused.
    const qint64 announced = APIService::fileSizeInMegabytes(fileSize) * 1'000'000;
    const qint64 signable = (announced + partSize - 1) / partSize;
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

PresignedUpload::PresignedUpload(UploadPlace place, SelectedFile file, QObject *parent)
    : QObject(parent), m_place(std::move(place)), m_file(std::move(file))
{
}

int PresignedUpload::partTimeoutMs() { return s_partTimeoutMs; }
void PresignedUpload::setPartTimeoutMs(int ms) { s_partTimeoutMs = ms; }

const QString &PresignedUpload::defaultFailureText()
{
    static const QString text = QStringLiteral("There was trouble uploading the file. Please try again");
    return text;
}

void PresignedUpload::setProgressList(UploadProgressListModel *list, const QString &label)
{
    m_list = list;
    m_label = label;
}

QCoro::Task<UploadOutcome> PresignedUpload::run()
{
    QPointer<PresignedUpload> self(this);
    const bool owned = parent() == nullptr;
    UploadOutcome out = co_await runSteps();
    if (self && owned)
        self->deleteLater();
    co_return out;
}

void PresignedUpload::addRow()
{
    if (m_list && m_uploadIndex < 0) {
        m_uploadIndex = m_list->add(m_file.storageName, m_label);
        m_list->setProgress(m_uploadIndex, 0, m_file.size);
        Q_EMIT rowAdded(m_uploadIndex);
    }
}

void PresignedUpload::report(qint64 sent)
{
    if (m_list && m_uploadIndex >= 0)
        m_list->setProgress(m_uploadIndex, sent, m_file.size);
}

void PresignedUpload::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    if (m_storage)
        m_storage->cancel();
    if (m_list && m_uploadIndex >= 0)
        m_list->remove(m_uploadIndex);
}

QCoro::Task<UploadOutcome> PresignedUpload::runSteps()
{
    UploadOutcome out;
    out.title = QStringLiteral("Upload error");
    const QFileInfo info(m_file.localPath);
    if (m_file.localPath.isEmpty() || !info.isFile() || info.size() != m_file.size) {
        out.message = QStringLiteral("The file changed or went away after it was picked");
        co_return out;
    }

    QJsonValue answer;
    if (m_place.songForm)
        answer = co_await APIService::getS3SignedRequestForSongUpload(m_place.albumId, m_file.storageName, m_file.size,
                                                                      m_place.albumId.has_value());
    else
        answer = co_await APIService::getS3SignedRequest(m_place.bucket, m_file.storageName, m_file.size);
    const ApiReply reply(answer);
    if (!reply.success()) {
        out.kind = UploadOutcome::Kind::PresignRefused;
        out.title = QStringLiteral("Oops");
        out.message = reply.message();
        co_return out;
    }
    const PresignReply presign = PresignReply::fromJson(reply.map());
    out.songId = presign.songId;
    out.multipart = presign.multipart;
    if (m_place.songForm && presign.songId)
        PendingSongReports::add(*presign.songId);
    if (presign.multipart)
        co_return co_await multipart(presign, out);
    co_return co_await single(presign, out);
}

QCoro::Task<UploadOutcome> PresignedUpload::single(const PresignReply &presign, UploadOutcome out)
{
    addRow();
    out.uploadIndex = m_uploadIndex;
    if (!presign.hasSignedRequest || presign.putUrl.isEmpty())
        co_return co_await fail(out, QStringLiteral("The platform's upload answer was incomplete"), out.title);
    // Plain statements: braced temporaries in GCC 12 coroutine frames are not safe.
    QList<QPair<QByteArray, QByteArray>> headers;
    headers.append(qMakePair(QByteArray("content-type"), headerOr(presign.contentType, "application/octet-stream")));
    if (presign.acl)
        headers.append(qMakePair(QByteArray("x-amz-acl"), presign.acl->toUtf8()));
    if (presign.successActionStatus)
        headers.append(qMakePair(QByteArray("success_action_status"), presign.successActionStatus->toUtf8()));
    const PutResult result = co_await put(QUrl(presign.putUrl, QUrl::TolerantMode), headers, 0, m_file.size, 0);
    if (!result.ok)
        co_return co_await fail(out, messageOf(result), out.title);
    out.fileUrl = presign.url;
    out.objectName = m_file.storageName;
    if (m_place.needsFileUrl && out.fileUrl.isEmpty())
        co_return co_await fail(out, QStringLiteral("The platform gave no address for the stored file"), out.title);
    if (m_list && m_uploadIndex >= 0)
        m_list->setDone(m_uploadIndex);
    if (m_place.songForm && out.songId)
        PendingSongReports::remove(*out.songId);
    out.kind = UploadOutcome::Kind::Uploaded;
    co_return out;
}

QCoro::Task<UploadOutcome> PresignedUpload::multipart(const PresignReply &presign, UploadOutcome out)
{
    m_uploadId = presign.uploadId;
    m_objectName = presign.objectName;
    addRow();
    out.uploadIndex = m_uploadIndex;
    const PartPlanResult plan = planParts(m_file.size, presign.chunkSizeMb, presign.partUrls.size());
    if (!plan.ok())
        co_return co_await fail(out, plan.error, out.title);

    ApiList uploaded;
    qint64 sentBefore = 0;
    for (int i = 0; i < plan.parts.size(); ++i) {
        if (m_cancelled)
            co_return co_await fail(out, QVariant(), out.title);
        const PartPlan part = plan.parts.at(i);
        QList<QPair<QByteArray, QByteArray>> headers;
        headers.append(
            qMakePair(QByteArray("content-type"), headerOr(presign.partContentType, "application/octet-stream")));
        const PutResult result = co_await put(QUrl::fromEncoded(presign.partUrls.at(i).toUtf8(), QUrl::TolerantMode),
                                              headers, part.offset, part.length, sentBefore);
        if (!result.ok)
            co_return co_await fail(out, messageOf(result), out.title);
        if (result.etag.isEmpty())
            co_return co_await fail(out, QStringLiteral("The storage did not confirm part %1").arg(i + 1), out.title);
        sentBefore += part.length;
        report(sentBefore);
        ApiMap record;
        record.set(QStringLiteral("PartNumber"), i + 1);
        record.set(QStringLiteral("ETag"), QString::fromUtf8(result.etag));
        uploaded.append(record);
    }

    const ApiReply completion(co_await APIService::completeS3MultipartUpload(m_place.bucket, m_objectName, m_uploadId,
                                                                            ApiValue(uploaded)));
    if (!completion.success())
        co_return co_await fail(out, completion.message(), QStringLiteral("Error"));
    out.fileUrl = presign.fileUrl;
    out.objectName = m_objectName;
    if (m_place.needsFileUrl && out.fileUrl.isEmpty())
        co_return co_await fail(out, QStringLiteral("The platform gave no address for the stored file"), out.title);
    if (m_list && m_uploadIndex >= 0)
        m_list->setDone(m_uploadIndex);
    if (m_place.songForm && out.songId)
        PendingSongReports::remove(*out.songId);
    out.kind = UploadOutcome::Kind::Uploaded;
    co_return out;
}

QCoro::Task<PresignedUpload::PutResult> PresignedUpload::put(const QUrl &url,
                                                             const QList<QPair<QByteArray, QByteArray>> &headers,
                                                             qint64 offset, qint64 length, qint64 bytesBefore)
{
    PutResult result;
    if (m_cancelled) {
        result.cancelled = true;
        co_return result;
    }
    // The session's cancel token stops storage requests as it stops every other.
    const CancelTokenPtr token = APIService::getSharedDioCancelToken();
    if (token->isCancelled()) {
        result.cancelled = true;
        co_return result;
    }
    if (!m_storage)
        m_storage = new StoragePut(this);
    StoragePut::Request request;
    request.url = url;
    request.headers = headers;
    request.path = m_file.localPath;
    request.offset = offset;
    request.length = length;
    request.stallTimeoutMs = s_partTimeoutMs;

    QPointer<PresignedUpload> self(this);
    StoragePut *storage = m_storage;
    const QMetaObject::Connection stop =
        QObject::connect(token.data(), &CancelToken::cancelled, storage, &StoragePut::cancel);
    const QMetaObject::Connection progress = QObject::connect(
        storage, &StoragePut::progress, this, [this, bytesBefore](qint64 sent) { report(bytesBefore + sent); });
    const StoragePut::Result sent = co_await storage->put(std::move(request));
    QObject::disconnect(stop);
    QObject::disconnect(progress);
    if (!self)
        co_return result;

    result.unreadable = sent.unreadable;
    result.status = sent.status;
    result.timedOut = sent.timedOut;
    result.cancelled = sent.cancelled;
    if (sent.status != 0) {
        result.body = APIService::decodeBody(sent.contentType, sent.body);
        result.etag = sent.etag;
    }
    result.ok = sent.ok();
    co_return result;
}

QVariant PresignedUpload::messageOf(const PutResult &result) const
{
    if (result.unreadable)
        return QStringLiteral("The file can no longer be read");
    if (result.timedOut)
        return QStringLiteral("The upload stopped moving and timed out. Please try again");
    if (result.body.isObject()) {
        const QJsonValue message = result.body.toObject().value(QLatin1String("message"));
        if (message.isString() && !message.toString().isEmpty())
            return message.toString();
    }
    return defaultFailureText();
}

QCoro::Task<void> PresignedUpload::abortOnce()
{
    if (m_aborted || m_uploadId.isEmpty())
        co_return;
    m_aborted = true;
    // Its answer changes nothing here: the upload has failed either way.
    co_await APIService::abortS3MultipartUpload(m_place.bucket, m_objectName, m_uploadId);
}

QCoro::Task<UploadOutcome> PresignedUpload::fail(UploadOutcome out, QVariant message, QString title)
{
    QPointer<PresignedUpload> self(this);
    co_await abortOnce();
    if (!self)
        co_return out;
    if (m_list && m_uploadIndex >= 0 && !m_cancelled)
        m_list->setFailed(m_uploadIndex);
    out.kind = m_cancelled ? UploadOutcome::Kind::Cancelled : UploadOutcome::Kind::Failed;
    out.title = title;
    out.message = message.isValid() ? message : QVariant(defaultFailureText());
    if (m_place.songForm && out.songId)
        co_await PendingSongReports::reportFailed(*out.songId);
    co_return out;
}

namespace PendingSongReports {

QString preferenceKey() { return QStringLiteral("pendingSongUploadReports"); }

QList<QJsonValue> pending()
{
    QList<QJsonValue> ids;
    for (const QJsonValue &id : SharedPreferenceUtils::getJSONDataFromSharedPreferencesNow(preferenceKey()).toArray())
        ids.append(id);
    return ids;
}

namespace {
void store(const QList<QJsonValue> &ids)
{
    QJsonArray array;
    for (const QJsonValue &id : ids)
        array.append(id);
    SharedPreferenceUtils::storeJSONDataInSharedPreferences(array, preferenceKey()); // started, not awaited
}
} // namespace

void add(const QJsonValue &songId)
{
    QList<QJsonValue> ids = pending();
    if (!ids.contains(songId)) {
        ids.append(songId);
        store(ids);
    }
}

void remove(const QJsonValue &songId)
{
    QList<QJsonValue> ids = pending();
    if (ids.removeAll(songId) > 0)
        store(ids);
}

QCoro::Task<void> reportFailed(QJsonValue songId)
{
    ApiMap form;
    form.set(QStringLiteral("songid"), idValue(songId));
    const ApiReply reply(co_await APIService::postRequest(MusicEndpoints::songUploadFailed(), true, form));
    // Kept for the next start unless the platform took the report.
    if (reply.success())
        remove(songId);
}

QCoro::Task<void> reportLeftovers()
{
    for (const QJsonValue &id : pending())
        co_await reportFailed(id);
}

} // namespace PendingSongReports
