#pragma once
// The banner of a profile page: the picture and banner image and, on the
// owner's own profile, their upload and delete. The picture goes up as a new
// gallery photo that is then made the picture; the banner goes to the
// temporary banner first and then to the banner. Only images are taken, by
// what the file holds, not by its name. A banner delete counts as done only
// when the banner itself is reported deleted. The photos behind the picture
// (the picture first, then the gallery's) page in 12 at a time for the viewer.

#include "common/models/profile_values.h"
#include "common/upload/upload_data.h"
#include "common/utils/pager.h"
#include "ff/ff_model.h"

#include <QJsonObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

#include <optional>

class ProfileBannerModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant profileJSON READ profileJSON WRITE setProfileJSON NOTIFY profileChanged)
    Q_PROPERTY(bool isOwner READ isOwner NOTIFY changed)
    Q_PROPERTY(QString pictureUrl READ pictureUrl NOTIFY changed)
    Q_PROPERTY(QString bannerUrl READ bannerUrl NOTIFY changed)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY changed)
    Q_PROPERTY(bool hasBanner READ hasBanner NOTIFY changed)
    Q_PROPERTY(bool visualsReady READ visualsReady NOTIFY changed)
    Q_PROPERTY(bool bannerBusy READ bannerBusy NOTIFY changed)
    Q_PROPERTY(bool deletingBanner READ deletingBanner NOTIFY changed)
    Q_PROPERTY(bool pictureBusy READ pictureBusy NOTIFY changed)
    Q_PROPERTY(bool visualsLoading READ visualsLoading NOTIFY changed)
    // The picture, then the gallery's photos.
    Q_PROPERTY(QList<GalleryItem> photos READ photos NOTIFY changed)
    Q_PROPERTY(bool photosLoading READ photosLoading NOTIFY changed)
    // A full-window viewer opened from the banner is showing.
    Q_PROPERTY(bool viewerOpen READ viewerOpen NOTIFY viewerOpenChanged)

public:
    static constexpr int kPageSize = 12;
    explicit ProfileBannerModel(QObject *parent = nullptr);

    QVariant profileJSON() const { return m_routeMap; }
    void setProfileJSON(const QVariant &json);

    bool isOwner() const { return m_owner; }
    QString pictureUrl() const { return m_pictureUrl.value_or(QString()); }
    QString bannerUrl() const { return m_bannerUrl.value_or(QString()); }
    bool hasPicture() const { return m_hasPicture; }
    bool hasBanner() const { return m_hasBanner; }
    bool visualsReady() const { return m_visualsReady; }
    bool bannerBusy() const { return m_bannerBusy; }
    bool deletingBanner() const { return m_deletingBanner; }
    bool pictureBusy() const { return m_pictureBusy; }
    bool visualsLoading() const { return m_visualsLoading; }
    QList<GalleryItem> photos() const;
    bool photosLoading() const { return m_photosLoading; }
    bool photosAtEnd() const { return m_photosPager.atEnd(); }
    std::optional<qint64> pictureId() const { return m_pictureId; }

    // Whether a picked file may become the picture or the banner: PNG, JPEG
    // or GIF by its content.
    static bool isImageFile(const SelectedFile &file);

    // Picks an image and starts its upload: the banner when `banner`, else the picture.
    Q_INVOKABLE QCoro::QmlTask selectImage(bool banner);
    // The confirmation sheets of the two deletes.
    Q_INVOKABLE void confirmDeleteBanner(QObject *context);
    Q_INVOKABLE void confirmDeletePicture(QObject *context);
    // The banner image did not load: it is not shown, and cannot be deleted or viewed.
    Q_INVOKABLE void bannerFailed();
    // The viewer's load-more: the next 12 photos unless a page is on its way
    // or the gallery has no more.
    Q_INVOKABLE QCoro::QmlTask loadMorePhotos();
    // The full-window viewer: of the banner alone, or of the photos from the picture on.
    Q_INVOKABLE bool openBannerViewer();
    Q_INVOKABLE bool openPhotosViewer();
    bool viewerOpen() const { return m_viewerOpen; }
    // The viewers' load-more: the next photos, then all of them as {path}
    // maps; at once while a page is on its way. None once the model is gone.
    QCoro::Task<std::optional<QJsonArray>> loadMoreForViewer();
    QJsonArray photoMaps() const;

    QCoro::Task<void> uploadPicture(SelectedFile file);
    QCoro::Task<void> uploadBanner(SelectedFile file);
    QCoro::Task<void> deleteBanner();
    QCoro::Task<void> deletePicture();
    QCoro::Task<void> loadOwnVisuals();
    QCoro::Task<void> loadPhotos(bool restart);
    QCoro::Task<void> loadMore();

Q_SIGNALS:
    void changed();
    void profileChanged();
    void viewerOpenChanged();

protected:
    void initState(QObject *) override;

private:
    QCoro::Task<void> initPage();
    QCoro::Task<void> setPicture(qint64 photoId);
    void checkVisuals();
    bool openViewer(const QJsonArray &items);
    void successToast(const QVariant &message) const;
    void errorToast(const QVariant &message) const;

    QVariant m_routeMap;
    // The profile handed in: its keyword and owner flag, and its visuals.
    ProfilePage m_profile;
    ProfileVisuals m_handedVisuals;
    QByteArray m_profileText;
    bool m_started = false;
    quint64 m_initTicket = 0;
    bool m_owner = false;
    std::optional<QString> m_pictureUrl;
    std::optional<QString> m_bannerUrl;
    std::optional<qint64> m_pictureId;
    bool m_hasPicture = false;
    bool m_hasBanner = false;
    bool m_visualsReady = false;
    bool m_bannerBusy = false;
    bool m_deletingBanner = false;
    bool m_pictureBusy = false;
    bool m_visualsLoading = false;
    bool m_photosLoading = false;
    bool m_viewerOpen = false;
    Pager m_photosPager{Pager::Kind::Offset, kPageSize};
    QList<QString> m_photos;
};
