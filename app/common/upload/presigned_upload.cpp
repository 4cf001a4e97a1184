/*
 * Carries one picked file into object storage. run() drives runSteps(), which checks the file on
 * disk, asks the platform to sign the upload and hands the answer to single() or multipart(); both
 * send their bytes through put() and leave by fail() when a step goes wrong. The steps share the
 * row index, the upload id and the cancelled flag, so cancel() can act while a step waits. For
 * songs, a list of ids in the preferences is written before the first byte and cleared after
 * success or an accepted failure report.
 */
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
// Milliseconds without movement, not a limit on the whole transfer. put() reads it for each
// request, so a change counts from the next one.
int s_partTimeoutMs = 60'000;

// A song id as the form sends it: a whole number as its digits.
ApiValue idValue(const QJsonValue &id)
{
    // JSON numbers arrive as doubles. The round trip through qint64 tells whole ones apart: 42.0
    // survives and goes out as 42, while 1.5 would come back as 1 and, like a text id, is passed
    // on unchanged.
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

// Each upload has its own token, so cancelling one leaves the platform requests of others running.
PresignedUpload::PresignedUpload(UploadPlace place, SelectedFile file, QObject *parent)
    : QObject(parent), m_place(std::move(place)), m_file(std::move(file)), m_cancelToken(CancelTokenPtr::create())
{
}

int PresignedUpload::partTimeoutMs() { return s_partTimeoutMs; }
void PresignedUpload::setPartTimeoutMs(int ms) { s_partTimeoutMs = ms; }

const QString &PresignedUpload::defaultFailureText()
{
    static const QString text = QStringLiteral("There was trouble uploading the file. Please try again");
    return text;
}

// Call it before run(): the row is made once, from the list and label held at that moment.
void PresignedUpload::setProgressList(UploadProgressListModel *list, const QString &label)
{
    m_list = list;
    m_label = label;
}

QCoro::Task<UploadOutcome> PresignedUpload::run()
{
    // The object can be deleted while the steps are suspended; self then turns null and the
    // deletion below is skipped.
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
    // Set before the requests are stopped, so whatever resumes because of them already finds the
    // upload cancelled. The abort on the platform is not sent from here: it happens in fail(),
    // once the interrupted step returns there.
    m_cancelled = true;
    m_cancelToken->cancel(QStringLiteral("Upload cancelled."));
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
    // The size told at the pick goes into the signing request and the part plan, so a file that
    // has since grown or shrunk is refused before the platform is asked. The outcome's kind is
    // still its default, Failed.
    if (m_file.localPath.isEmpty() || !info.isFile() || info.size() != m_file.size) {
        out.message = QStringLiteral("The file changed or went away after it was picked");
        co_return out;
    }

    QPointer<PresignedUpload> self(this);
    QJsonValue answer;
    if (m_place.songForm)
        answer = co_await APIService::getS3SignedRequestForSongUpload(m_place.albumId, m_file.storageName, m_file.size,
                                                                      m_place.albumId.has_value(), m_cancelToken);
    else
        answer = co_await APIService::getS3SignedRequest(m_place.bucket, m_file.storageName, m_file.size,
                                                         m_cancelToken);
    const ApiReply reply(answer);
    if (!self)
        co_return out;
    if (m_cancelled) {
        // Cancelled while the platform signed: no row, no toast. A song the
        // platform made for the upload all the same is reported as failed.
        out.kind = UploadOutcome::Kind::Cancelled;
        if (reply.success() && m_place.songForm) {
            const PresignReply signedAnyway = PresignReply::fromJson(reply.map());
            if (signedAnyway.songId)
                co_await PendingSongReports::reportFailed(*signedAnyway.songId);
        }
        co_return out;
    }
    if (!reply.success()) {
        out.kind = UploadOutcome::Kind::PresignRefused;
        out.title = QStringLiteral("Oops");
        out.message = reply.message();
        co_return out;
    }
    const PresignReply presign = PresignReply::fromJson(reply.map());
    if (m_labelAtPresign)
        m_label = m_labelAtPresign();
    // Copied before the paths split: fail() and both success paths look for the song here.
    out.songId = presign.songId;
    out.multipart = presign.multipart;
    // On disk before the first byte goes out, so a quit during the transfer leaves the id for
    // reportLeftovers().
    if (m_place.songForm && presign.songId)
        co_await PendingSongReports::add(*presign.songId);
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
    // The bytes are stored by now, yet a place that must keep the address cannot use them, so this
    // too ends as a failure.
    if (m_place.needsFileUrl && out.fileUrl.isEmpty())
        co_return co_await fail(out, QStringLiteral("The platform gave no address for the stored file"), out.title);
    // The song leaves the pending reports on disk before anything acts on
    // the success: a quit right after must not report it as failed.
    if (m_place.songForm && out.songId)
        co_await PendingSongReports::remove(*out.songId);
    if (m_list && m_uploadIndex >= 0)
        m_list->setDone(m_uploadIndex);
    out.kind = UploadOutcome::Kind::Uploaded;
    co_return out;
}

QCoro::Task<UploadOutcome> PresignedUpload::multipart(const PresignReply &presign, UploadOutcome out)
{
    // Stored before the first possible failure, because abortOnce() needs both to give the upload
    // up.
    m_uploadId = presign.uploadId;
    m_objectName = presign.objectName;
    addRow();
    out.uploadIndex = m_uploadIndex;
    // The loop below follows the planned parts, not the addresses, so a spare address stays
    // unused.
    const PartPlanResult plan = planParts(m_file.size, presign.chunkSizeMb, presign.partUrls.size());
    if (!plan.ok())
        co_return co_await fail(out, plan.error, out.title);

    ApiList uploaded;
    // Bytes of the finished parts. With parts of 5, 5 and 2 MiB the third starts at 10 MiB, and 1
    // MiB into it the row shows 11 of 12.
    qint64 sentBefore = 0;
    for (int i = 0; i < plan.parts.size(); ++i) {
        // Catches a cancel between two parts. The empty message becomes the default text in
        // fail(), and the kind becomes Cancelled.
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
        // Completion lists the ETag of each part, so a part accepted without one cannot be
        // completed.
        if (result.etag.isEmpty())
            co_return co_await fail(out, QStringLiteral("The storage did not confirm part %1").arg(i + 1), out.title);
        sentBefore += part.length;
        report(sentBefore);
        ApiMap record;
        // Parts count from 1, so index 0 goes out as part 1; the ETag is passed on as storage sent
        // it.
        record.set(QStringLiteral("PartNumber"), i + 1);
        record.set(QStringLiteral("ETag"), QString::fromUtf8(result.etag));
        uploaded.append(record);
    }

    const ApiReply completion(co_await APIService::completeS3MultipartUpload(m_place.bucket, m_objectName, m_uploadId,
                                                                            ApiValue(uploaded)));
    // Storage holds loose parts until this succeeds; a refusal therefore goes through fail(),
    // which asks for the abort.
    if (!completion.success())
        co_return co_await fail(out, completion.message(), QStringLiteral("Error"));
    out.fileUrl = presign.fileUrl;
    out.objectName = m_objectName;
    if (m_place.needsFileUrl && out.fileUrl.isEmpty())
        co_return co_await fail(out, QStringLiteral("The platform gave no address for the stored file"), out.title);
    // The song leaves the pending reports on disk before anything acts on
    // the success: a quit right after must not report it as failed.
    if (m_place.songForm && out.songId)
        co_await PendingSongReports::remove(*out.songId);
    if (m_list && m_uploadIndex >= 0)
        m_list->setDone(m_uploadIndex);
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
    // A cancelled session is not a cancel by the row: m_cancelled stays false, so fail() ends this
    // upload as Failed.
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
    // Both connections last for this one request. Left in place, they would pile up with each
    // part, and an old progress handler would go on adding its own bytesBefore.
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
    // Status 0 means that no reply arrived, so body and ETag stay empty.
    if (sent.status != 0) {
        result.body = APIService::decodeBody(sent.contentType, sent.body);
        result.etag = sent.etag;
    }
    result.ok = sent.ok();
    co_return result;
}

// The first cause that fits wins: what happened here goes before what storage said. A reply that
// is no JSON object, or whose message is empty or no text, gives the default text.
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
    // A single upload has no id and needs no abort. The flag is set before the wait, so a second
    // call made meanwhile sends nothing.
    if (m_aborted || m_uploadId.isEmpty())
        co_return;
    m_aborted = true;
    // Its answer changes nothing here: the upload has failed either way.
    co_await APIService::abortS3MultipartUpload(m_place.bucket, m_objectName, m_uploadId);
}

// The common way out once the upload is signed and then fails or is cancelled. The abort goes
// first, then the row is marked, then a song is reported.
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
// On disk when the task completes.
QCoro::Task<void> store(QList<QJsonValue> ids)
{
    QJsonArray array;
    for (const QJsonValue &id : ids)
        array.append(id);
    // A failed save is logged but not passed on, so add() and remove() complete either way.
    if (!co_await SharedPreferenceUtils::tryStoreJSONDataInSharedPreferences(array, preferenceKey()))
        qWarning("pending song upload reports could not be saved");
}
} // namespace

QCoro::Task<void> add(QJsonValue songId)
{
    QList<QJsonValue> ids = pending();
    // An id is kept once. Comparison includes the JSON type, so the number 42 and the text "42"
    // are two ids.
    if (!ids.contains(songId)) {
        ids.append(songId);
        co_await store(ids);
    }
}

QCoro::Task<void> remove(QJsonValue songId)
{
    QList<QJsonValue> ids = pending();
    // Writes nothing if the id was not listed, as for a song whose upload was cancelled during
    // signing, before add().
    if (ids.removeAll(songId) > 0)
        co_await store(ids);
}

QCoro::Task<void> reportFailed(QJsonValue songId)
{
    ApiMap form;
    form.set(QStringLiteral("songid"), idValue(songId));
    const ApiReply reply(co_await APIService::postRequest(MusicEndpoints::songUploadFailed(), true, form));
    // Kept for the next start unless the platform took the report.
    if (reply.success())
        co_await remove(songId);
}

QCoro::Task<void> reportLeftovers()
{
    // Loops over a copy of the list, because reportFailed() shortens the stored one as it goes.
    // The reports go out one after another, and a refused one does not stop the rest.
    for (const QJsonValue &id : pending())
        co_await reportFailed(id);
}

} // namespace PendingSongReports
