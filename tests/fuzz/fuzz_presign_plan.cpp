// The platform's presign reply as the uploader reads it, and the part plan
// it makes of the reply's part size and addresses for a file of any size.
//
// Invariants:
// - reading never fails: any reply gives a reply value;
// - a plan accepted has at least one part per address it uses and no more
//   parts than addresses: parts that start at 0, follow each other without
//   gap or overlap, each above 0 bytes and at most the part size, and end
//   exactly at the file's size; every part but the last is a whole part;
// - a plan refused has no parts and says why ("The upload could not start…");
// - a part size that is no size (none, 0, negative) or whose bytes do not
//   fit in 64 bits is always refused.

#include "fuzz_check.h"

#include "common/upload/presigned_upload.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

void checkPlan(qint64 fileSize, std::optional<qint64> chunkSizeMb, qsizetype urls)
{
    const PartPlanResult plan = planParts(fileSize, chunkSizeMb, urls);
    const bool sizeUsable = chunkSizeMb && *chunkSizeMb > 0
        && *chunkSizeMb <= std::numeric_limits<qint64>::max() / (1024 * 1024);
    if (!plan.ok()) {
        FUZZ_CHECK(plan.parts.isEmpty());
        FUZZ_CHECK(plan.error.startsWith(QLatin1String("The upload could not start")));
        return;
    }
    FUZZ_CHECK(sizeUsable);
    FUZZ_CHECK(urls > 0 && plan.parts.size() <= urls);
    const qint64 partSize = *chunkSizeMb * 1024 * 1024;
    qint64 next = 0;
    for (qsizetype i = 0; i < plan.parts.size(); ++i) {
        const PartPlan &part = plan.parts.at(i);
        FUZZ_CHECK(part.offset == next);
        FUZZ_CHECK(part.length > 0 && part.length <= partSize);
        if (i + 1 < plan.parts.size())
            FUZZ_CHECK(part.length == partSize);
        next += part.length;
    }
    FUZZ_CHECK(next == fileSize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A file size up to 2^53 bytes (beyond any disk) and an address count
    // from the first bytes, the reply after them.
    if (size < 10)
        return 0;
    quint64 rawSize = 0;
    std::memcpy(&rawSize, data, 8);
    const qint64 fileSize = qint64(rawSize & ((quint64(1) << 53) - 1));
    const qsizetype extraUrls = qsizetype(data[8] % 4);
    const bool urlsFromReply = data[9] & 1;
    const QByteArray json(reinterpret_cast<const char *>(data + 10), qsizetype(size - 10));

    const QJsonDocument doc = QJsonDocument::fromJson(json);
    const PresignReply reply = PresignReply::fromJson(doc.object());
    if (reply.chunkSizeMb && *reply.chunkSizeMb > 0) {
        const qint64 partSize = *reply.chunkSizeMb > std::numeric_limits<qint64>::max() / (1024 * 1024)
            ? 0
            : *reply.chunkSizeMb * 1024 * 1024;
        // The addresses the file needs, and a few more or fewer.
        const qint64 needed = partSize ? fileSize / partSize + (fileSize % partSize != 0) : 1;
        if (needed < 1'000'000)
            for (qsizetype urls : {qsizetype(needed) - 1, qsizetype(needed), qsizetype(needed) + extraUrls})
                if (urls >= 0)
                    checkPlan(fileSize, reply.chunkSizeMb, urls);
    }
    const qsizetype urls = urlsFromReply ? reply.partUrls.size() : extraUrls + 1;
    checkPlan(fileSize, reply.chunkSizeMb, urls);
    // The part sizes around the edge of 64 bits.
    if (data[9] & 2)
        checkPlan(fileSize, qint64(rawSize >> 1), urls);
    return 0;
}
