#pragma once
// The upload sheets: songs, a song's or album's cover, proof-of-rights
// documents, and the gallery's photos, videos and video links. Each is a view
// of its own name with one of these models.

#include "components/profile/upload_dropups/upload_sheet_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QVariantList>

#include <memory>

namespace UploadDropupViews {
// Registers the sheets' views by their names.
void install();
} // namespace UploadDropupViews

// Songs as singles or into an album, one row per file.
class SongsUploadDropupModel : public UploadSheetModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool toAlbum READ toAlbum WRITE setToAlbum NOTIFY settingsChanged)
    Q_PROPERTY(QVariant albumId READ albumId WRITE setAlbumId NOTIFY settingsChanged)
public:
    explicit SongsUploadDropupModel(QObject *parent = nullptr) : UploadSheetModel(parent) {}
    static QString view() { return QStringLiteral("SongsUploadDropupWidget"); }
    static const QStringList &songFileExtensions();

    bool toAlbum() const { return m_toAlbum; }
    void setToAlbum(bool v) { m_toAlbum = v; Q_EMIT settingsChanged(); }
    QVariant albumId() const { return m_albumId; }
    void setAlbumId(const QVariant &v) { m_albumId = v; Q_EMIT settingsChanged(); }

    Q_INVOKABLE QCoro::QmlTask chooseTracks();
    // Starts one upload per file, side by side.
    void startUploads(const QList<SelectedFile> &files);
Q_SIGNALS:
    void settingsChanged();
private:
    QCoro::Task<void> chooseTracksTask();
    QCoro::Task<void> uploadOne(SelectedFile file);
    bool m_toAlbum = false;
    QVariant m_albumId;
};

// One image (a form POST with progress) and one video (through storage).
class SongAndAlbumCoverUploadDropupModel : public UploadSheetModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isAlbum READ isAlbum WRITE setIsAlbum NOTIFY settingsChanged)
    Q_PROPERTY(QVariant entityId READ entityId WRITE setEntityId NOTIFY settingsChanged)
    Q_PROPERTY(QVariant uploadedCallback READ uploadedCallback WRITE setUploadedCallback NOTIFY settingsChanged)
    Q_PROPERTY(UploadProgressListModel *imageRows READ imageRows CONSTANT)
    Q_PROPERTY(bool imageBusy READ imageBusy NOTIFY busyChanged)
    Q_PROPERTY(bool videoBusy READ videoBusy NOTIFY busyChanged)
public:
    explicit SongAndAlbumCoverUploadDropupModel(QObject *parent = nullptr);
    static QString view() { return QStringLiteral("SongAndAlbumCoverUploadDropupWidget"); }

    bool isAlbum() const { return m_isAlbum; }
    void setIsAlbum(bool v) { m_isAlbum = v; Q_EMIT settingsChanged(); }
    QVariant entityId() const { return m_entityId; }
    void setEntityId(const QVariant &v) { m_entityId = v; Q_EMIT settingsChanged(); }
    QVariant uploadedCallback() const { return m_uploadedCallback; }
    void setUploadedCallback(const QVariant &v) { m_uploadedCallback = v; Q_EMIT settingsChanged(); }
    UploadProgressListModel *imageRows() const { return m_imageRows; }
    bool imageBusy() const { return m_imageBusy; }
    bool videoBusy() const { return m_videoBusy; }

    Q_INVOKABLE QCoro::QmlTask selectImage();
    Q_INVOKABLE QCoro::QmlTask selectVideo();
    QCoro::Task<void> uploadImage(SelectedFile file);
    QCoro::Task<void> uploadVideo(SelectedFile file);
Q_SIGNALS:
    void settingsChanged();
    void busyChanged();
private:
    QCoro::Task<void> selectImageTask();
    QCoro::Task<void> selectVideoTask();
    QString idText() const;
    UploadProgressListModel *m_imageRows;
    QPointer<QNetworkReply> m_imageReply;
    int m_imageIndex = -1;
    bool m_imageBusy = false;
    bool m_videoBusy = false;
    bool m_isAlbum = false;
    QVariant m_entityId;
    QVariant m_uploadedCallback;
};

// The document list of one song, shared by the sheet and its running uploads
// so an upload that ends after the sheet closed is still recorded and saved.
struct ProofDocuments {
    QVariant songId;
    QJsonArray documents;
    bool saving = false;
    bool saveAgain = false;
};

// A song's documents of rights: a named photo or PDF each, saved as a list.
class ContentProofOfRightsUploadDropupModel : public UploadSheetModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap song READ song WRITE setSong NOTIFY songChanged)
    Q_PROPERTY(QVariant savedCallback READ savedCallback WRITE setSavedCallback NOTIFY songChanged)
    Q_PROPERTY(QString documentName READ documentName WRITE setDocumentName NOTIFY documentNameChanged)
    // The saved documents' names, in their order.
    Q_PROPERTY(QStringList uploadedDocumentNames READ uploadedDocumentNames NOTIFY uploadedDocumentsChanged)
public:
    explicit ContentProofOfRightsUploadDropupModel(QObject *parent = nullptr) : UploadSheetModel(parent) {}
    static QString view() { return QStringLiteral("ContentProofOfRightsUploadDropupWidget"); }

    QVariantMap song() const { return m_song; }
    void setSong(const QVariantMap &song);
    QVariant savedCallback() const { return m_savedCallback; }
    void setSavedCallback(const QVariant &v) { m_savedCallback = v; Q_EMIT songChanged(); }
    QString documentName() const { return m_documentName; }
    void setDocumentName(const QString &name);
    QJsonArray uploadedDocuments() const { return m_state->documents; }
    QStringList uploadedDocumentNames() const;

    Q_INVOKABLE QCoro::QmlTask selectImage();
    Q_INVOKABLE QCoro::QmlTask selectPdf();
    // The close icon of a document: "Delete document?" first; only its
    // confirm button deletes.
    Q_INVOKABLE void askToDeleteDocument(QObject *context, int position);
    Q_INVOKABLE QCoro::QmlTask deleteDocument(int position);
    QCoro::Task<void> uploadDocument(SelectedFile file);
    // Saves one after another, the latest list last.
    static QCoro::Task<void> saveDocuments(std::shared_ptr<ProofDocuments> state,
                                           QPointer<ContentProofOfRightsUploadDropupModel> self);
Q_SIGNALS:
    void songChanged();
    void documentNameChanged();
    void uploadedDocumentsChanged();
private:
    QCoro::Task<void> pick(bool pdf);
    QCoro::Task<void> removeDocument(QJsonObject record);
    QVariantMap m_song;
    QVariant m_savedCallback;
    QString m_documentName;
    std::shared_ptr<ProofDocuments> m_state = std::make_shared<ProofDocuments>();
};

// Several photos at once, each a form POST of its own.
class GalleryPhotosUploadDropupModel : public UploadSheetModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant onUploaded READ onUploaded WRITE setOnUploaded NOTIFY settingsChanged)
public:
    explicit GalleryPhotosUploadDropupModel(QObject *parent = nullptr) : UploadSheetModel(parent) {}
    static QString view() { return QStringLiteral("GalleryPhotosUploadDropupWidget"); }
    QVariant onUploaded() const { return m_onUploaded; }
    void setOnUploaded(const QVariant &v) { m_onUploaded = v; Q_EMIT settingsChanged(); }
    Q_INVOKABLE QCoro::QmlTask selectPhotos();
    QCoro::Task<void> uploadPhoto(SelectedFile file);
Q_SIGNALS:
    void settingsChanged();
protected:
    void cancelRow(int uploadIndex) override;
private:
    QCoro::Task<void> selectPhotosTask();
    QVariant m_onUploaded;
    QHash<int, QPointer<QNetworkReply>> m_replies;
};

// One video file into storage, then into the gallery.
class GalleryVideosUploadDropupModel : public UploadSheetModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant onUploaded READ onUploaded WRITE setOnUploaded NOTIFY settingsChanged)
public:
    explicit GalleryVideosUploadDropupModel(QObject *parent = nullptr) : UploadSheetModel(parent) {}
    static QString view() { return QStringLiteral("GalleryVideosUploadDropupWidget"); }
    QVariant onUploaded() const { return m_onUploaded; }
    void setOnUploaded(const QVariant &v) { m_onUploaded = v; Q_EMIT settingsChanged(); }
    Q_INVOKABLE QCoro::QmlTask selectVideo();
    QCoro::Task<void> uploadVideo(SelectedFile file);
Q_SIGNALS:
    void settingsChanged();
private:
    QCoro::Task<void> selectVideoTask();
    QVariant m_onUploaded;
};

// A hosted video by its link.
class GalleryYouTubeVideosUploadDropupModel : public UploadSheetModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant onAdded READ onAdded WRITE setOnAdded NOTIFY settingsChanged)
public:
    explicit GalleryYouTubeVideosUploadDropupModel(QObject *parent = nullptr) : UploadSheetModel(parent) {}
    static QString view() { return QStringLiteral("GalleryYouTubeVideosUploadDropupWidget"); }
    QString readyMessage() const override { return QStringLiteral("Ready to add video"); }
    QVariant onAdded() const { return m_onAdded; }
    void setOnAdded(const QVariant &v) { m_onAdded = v; Q_EMIT settingsChanged(); }
    // `content` is the sheet's content item, closed after an add.
    Q_INVOKABLE QCoro::QmlTask addVideo(QObject *content, const QString &link);
Q_SIGNALS:
    void settingsChanged();
private:
    QCoro::Task<void> addVideoTask(QPointer<QObject> content, QString link);
    QVariant m_onAdded;
};
