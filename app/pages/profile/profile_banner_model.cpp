/*
 * Keeps the picture, banner and photo list of a profile page, and lets the owner replace or delete
 * the two images. A new profile map first shows the visuals it carries, then starts the photo list
 * and asks who is acting; only for the owner are the visuals read again from the server.
 * Successful changes end in loadOwnVisuals(), which refreshes the addresses, the picture's id and
 * the photo list together. Requests run as coroutines that may outlive the model, so they hold it
 * through a QPointer and check it after each await before touching a member.
 */
#include "pages/profile/profile_banner_model.h"

#include "ff/ff_theme.h"

#include "common/models/profile_values.h"

#include "common/actions/api/global_api_actions.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_media.h"
#include "common/utils/utils_screens.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/gallery_viewer/gallery_viewer_session.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace {

// No path stays "no address" instead of becoming an empty one, so that callers can tell the two
// apart.
std::optional<QString> urlOf(const std::optional<QString> &path)
{
    if (!path)
        return std::nullopt;
    return Formatters::imagePathToURL(*path);
}

// Both tests must pass: the address needs an image extension and must not be the placeholder,
// which would otherwise count as a picture the owner could view or delete.
bool isRealImage(const std::optional<QString> &url)
{
    return url && Utils::isImageUrlExtensionCheck(*url) && !Utils::isPlaceholderImagePath(*url);
}

} // namespace

ProfileBannerModel::ProfileBannerModel(QObject *parent) : FFModel(parent)
{
    // The viewer's load-more has no end: an empty page leaves the next
    // arrival at the last photo asking again.
    m_photosPager.setEndsAtEmptyPage(false);
}

void ProfileBannerModel::setProfileJSON(const QVariant &json)
{
    // Stored before the comparison, so the property hands back the map last set even when nothing
    // else changes.
    m_routeMap = json;
    const QJsonObject map = jsonObjectOf(json);
    // The compact text serves as the comparison key. QJsonObject keeps its keys sorted, so the
    // same entries in another order give the same text.
    const QByteArray text = QJsonDocument(map).toJson(QJsonDocument::Compact);
    // The same map again changes nothing.
    if (text == m_profileText)
        return;
    m_profile = ProfilePage::fromJson(map);
    m_handedVisuals = ProfileVisuals::fromJson(map);
    m_profileText = text;
    Q_EMIT profileChanged();
    // Before initState() the map is only stored, and the page is set up once from there.
    // Afterwards a different map hides the visuals until they are checked again and starts the
    // page over.
    if (m_started) {
        m_visualsReady = false;
        Q_EMIT changed();
        initPage();
    }
}

void ProfileBannerModel::initState(QObject *)
{
    m_started = true;
    initPage();
}

// Sets the page up for the current map. The handed visuals and the first photos do not wait for
// the ownership answer, so a visitor sees them at once.
QCoro::Task<void> ProfileBannerModel::initPage()
{
    QPointer<ProfileBannerModel> self(this);
    // A key that is absent or null keeps the address already held.
    if (const std::optional<QString> picture = urlOf(m_handedVisuals.image))
        m_pictureUrl = picture;
    if (const std::optional<QString> banner = urlOf(m_handedVisuals.banner))
        m_bannerUrl = banner;
    checkVisuals();
    loadPhotos(false);
    // The acting profile decides ownership, so a profile switch keeps it right.
    const QString keyword = m_profile.keyword;
    // Two maps in quick succession leave two runs waiting: the first holds ticket 1, the second
    // raises the counter to 2, and the first then stops on waking because 1 is no longer current.
    const quint64 ticket = ++m_initTicket;
    const QString acting = co_await Utils::getLoggedInUserProfileKeyword();
    // A later map has started over: this one's answer is stale.
    if (!self || self->isDisposed() || ticket != self->m_initTicket)
        co_return;
    // The empty check is needed because two empty keywords would compare equal and make a page
    // without a profile look owned.
    const bool owner = !keyword.isEmpty() && keyword == acting && m_profile.isOwn();
    if (owner != m_owner) {
        m_owner = owner;
        Q_EMIT changed();
    }
    if (m_owner)
        co_await loadOwnVisuals();
}

// Has to run after any change to the two addresses, since the viewers and the delete sheets go by
// these flags and not by the addresses.
void ProfileBannerModel::checkVisuals()
{
    m_hasPicture = isRealImage(m_pictureUrl);
    m_hasBanner = isRealImage(m_bannerUrl);
    m_visualsReady = true;
    Q_EMIT changed();
}

// Switches the banner off but keeps its address; the next checkVisuals() judges that address
// afresh and may switch it on again.
void ProfileBannerModel::bannerFailed()
{
    if (!m_hasBanner)
        return;
    m_hasBanner = false;
    Q_EMIT changed();
}

QList<GalleryItem> ProfileBannerModel::photos() const
{
    QList<GalleryItem> out;
    for (const QString &url : m_photos)
        out.append(GalleryItem::photoAt(url));
    return out;
}

void ProfileBannerModel::successToast(const QVariant &message) const
{
    // Requests can finish after the page was left, and a disposed model stays silent.
    if (!isDisposed())
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), message, 3000);
}

void ProfileBannerModel::errorToast(const QVariant &message) const
{
    if (!isDisposed())
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"), message, 5000);
}

// Reads the owner's visuals from the server. The loading flag stays up until the reply has been
// handled, on success and on failure alike.
QCoro::Task<void> ProfileBannerModel::loadOwnVisuals()
{
    QPointer<ProfileBannerModel> self(this);
    m_visualsLoading = true;
    Q_EMIT changed();
    const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getProfileVisuals(), true));
    if (!self || self->isDisposed())
        co_return;
    if (reply.success()) {
        const ProfileVisuals visuals = ProfileVisuals::fromJson(reply.map());
        // Assigned outright, unlike in initPage(): an image the server no longer names must lose
        // its old address, as after a deletion. The id stored with them is what deletePicture()
        // needs.
        m_pictureUrl = urlOf(visuals.image);
        m_pictureId = visuals.imageId;
        m_bannerUrl = urlOf(visuals.banner);
        checkVisuals();
        // The list is headed by the profile picture, so a new picture means building it again from
        // the first page. Neither this nor the profile request is awaited.
        loadPhotos(true);
        GlobalAPIActions::getUserProfile(false);
    } else {
        errorToast(reply.message());
    }
    m_visualsLoading = false;
    Q_EMIT changed();
}

// Fetches one page of photos and merges it into the list. With `restart` the pager begins again,
// but the photos shown stay until the first page is accepted.
QCoro::Task<void> ProfileBannerModel::loadPhotos(bool restart)
{
    QPointer<ProfileBannerModel> self(this);
    // A restart (new visuals) drops whatever page the earlier list had on its way.
    if (restart)
        m_photosPager.reset();
    // Before the profile map is in there is no gallery to ask for.
    if (m_profile.keyword.isEmpty())
        co_return;
    const std::optional<Pager::Page> page = m_photosPager.next();
    if (!page)
        co_return;
    m_photosLoading = true;
    Q_EMIT changed();
    const ApiMap query{{QStringLiteral("gallery_type"), QStringLiteral("photos")},
                       {QStringLiteral("keyword"), m_profile.keyword},
                       {QStringLiteral("offset"), page->offset},
                       {QStringLiteral("count"), page->pageSize}};
    const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getProfileGallery(), true, query));
    // A page overtaken by a restart leaves without clearing m_photosLoading, because the flag now
    // belongs to the newer request.
    if (!self || self->isDisposed() || !m_photosPager.isCurrent(*page))
        co_return;
    m_photosLoading = false;
    // A failed page is silent: the list stays and the same page is asked for next.
    if (!reply.success()) {
        m_photosPager.fail(*page);
        Q_EMIT changed();
        co_return;
    }
    // Empty addresses are kept in this list, since the pager answers with indexes into it; they
    // are skipped only when photos are added below.
    QStringList urls;
    for (const GalleryItem &photo : GalleryPage::fromJson(reply.map()).items)
        urls.append(Formatters::imagePathToURL(photo.path));
    if (const std::optional<Pager::Applied> applied = m_photosPager.accept(*page, urls)) {
        // The profile picture goes first and is not repeated when the gallery holds it too: with
        // picture A and a page of A, B, C the list becomes A, B, C.
        if (applied->replaces)
            m_photos = {pictureUrl()};
        // A page that overlaps the one before adds no photo twice.
        for (const qsizetype index : applied->fresh) {
            const QString &url = urls.at(index);
            if (!url.isEmpty() && !m_photos.contains(url))
                m_photos.append(url);
        }
    }
    Q_EMIT changed();
}

QCoro::QmlTask ProfileBannerModel::loadMorePhotos() { return loadMore(); }

// The shape the viewer takes its items in: one object per photo with its address under "path".
QJsonArray ProfileBannerModel::photoMaps() const
{
    QJsonArray maps;
    for (const QString &url : m_photos)
        maps.append(QJsonObject{{QStringLiteral("path"), url}});
    return maps;
}

// Gives the viewer the whole list, not just the photos that were added. If a page is already on
// its way it is not waited for, and the list comes back as it stands; nothing is returned once the
// model is gone.
QCoro::Task<std::optional<QJsonArray>> ProfileBannerModel::loadMoreForViewer()
{
    QPointer<ProfileBannerModel> self(this);
    if (!m_photosLoading)
        co_await loadPhotos(false);
    if (!self || self->isDisposed())
        co_return std::nullopt;
    co_return photoMaps();
}

bool ProfileBannerModel::openBannerViewer()
{
    if (!m_hasBanner || bannerUrl().isEmpty())
        return false;
    return openViewer(QJsonArray{QJsonObject{{QStringLiteral("path"), bannerUrl()}}});
}

bool ProfileBannerModel::openPhotosViewer()
{
    // The first entry is the profile picture, so without a real one the viewer does not open, even
    // if the gallery has other photos.
    if (!m_hasPicture || m_photos.isEmpty())
        return false;
    return openViewer(photoMaps());
}

// The session is tied to this model in two ways: it fetches further photos through it and reports
// through m_viewerOpen whether the viewer is showing.
bool ProfileBannerModel::openViewer(const QJsonArray &items)
{
    GalleryViewerSession session;
    session.items = items;
    session.loadMore = GalleryViewers::loadMoreOf(this);
    session.viewerOpen = GalleryViewers::openFlagSetter(this, &ProfileBannerModel::m_viewerOpen, &ProfileBannerModel::viewerOpenChanged);
    return GalleryViewers::open(std::move(session), this);
}

QCoro::Task<void> ProfileBannerModel::loadMore() { co_await loadPhotos(false); }

// Compares the whole MIME type with three accepted ones, so "image/webp" and an empty type are
// both refused.
bool ProfileBannerModel::isImageFile(const SelectedFile &file)
{
    static const QStringList images{QStringLiteral("image/png"), QStringLiteral("image/jpeg"), QStringLiteral("image/gif")};
    return images.contains(file.mimeType);
}

QCoro::QmlTask ProfileBannerModel::selectImage(bool banner)
{
    // A visitor's tap gives no feedback, and the coroutine below ends at once for the same reason.
    if (m_owner)
        HapticFeedback::instance().lightImpact();
    // The lambda captures nothing and gets its values as parameters: a coroutine's parameters are
    // kept in its frame, while captures would vanish with the temporary lambda at the first
    // suspension.
    return [](QPointer<ProfileBannerModel> self, bool banner) -> QCoro::Task<void> {
        if (!self || self->isDisposed() || !self->m_owner)
            co_return;
        // The source sheet is requested from the view when there is one, otherwise from the model
        // itself.
        QObject *requester = self->view() ? self->view() : self.data();
        const QList<SelectedFile> files =
            co_await UploadData::selectMediaWithSourceBottomSheet(requester, FFTheme::of().background30());
        // The sheet may stay open for long, so the model is checked again; an empty selection ends
        // without a message.
        if (!self || self->isDisposed() || files.isEmpty())
            co_return;
        const SelectedFile file = files.first();
        // A video or any other content is refused, whatever its name says.
        if (!isImageFile(file)) {
            Utils::showBottomSnackbar(QStringLiteral("Invalid file format: ")
                                          + (file.mimeType.isEmpty() ? QStringLiteral("null") : file.mimeType),
                                      4000);
            co_return;
        }
        // The upload is started and not awaited, so the task given to QML ends here and progress
        // shows through the busy flags.
        if (banner)
            self->uploadBanner(file);
        else
            self->uploadPicture(file);
    }(this, banner);
}

// Works in two steps: the file is added to the gallery, then the id in the reply is made the
// profile picture by setPicture().
QCoro::Task<void> ProfileBannerModel::uploadPicture(SelectedFile file)
{
    QPointer<ProfileBannerModel> self(this);
    // Checked before the busy flag is raised, so a refused file cannot leave it standing.
    if (file.localPath.isEmpty() || !isImageFile(file))
        co_return;
    m_pictureBusy = true;
    Q_EMIT changed();
    ApiMap form;
    form.set(QStringLiteral("photo"), ApiFilePart::fromPath(file.localPath, file.storageName, file.mimeType));
    const ApiReply reply(co_await APIService::postRequest(ProfileEndpoints::galleryPhoto(), true, form));
    if (!self || self->isDisposed())
        co_return;
    m_pictureBusy = false;
    Q_EMIT changed();
    const std::optional<qint64> id = UploadedPhotoReply::fromJson(reply.map()).photoId;
    if (!reply.success()) {
        errorToast(reply.message());
        co_return;
    }
    successToast(reply.message());
    // Without an id in the reply the photo stays in the gallery and the profile picture is left
    // unchanged.
    if (id)
        co_await setPicture(*id);
}

// Raises the busy flag again for the second request. Success brings no toast here, as the upload
// has already shown one; the new picture appears through the reload.
QCoro::Task<void> ProfileBannerModel::setPicture(qint64 photoId)
{
    QPointer<ProfileBannerModel> self(this);
    m_pictureBusy = true;
    Q_EMIT changed();
    const ApiMap form{{QStringLiteral("photo_id"), photoId}};
    const ApiReply reply(co_await APIService::postRequest(ProfileEndpoints::setGalleryPhotoAsProfilePicture(), true, form));
    if (!self || self->isDisposed())
        co_return;
    m_pictureBusy = false;
    Q_EMIT changed();
    if (!reply.success()) {
        errorToast(reply.message());
        co_return;
    }
    co_await loadOwnVisuals();
}

QCoro::Task<void> ProfileBannerModel::uploadBanner(SelectedFile file)
{
    QPointer<ProfileBannerModel> self(this);
    if (file.localPath.isEmpty() || !isImageFile(file))
        co_return;
    m_bannerBusy = true;
    Q_EMIT changed();
    // The same file goes twice, each request with its own part.
    ApiMap temporary;
    temporary.set(QStringLiteral("texture"), ApiFilePart::fromPath(file.localPath, file.storageName, file.mimeType));
    // Awaited for the order only: the temporary banner goes up before the real one. Its reply is
    // not read, and the second request alone decides between the toasts.
    co_await APIService::postRequest(ProfileEndpoints::uploadTempBanner(), true, temporary);
    if (!self || self->isDisposed())
        co_return;
    ApiMap banner;
    banner.set(QStringLiteral("texture"), ApiFilePart::fromPath(file.localPath, file.storageName, file.mimeType));
    const ApiReply reply(co_await APIService::postRequest(ProfileEndpoints::uploadBanner(), true, banner));
    if (!self || self->isDisposed())
        co_return;
    m_bannerBusy = false;
    Q_EMIT changed();
    if (!reply.success()) {
        errorToast(reply.message());
        co_return;
    }
    successToast(reply.message());
    co_await loadOwnVisuals();
}

// Deletes the temporary texture and then the banner itself, one after the other, with
// m_deletingBanner up across both.
QCoro::Task<void> ProfileBannerModel::deleteBanner()
{
    QPointer<ProfileBannerModel> self(this);
    m_deletingBanner = true;
    Q_EMIT changed();
    const ApiReply temporary(co_await APIService::deleteRequest(ProfileEndpoints::tempBannerTexture()));
    if (!self || self->isDisposed())
        co_return;
    // The first deletion decides; the second's answer is not read.
    co_await APIService::deleteRequest(ProfileEndpoints::bannerTexture());
    if (!self || self->isDisposed())
        co_return;
    if (temporary.success()) {
        successToast(temporary.message());
        // The visuals reload runs on its own; the control and its sheet do not wait for it.
        loadOwnVisuals();
    } else {
        errorToast(QStringLiteral("Error deleting banner. Please try again"));
    }
    // Cleared after either outcome, so the control can be used again after a failed deletion; the
    // earlier exits happen only when the model is gone or disposed.
    m_deletingBanner = false;
    Q_EMIT changed();
}

QCoro::Task<void> ProfileBannerModel::deletePicture()
{
    QPointer<ProfileBannerModel> self(this);
    // The id comes from loadOwnVisuals(). Until that has succeeded there may be a picture on show
    // but nothing to name in the request, so the user is asked to wait.
    if (!m_pictureId) {
        errorToast(QStringLiteral("Page still loading. Please try again after a brief moment"));
        co_return;
    }
    // The id is the last path segment: photo 41 is deleted at the gallery photo address followed
    // by "/41".
    const QString url = ProfileEndpoints::galleryPhoto() + QLatin1Char('/') + QString::number(*m_pictureId);
    const ApiReply reply(co_await APIService::deleteRequest(url));
    if (!self || self->isDisposed())
        co_return;
    if (!reply.success()) {
        errorToast(QStringLiteral("Error deleting photo. Please try again"));
        co_return;
    }
    successToast(reply.message());
    // Not awaited, so the confirmation is done once the deletion is; the reload then replaces the
    // address and the id of the deleted photo.
    loadOwnVisuals();
}

// Only asks; the deletion runs when the user confirms. The sheet is given half the window's
// height, 400 for a window 800 high.
void ProfileBannerModel::confirmDeleteBanner(QObject *context)
{
    if (!m_owner || !m_hasBanner)
        return;
    HapticFeedback::instance().lightImpact();
    QPointer<ProfileBannerModel> self(this);
    const QVariant action = DropupCallback::wrap(
        [self]() -> QCoro::Task<void> {
            // The sheet can outlive the model, so the action looks again before it starts.
            if (self)
                co_await self->deleteBanner();
        },
        this);
    DropupUtils::showDropup(ConfirmationDropupModel::widget(QStringLiteral("Delete Banner?"), std::nullopt,
                                                            QStringLiteral("Delete Banner"), action),
                            context, 0.5 * MediaSheet::windowHeight());
}

void ProfileBannerModel::confirmDeletePicture(QObject *context)
{
    // A real picture is enough to open the sheet, even before its id is known; deletePicture()
    // handles that case with its own message.
    if (!m_owner || !m_hasPicture)
        return;
    HapticFeedback::instance().lightImpact();
    QPointer<ProfileBannerModel> self(this);
    const QVariant action = DropupCallback::wrap(
        [self]() -> QCoro::Task<void> {
            if (self)
                co_await self->deletePicture();
        },
        this);
    DropupUtils::showDropup(ConfirmationDropupModel::widget(QStringLiteral("Delete Profile Photo?"), std::nullopt,
                                                            QStringLiteral("Delete Photo"), action),
                            context, 0.5 * MediaSheet::windowHeight());
}
