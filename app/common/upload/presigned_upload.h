#pragma once
// One file into object storage through requests the platform signs: ask the
// platform for a signed request, PUT the bytes straight to storage (one
// request, or one per part, each streamed from the file on disk), then close
// a multipart upload with a completion request or give it up with an abort.
// Storage requests carry no platform token and no cookie; they go through
// StoragePut, parts one after another, and every platform request through
// the API client.
//
//   auto *upload = new PresignedUpload(UploadPlace::general("gallery-visuals"), file);
//   upload->setProgressList(list);
//   const UploadOutcome outcome = co_await upload->run();  // deletes itself afterwards
//
// Every place that uploads (songs, cover videos, documents, gallery videos,
// collectible media) runs this one class with its own bucket and follow-up.

#include "common/services/api_service.h"
#include "common/upload/storage_put.h"
#include "common/upload/upload_data.h"
#include "common/upload/upload_progress_list.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class ApiReply;

struct UploadPlace {
    // Presign (general form), completion and abort.
    QString bucket;
    // The song form: no bucket in the presign, the platform creates the song then.
    bool songForm = false;
    std::optional<QString> albumId;
    // The place keeps the stored file's address; an upload without one failed.
    bool needsFileUrl = true;

    static UploadPlace songs(std::optional<QString> albumId);
    static UploadPlace general(const QString &bucket);
};

// The platform's answer to a presign request.
struct PresignReply {
    bool multipart = false;
    // Single upload.
    bool hasSignedRequest = false;
    QString putUrl; // decoded once
    std::optional<QString> contentType;
    std::optional<QString> acl;
    std::optional<QString> successActionStatus;
    QString url;
    // Multipart upload.
    QStringList partUrls;
    std::optional<qint64> chunkSizeMb;
    QString uploadId;
    QString objectName;
    std::optional<QString> partContentType;
    QString fileUrl;
    // Song form: the record the platform created for the file.
    std::optional<QJsonValue> songId;

    static PresignReply fromJson(const QJsonObject &reply);
};

struct PartPlan {
    qint64 offset = 0;
    qint64 length = 0;
    friend bool operator==(const PartPlan &, const PartPlan &) = default;
};

struct PartPlanResult {
    QList<PartPlan> parts;
    QString error; // empty when the parts fit
    bool ok() const { return error.isEmpty(); }
};

// The parts of a file of `fileSize` bytes in parts of `chunkSizeMb` MiB for
// `urlCount` addresses: refused unless the part size is above 0 and there is
// one address per part, or one spare when the size told in whole megabytes
// spans one part more than the file itself.
PartPlanResult planParts(qint64 fileSize, std::optional<qint64> chunkSizeMb, qsizetype urlCount);

struct UploadOutcome {
    enum class Kind {
        Uploaded,       // in storage (and completed)
        PresignRefused, // the platform refused to sign; no row
        Failed,         // row failed (or never made)
        Cancelled,      // row removed by its close control
    };
    Kind kind = Kind::Failed;
    // The toast of a refusal or failure: its title and text.
    QString title;
    QVariant message;
    QString fileUrl;
    QString objectName;
    bool multipart = false;
    std::optional<QJsonValue> songId;
    int uploadIndex = -1;
};

class PresignedUpload : public QObject {
    Q_OBJECT
public:
    PresignedUpload(UploadPlace place, SelectedFile file, QObject *parent = nullptr);

    // The list that gets the upload's row; none runs without one.
    void setProgressList(UploadProgressListModel *list, const QString &label = {});
    // Runs to the end; with no parent the object deletes itself afterwards.
    QCoro::Task<UploadOutcome> run();
    // The row's close control: stops the running request (the presign
    // request too, however long the platform takes), aborts the upload on the
    // platform and removes the row.
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    int uploadIndex() const { return m_uploadIndex; }

    // A part (or a single upload) that sends nothing for this long is stopped.
    static int partTimeoutMs();
    static void setPartTimeoutMs(int ms);

    static const QString &defaultFailureText();

    // The row's label, read when the platform has signed the upload (before
    // the row is added); none keeps the label given with the list.
    void setLabelAtPresign(std::function<QString()> label) { m_labelAtPresign = std::move(label); }

Q_SIGNALS:
    void rowAdded(int uploadIndex);

private:
    struct PutResult {
        bool ok = false;
        bool cancelled = false;
        bool timedOut = false;
        bool unreadable = false;
        int status = 0;
        QJsonValue body;
        QByteArray etag;
    };

    QCoro::Task<UploadOutcome> runSteps();
    QCoro::Task<UploadOutcome> single(const PresignReply &reply, UploadOutcome out);
    QCoro::Task<UploadOutcome> multipart(const PresignReply &reply, UploadOutcome out);
    QCoro::Task<PutResult> put(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers,
                               qint64 offset, qint64 length, qint64 bytesBefore);
    QCoro::Task<UploadOutcome> fail(UploadOutcome out, QVariant message, QString title);
    QCoro::Task<void> abortOnce();
    void addRow();
    void report(qint64 sent);
    QVariant messageOf(const PutResult &result) const;

    UploadPlace m_place;
    SelectedFile m_file;
    QPointer<UploadProgressListModel> m_list;
    QString m_label;
    std::function<QString()> m_labelAtPresign;
    int m_uploadIndex = -1;
    bool m_cancelled = false;
    // Cancels the upload's own platform requests.
    CancelTokenPtr m_cancelToken;
    bool m_aborted = false;
    QString m_uploadId;
    QString m_objectName;
    // The storage PUTs, on a worker thread of their own; made with the first.
    StoragePut *m_storage = nullptr;
};

// Songs whose upload began and was neither finished nor reported as failed;
// kept on disk so a quit in the middle is reported at the next start.
namespace PendingSongReports {
QString preferenceKey();
QList<QJsonValue> pending();
// Both complete once the changed list is on disk.
QCoro::Task<void> add(QJsonValue songId);
QCoro::Task<void> remove(QJsonValue songId);
// Tells the platform the song's upload failed; forgotten once it answered.
QCoro::Task<void> reportFailed(QJsonValue songId);
// At start: reports every song left from an earlier run.
QCoro::Task<void> reportLeftovers();
} // namespace PendingSongReports
