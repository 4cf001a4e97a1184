#pragma once
// Object storage behind presigned requests, on the fake platform: the presign
// routes (general and song form), single and part PUTs, completion, abort and
// the song failure report. It checks what a client must get right (sizes,
// part sizes, ETags, the completion list, no token or cookie sent to storage)
// and notes every fault it finds; tests assert on those notes.

#include "support/fake_platform.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class StorageRoutes
{
public:
    struct Options {
        // Files larger than this go up in parts.
        qint64 multipartThreshold = 5 * 1024 * 1024;
        qint64 chunkSizeMb = 5;
        // Scripted faults of the platform and the storage.
        std::optional<qint64> announcedChunkSizeMb; // what the presign says, when not chunkSizeMb
        int extraPartUrls = 0;                      // more (or, negative, fewer) addresses than parts
        bool omitSingleContentType = false;
        std::optional<QString> refusePresign;       // message of a presign refusal
        bool holdPresign = false;                   // presign answers wait for releaseHeld()
        std::optional<QString> refuseCompletion;    // message of a completion refusal
        int forbiddenPart = 0;                      // this part (from 1) answers 403
        bool forbidSingle = false;                  // a single PUT answers 403
        int stalledPart = 0;                        // this part (from 1) is held unanswered
        int partWithoutEtag = 0;                    // this part (from 1) answers without ETag
        // Faults chosen per upload by its announced megabytes (the demo's
        // failure paths): the part that answers 403, a completion refusal.
        std::function<int(qint64 megabytes)> forbiddenPartFor;
        std::function<std::optional<QString>(qint64 megabytes)> refuseCompletionFor;
        std::function<int(qint64 megabytes)> stalledPartFor; // this part is held unanswered
    };

    struct StoredObject {
        QString bucket;
        QString name;
        qint64 size = 0;
        QByteArray md5;
        bool multipart = false;
    };

    struct Upload {
        QString bucket;
        QString name;
        qint64 declaredBytes = 0; // from file_size_mb
        qint64 megabytes = 0;
        qint64 chunkBytes = 0;
        int partCount = 0;
        QHash<int, QByteArray> etags; // part number -> ETag sent
        QHash<int, qint64> sizes;
        bool completed = false;
        bool aborted = false;
    };

    // Called for each song-form presign: the song record the platform makes.
    using SongMaker = std::function<QJsonObject(const RecordedRequest &request, const QString &objectName)>;
    // Called when an object is stored (single PUT or completion).
    using StoredHook = std::function<void(const StoredObject &object)>;

    explicit StorageRoutes(FakePlatform &platform);
    StorageRoutes(FakePlatform &platform, Options options);

    Options &options() { return m_options; }
    void setSongMaker(SongMaker maker) { m_songMaker = std::move(maker); }
    void setStoredHook(StoredHook hook) { m_storedHook = std::move(hook); }

    QList<StoredObject> stored() const { return m_stored; }
    const QHash<QString, Upload> &uploads() const { return m_uploads; }
    QStringList abortedUploads() const { return m_aborted; }
    QStringList failedSongs() const { return m_failedSongs; }
    // Protocol faults seen, in order; empty for a client that behaves.
    QStringList faults() const { return m_faults; }
    void clear();

    QString storagePrefix() const { return QStringLiteral("/storage/"); }
    QString partsPrefix() const { return QStringLiteral("/storage-parts/"); }

private:
    ScriptedReply presign(const RecordedRequest &request, bool songForm);
    ScriptedReply answerPresign(const RecordedRequest &request, bool songForm);
    ScriptedReply putSingle(const RecordedRequest &request);
    ScriptedReply putPart(const RecordedRequest &request);
    ScriptedReply complete(const RecordedRequest &request);
    ScriptedReply abort(const RecordedRequest &request);
    void checkStorageHeaders(const RecordedRequest &request);
    void fault(const QString &text) { m_faults.append(text); }

    FakePlatform &m_platform;
    Options m_options;
    SongMaker m_songMaker;
    StoredHook m_storedHook;
    QList<StoredObject> m_stored;
    QHash<QString, Upload> m_uploads;       // by upload id
    QHash<QString, QString> m_singleBuckets; // object name -> bucket of a pending single PUT
    QHash<QString, qint64> m_singleDeclared;
    QStringList m_aborted;
    QStringList m_failedSongs;
    QStringList m_faults;
    int m_nextUpload = 1;
    int m_nextSong = 9001;
};
