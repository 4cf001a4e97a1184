/*
 * Plays both sides of a presigned upload for tests: the platform that signs addresses and the
 * storage that takes the bytes. A presign registers either a pending single PUT or a multipart
 * upload, and later requests are checked against that record, so a PUT or completion with no
 * earlier presign is turned away. Single PUTs become stored objects at once, while parts gather in
 * their upload until the completion checks the list and stores one object. Some client mistakes
 * are only noted as faults and the request goes on; others also get an error reply.
 */
#include "support/storage_routes.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {
const QString kPresign = QStringLiteral("/api/v1/s3/s3-signed-request");
const QString kPresignSong = QStringLiteral("/api/v1/s3/s3-signed-request-for-song-upload");
const QString kComplete = QStringLiteral("/api/v1/s3/complete-s3-multipart-upload");
const QString kAbort = QStringLiteral("/api/v1/s3/abort-s3-multipart-upload");
const QString kSongFailed = QStringLiteral("/api/v1/dashboard/music/song-upload-failed");

// Sets "success" last on its own copy of the body, so a value the caller put there is overwritten.
ScriptedReply ok(QJsonObject body = {})
{
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body);
}

// A platform refusal is told by "success": false in a JSON body, unlike storage errors, which
// carry an HTTP status and XML.
ScriptedReply refusal(const QString &message)
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", message}});
}

ScriptedReply storageError(int status, const QByteArray &code)
{
    return ScriptedReply::text("<?xml version=\"1.0\"?><Error><Code>" + code + "</Code></Error>", status,
                               "application/xml");
}

// The quotes are part of the value: 32 hex digits become 34 characters. The completion compares
// the whole string, so a client that strips the quotes is refused.
QByteArray etagOf(const QByteArray &body)
{
    return '"' + QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex() + '"';
}
} // namespace

StorageRoutes::StorageRoutes(FakePlatform &platform) : StorageRoutes(platform, Options()) {}

// The handlers capture `this`, so the object must live as long as the platform may call them, and
// a copy of it would receive no requests. Options are read at each request, so changes through
// options() take effect on routes already registered.
StorageRoutes::StorageRoutes(FakePlatform &platform, Options options)
    : m_platform(platform), m_options(options)
{
    platform.on("GET", kPresign, [this](const RecordedRequest &r) { return presign(r, false); });
    platform.on("GET", kPresignSong, [this](const RecordedRequest &r) { return presign(r, true); });
    // The closing slash in "/storage/" keeps this prefix from matching "/storage-parts/" paths.
    platform.onPrefix("PUT", storagePrefix(), [this](const RecordedRequest &r) { return putSingle(r); });
    platform.onPrefix("PUT", partsPrefix(), [this](const RecordedRequest &r) { return putPart(r); });
    platform.on("POST", kComplete, [this](const RecordedRequest &r) { return complete(r); });
    platform.on("POST", kAbort, [this](const RecordedRequest &r) { return abort(r); });
    platform.on("POST", kSongFailed, [this](const RecordedRequest &r) {
        m_failedSongs.append(r.field(QStringLiteral("songid")));
        return ok({{"message", "Song upload marked as failed"}});
    });
}

// Forgets uploads, pending addresses and notes, but keeps the options, the hooks and both id
// counters. Ids given after a clear therefore differ from earlier ones, and a late PUT to an old
// address is a fault.
void StorageRoutes::clear()
{
    m_stored.clear();
    m_uploads.clear();
    m_singleBuckets.clear();
    m_singleDeclared.clear();
    m_aborted.clear();
    m_failedSongs.clear();
    m_faults.clear();
}

// The answer is built before it is held, so the upload or song record already exists while the
// client waits. Refusals are held too.
ScriptedReply StorageRoutes::presign(const RecordedRequest &request, bool songForm)
{
    ScriptedReply reply = answerPresign(request, songForm);
    if (m_options.holdPresign)
        reply.held();
    return reply;
}

ScriptedReply StorageRoutes::answerPresign(const RecordedRequest &request, bool songForm)
{
    // Comes before anything is registered: a refused presign leaves no upload, no pending address
    // and no song.
    if (m_options.refusePresign)
        return refusal(*m_options.refusePresign);
    const QString name = request.queryValue(QStringLiteral("s3_object_name"));
    const QString bucket = songForm ? QStringLiteral("songs") : request.queryValue(QStringLiteral("bucket_name"));
    const QString type = request.queryValue(QStringLiteral("s3_object_type"));
    bool numeric = false;
    const qint64 megabytes = request.queryValue(QStringLiteral("file_size_mb")).toLongLong(&numeric);
    if (name.isEmpty() || bucket.isEmpty() || !numeric)
        return refusal(QStringLiteral("Missing upload details"));
    // Only noted; the bucket the client named is ignored and the request is still answered.
    if (songForm && request.hasQuery(QStringLiteral("bucket_name")))
        fault(QStringLiteral("song presign named a bucket"));
    // The platform signs for the decimal megabytes it was told; the client
    // may send up to that many bytes.
    const qint64 declared = megabytes * 1'000'000;
    const QString origin = m_platform.origin();

    QJsonObject reply;
    // With the default threshold of 5,242,880 bytes, 5 announced megabytes (5,000,000) go up in a
    // single PUT and 6 (6,000,000) in parts.
    if (declared > m_options.multipartThreshold) {
        const QString uploadId = QStringLiteral("upl-%1").arg(m_nextUpload++);
        Upload upload;
        upload.bucket = bucket;
        upload.name = QStringLiteral("uploads/") + name;
        upload.declaredBytes = declared;
        upload.megabytes = megabytes;
        upload.chunkBytes = m_options.chunkSizeMb * 1024 * 1024;
        m_uploads.insert(uploadId, upload);
        QJsonArray urls;
        // The platform knows only the rounded-up megabytes: it signs for the
        // parts of that many bytes (a test's delta changes the count).
        const qint64 high = (declared + upload.chunkBytes - 1) / upload.chunkBytes;
        // Rounds up: 11 megabytes over 5,242,880-byte parts give 3 addresses. The floor of zero
        // covers a negative delta larger than the count.
        const qint64 count = qMax<qint64>(0, high + m_options.extraPartUrls);
        for (qint64 i = 1; i <= count; ++i)
            urls.append(QStringLiteral("%1%2%3/%4?X-Amz-Signature=sig%4").arg(origin, partsPrefix(), uploadId).arg(i));
        // The hash holds a copy of `upload`, so the count has to be set on that copy; putPart
        // reads it to reject part numbers beyond the signed ones.
        m_uploads[uploadId].partCount = int(count);
        // The announced part size may be scripted to differ, yet the checks on parts keep using
        // chunkSizeMb. The "name" here carries the "uploads/" prefix, and the completion is
        // expected to send it back unchanged.
        reply = QJsonObject{
            {"is_multipart_upload", true},
            {"presigned_urls", urls},
            {"upload_chunksize_mb", double(m_options.announcedChunkSizeMb.value_or(m_options.chunkSizeMb))},
            {"s3_upload_id", uploadId},
            {"name", upload.name},
            {"fields", QJsonObject{{"Content-Type", type}}},
            {"file_url", QStringLiteral("%1/media/uploads/%2/%3").arg(origin, bucket, name)},
        };
    } else {
        const QString address = QStringLiteral("%1%2%3/%4?X-Amz-Signature=single").arg(origin, storagePrefix(), bucket, name);
        // Pending PUTs are keyed by object name alone, so a second presign for the same name
        // replaces the bucket and size of the first.
        m_singleBuckets.insert(name, bucket);
        m_singleDeclared.insert(name, declared);
        QJsonObject fields{{"acl", "public-read"}, {"success_action_status", "201"}};
        if (!m_options.omitSingleContentType)
            fields.insert(QStringLiteral("Content-Type"), type);
        // The whole address is percent-encoded, scheme and slashes included, so the client has to
        // decode it before use.
        reply = QJsonObject{
            {"is_multipart_upload", false},
            {"signed_request", QJsonObject{{"url", QString::fromUtf8(QUrl::toPercentEncoding(address))},
                                           {"fields", fields}}},
            {"url", QStringLiteral("%1/media/uploads/%2/%3").arg(origin, bucket, name)},
        };
    }
    if (songForm) {
        QJsonObject song = m_songMaker ? m_songMaker(request, name) : QJsonObject{};
        // An id from the song maker is kept; otherwise the counter supplies one, starting at 9001.
        if (!song.contains(QStringLiteral("id")))
            song.insert(QStringLiteral("id"), m_nextSong++);
        reply.insert(QStringLiteral("song"), song);
    }
    return ok(reply);
}

// Adds notes without changing the reply, so one request can yield several faults and still
// succeed.
void StorageRoutes::checkStorageHeaders(const RecordedRequest &request)
{
    if (request.hasHeader("authorization"))
        fault(QStringLiteral("a storage PUT carried an Authorization header"));
    if (request.hasHeader("cookie"))
        fault(QStringLiteral("a storage PUT carried cookies"));
    if (request.hasQuery(QStringLiteral("is_mobile_app")) || request.hasField(QStringLiteral("is_mobile_app")))
        fault(QStringLiteral("a storage PUT carried is_mobile_app"));
    const QByteArray length = request.header("content-length");
    // The null test matters for an empty body: a missing length would otherwise convert to 0 and
    // match.
    if (length.isNull() || length.toLongLong() != request.body.size())
        fault(QStringLiteral("a storage PUT's content-length does not match its body"));
}

ScriptedReply StorageRoutes::putSingle(const RecordedRequest &request)
{
    checkStorageHeaders(request);
    const QString rest = request.path.mid(storagePrefix().size());
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    const QString bucket = rest.left(slash);
    // Splits at the first slash only, so an object name may contain slashes itself.
    const QString name = rest.mid(slash + 1);
    if (!m_singleBuckets.contains(name) || m_singleBuckets.value(name) != bucket
        || request.queryValue(QStringLiteral("X-Amz-Signature")) != QLatin1String("single")) {
        fault(QStringLiteral("a single PUT to an address nobody signed: ") + request.path);
        return storageError(403, "SignatureDoesNotMatch");
    }
    // The address stays pending after this refusal, so the same PUT can succeed once the option is
    // turned off.
    if (m_options.forbidSingle)
        return storageError(403, "AccessDenied");
    if (request.body.size() > m_singleDeclared.value(name))
        fault(QStringLiteral("a single PUT is larger than its presign said"));
    if (request.header("x-amz-acl") != "public-read" || request.header("success_action_status") != "201")
        fault(QStringLiteral("a single PUT lacks the signed fields"));
    StoredObject object{bucket, name, request.body.size(),
                        QCryptographicHash::hash(request.body, QCryptographicHash::Md5).toHex(), false};
    m_stored.append(object);
    // An address works once: after a stored PUT, a repeat gets 403 until the name is presigned
    // again.
    m_singleBuckets.remove(name);
    if (m_storedHook)
        m_storedHook(object);
    return ScriptedReply::text({}, 200).withHeader("ETag", etagOf(request.body));
}

ScriptedReply StorageRoutes::putPart(const RecordedRequest &request)
{
    checkStorageHeaders(request);
    const QStringList pieces = request.path.mid(partsPrefix().size()).split(QLatin1Char('/'));
    const QString uploadId = pieces.value(0);
    bool numeric = false;
    const int part = pieces.value(1).toInt(&numeric);
    if (!m_uploads.contains(uploadId) || !numeric) {
        fault(QStringLiteral("a part PUT to an unknown upload: ") + request.path);
        return storageError(404, "NoSuchUpload");
    }
    Upload &upload = m_uploads[uploadId];
    if (upload.completed || upload.aborted) {
        fault(QStringLiteral("a part PUT after the upload ended"));
        return storageError(404, "NoSuchUpload");
    }
    if (part < 1 || part > upload.partCount) {
        fault(QStringLiteral("part %1 has no signed address").arg(part));
        return storageError(403, "SignatureDoesNotMatch");
    }
    // Real parts start at 1, so the default 0 forbids none. Returning before the part is recorded
    // means a later retry is not noted as sent twice.
    if (part == m_options.forbiddenPart
        || (m_options.forbiddenPartFor && part == m_options.forbiddenPartFor(upload.megabytes)))
        return storageError(403, "AccessDenied");
    if (upload.etags.contains(part))
        fault(QStringLiteral("part %1 sent twice").arg(part));
    if (request.body.size() > upload.chunkBytes || request.body.isEmpty())
        fault(QStringLiteral("part %1 has %2 bytes for parts of %3").arg(part).arg(request.body.size()).arg(upload.chunkBytes));
    // A part before the last must be whole; the completion checks the last.
    for (auto it = upload.sizes.constBegin(); it != upload.sizes.constEnd(); ++it) {
        if (it.key() < part && it.value() != upload.chunkBytes)
            fault(QStringLiteral("part %1 is short but is not the last").arg(it.key()));
    }
    const QByteArray etag = etagOf(request.body);
    // Recorded before the scripted reply faults below, so a part whose answer is held or lacks its
    // ETag still counts as received, and sending it again is noted as a repeat.
    upload.etags.insert(part, etag);
    upload.sizes.insert(part, request.body.size());
    ScriptedReply reply = ScriptedReply::text({}, 200);
    if (part != m_options.partWithoutEtag)
        reply.withHeader("ETag", etag);
    if (part == m_options.stalledPart || (m_options.stalledPartFor && part == m_options.stalledPartFor(upload.megabytes)))
        reply.held();
    return reply;
}

// Mismatched names are only noted, but a bad parts list is refused. A refusal leaves the upload
// open, so the client may send a corrected completion or abort.
ScriptedReply StorageRoutes::complete(const RecordedRequest &request)
{
    const QString uploadId = request.field(QStringLiteral("s3_upload_id"));
    if (!m_uploads.contains(uploadId))
        return refusal(QStringLiteral("Unknown upload"));
    Upload &upload = m_uploads[uploadId];
    if (request.field(QStringLiteral("bucket_name")) != upload.bucket)
        fault(QStringLiteral("completion names bucket ") + request.field(QStringLiteral("bucket_name")));
    if (request.field(QStringLiteral("s3_object_name")) != upload.name)
        fault(QStringLiteral("completion names object ") + request.field(QStringLiteral("s3_object_name")));
    if (m_options.refuseCompletion)
        return refusal(*m_options.refuseCompletion);
    if (m_options.refuseCompletionFor) {
        // An empty optional means no scripted refusal for this size, and the ordinary checks
        // follow.
        if (const std::optional<QString> refused = m_options.refuseCompletionFor(upload.megabytes))
            return refusal(*refused);
    }
    const QJsonDocument list = QJsonDocument::fromJson(request.field(QStringLiteral("uploaded_parts_list")).toUtf8());
    const QJsonArray parts = list.array();
    if (!list.isArray() || parts.isEmpty())
        return refusal(QStringLiteral("The parts list is empty"));
    qint64 total = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const QJsonObject p = parts.at(i).toObject();
        const int number = p.value(QLatin1String("PartNumber")).toInt();
        // The list must run 1, 2, 3 without gaps, in that order; the server does not sort it.
        if (number != i + 1)
            return refusal(QStringLiteral("Parts out of order at %1").arg(i + 1));
        if (p.value(QLatin1String("ETag")).toString().toUtf8() != upload.etags.value(number))
            return refusal(QStringLiteral("Part %1 does not match its ETag").arg(number));
        if (i + 1 < parts.size() && upload.sizes.value(number) != upload.chunkBytes)
            return refusal(QStringLiteral("Part %1 is smaller than the part size").arg(number));
        total += upload.sizes.value(number);
    }
    // The loop sees only listed parts. With parts 1 to 3 received and only 1 and 2 listed, each
    // entry can pass, and this count (2 against 3) catches the omission.
    if (parts.size() != upload.etags.size())
        return refusal(QStringLiteral("Parts were sent that the list leaves out"));
    // For 6 announced megabytes, a full first part of 5,242,880 bytes leaves at most 757,120 for
    // the second.
    if (total > upload.declaredBytes)
        return refusal(QStringLiteral("The upload is larger than announced"));
    // From here on, further part PUTs to this upload answer 404.
    upload.completed = true;
    // The md5 stays empty because the part bodies are not kept, only their sizes and ETags.
    StoredObject object{upload.bucket, upload.name, total, {}, true};
    m_stored.append(object);
    if (m_storedHook)
        m_storedHook(object);
    return ok({{"message", "Upload completed"}});
}

ScriptedReply StorageRoutes::abort(const RecordedRequest &request)
{
    const QString uploadId = request.field(QStringLiteral("s3_upload_id"));
    // The id is recorded even when unknown, so tests see each abort the client sent. A known
    // upload stays in the hash, marked, and its later part PUTs are faults.
    m_aborted.append(uploadId);
    if (m_uploads.contains(uploadId))
        m_uploads[uploadId].aborted = true;
    return ok({{"message", "Upload aborted"}});
}
