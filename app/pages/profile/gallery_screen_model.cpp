/*
 * Loads one profile's photos or videos page by page and keeps two forms of them in step: the JSON
 * list, whose pager decides which page is next and whether a reply still counts, and the rows the
 * grid draws. A start, a tab change, a reload and a load-more each take a page from the pager and
 * hand it to fetch(), which lands or fails it before touching the rows. Code that uses the model
 * after a wait first checks a guarded pointer, as the model may be disposed meanwhile. Deletes,
 * retitles and uploads are for the owner and lead to a fresh read.
 */
#include "pages/profile/gallery_screen_model.h"

#include "common/constants/global_constants.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/haptic_feedback.h"
#include "ff/window_metrics.h"
#include "common/utils/utils_grids.h"
#include "common/utils/utils_media.h"
#include "components/shared/gallery_viewer/gallery_viewer_session.h"
#include "ff/frame_scheduler.h"
#include "pages/profile/gallery_sheet_models.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

QVariant GalleryItemRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return row.id;
    case UrlRole:
        return row.url;
    case TitleRole:
        return row.title;
    case ViewCountRole:
        return row.viewCount;
    case HasViewCountRole:
        return row.hasViewCount;
    case VideoUrlRole:
        return row.videoUrl;
    case StoredVideoRole:
        return row.storedVideo;
    case ThumbnailRole:
        return row.thumbnail;
    default:
        return {};
    }
}

QHash<int, QByteArray> GalleryItemRows::roleNames() const
{
    return {{IdRole, "itemId"},       {UrlRole, "url"},           {TitleRole, "title"},
            {ViewCountRole, "viewCount"}, {HasViewCountRole, "hasViewCount"}, {VideoUrlRole, "videoUrl"},
            {StoredVideoRole, "storedVideo"}, {ThumbnailRole, "thumbnail"}};
}

// An empty path stays an empty url and never reaches the formatter. A missing view count becomes 0
// with hasViewCount false, so a card can tell "no count" from a real 0. The thumbnail starts empty
// and is filled later by setThumbnail().
GalleryItemRows::Row GalleryItemRows::rowOf(const QJsonValue &value)
{
    const GalleryItem item = GalleryItem::fromJson(value.toObject());
    Row row;
    row.id = item.id;
    row.url = item.path.isEmpty() ? QString() : Formatters::imagePathToURL(item.path);
    row.title = item.title;
    row.viewCount = int(item.viewCount.value_or(0));
    row.hasViewCount = item.viewCount.has_value();
    row.videoUrl = item.storedVideoUrl.isEmpty() ? QString() : Formatters::imagePathToURL(item.storedVideoUrl);
    row.storedVideo = item.storedVideo();
    // Kept for linked videos only; setThumbnail() compares it to be sure a late lookup belongs to
    // this row.
    row.embedId = item.storedVideo() ? QString() : item.embedId;
    return row;
}

// Finds rows by id and embed id, not by position, because the rows may have been reset while the
// lookup ran. A result whose item is gone matches nothing, and repeated items are all updated.
void GalleryItemRows::setThumbnail(const QString &id, const QString &embedId, const QString &url)
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        if (row.id != id || row.embedId != embedId || row.thumbnail == url)
            continue;
        row.thumbnail = url;
        const QModelIndex at = index(int(i));
        // Only the thumbnail role is named, so views need not read the card's other roles again.
        Q_EMIT dataChanged(at, at, {ThumbnailRole});
    }
}

void GalleryItemRows::reset(const QJsonArray &items)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(items.size());
    for (const QJsonValue &value : items)
        m_rows.append(rowOf(value));
    endResetModel();
}

void GalleryItemRows::append(const QJsonArray &items, int from)
{
    // An empty page must stop here: beginInsertRows() may not be given a last row before its
    // first.
    if (from >= items.size())
        return;
    // `from` counts in `items`, not in the rows. With 12 rows, 24 items and from 12, the new rows
    // are 12 to 12 + 24 - 12 - 1 = 23.
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + items.size() - from - 1));
    for (qsizetype i = from; i < items.size(); ++i)
        m_rows.append(rowOf(items.at(i)));
    endInsertRows();
}

GalleryScreenModel::GalleryScreenModel(QObject *parent) : FFModel(parent) {}

void GalleryScreenModel::setProfileJSON(const QVariant &json)
{
    // Kept for the comparison below, so that handing in an equal map again does not restart a
    // block.
    const QJsonObject before = jsonObjectOf(m_routeMap);
    m_routeMap = json;
    const QJsonObject map = jsonObjectOf(json);
    // An empty map clears the route title but leaves the profile already held, so a gallery that
    // is running keeps its keyword.
    if (!map.isEmpty())
        m_profile = ProfilePage::fromJson(map);
    m_routeTitle = map.isEmpty() ? QString() : m_profile.title;
    Q_EMIT configurationChanged();
    Q_EMIT changed();
    // A profile's block given another map starts again on its first page,
    // its page size judged anew. Once later pages are in it keeps them:
    // asking the current page again would show its items twice.
    if (m_profileBlock && m_started && !isDisposed() && !map.isEmpty() && map != before
        && m_list.pager().pagesLoaded() <= 1 && !m_list.pager().loading())
        start();
}

// Asks nothing by itself; start() looks the profile up by this keyword when no valid profile was
// handed in.
void GalleryScreenModel::setProfileKeyword(const QString &keyword)
{
    m_routeKeyword = keyword;
    Q_EMIT configurationChanged();
}

// False until the acting keyword is read, and false for an empty gallery keyword, so two empty
// keywords never count as a match.
bool GalleryScreenModel::isOwner() const
{
    // The acting profile's keyword, so a profile switch is followed.
    return m_ownKeyword && !keyword().isEmpty() && *m_ownKeyword == keyword();
}

void GalleryScreenModel::initState(QObject *)
{
    // From here on setInitialTab() is ignored, and a new profile map may restart a block.
    m_started = true;
    if (!m_profileBlock) {
        start();
        return;
    }
    // A block judges its page size once the frame has placed it in its window.
    m_loading = true;
    // The loading flag is already up while the block waits for its frame, which also makes
    // loadNext() turn requests away until start() has run.
    Q_EMIT changed();
    QPointer<GalleryScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (self && !self->isDisposed())
            self->start();
    }, this);
}

// Runs at each start. Until it finishes ownKeywordKnown is false; the signal at its end updates
// that and isOwner together.
QCoro::Task<void> GalleryScreenModel::readOwnKeyword()
{
    QPointer<GalleryScreenModel> self(this);
    const QString own = co_await Utils::getLoggedInUserProfileKeyword();
    if (!self || self->isDisposed())
        co_return;
    m_ownKeyword = own;
    Q_EMIT changed();
}

// Settles the profile first, then the page size and end rule, and only then restarts the pager and
// asks for its first page. A restart before those settings could hand out a page of the old size.
QCoro::Task<void> GalleryScreenModel::start()
{
    QPointer<GalleryScreenModel> self(this);
    m_loading = true;
    Q_EMIT changed();
    // The owner test reads the acting keyword on its own; the gallery does
    // not wait for it.
    readOwnKeyword();
    // The lookup is skipped when the route brought a usable profile. If it fails, the profile
    // stays invalid and the check below ends the start without a gallery request.
    if (!m_profile.isValid() && !m_routeKeyword.isEmpty()) {
        const ApiMap query{{QStringLiteral("keyword"), m_routeKeyword}};
        const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getProfileByKeyword(), true, query));
        if (!self || self->isDisposed())
            co_return;
        const QJsonObject map = reply.value(QLatin1String("profile")).toObject();
        if (reply.success() && !map.isEmpty())
            m_profile = ProfilePage::fromJson(map);
    }
    // No profile (none given, or none found by the keyword): nothing is asked.
    if (!m_profile.isValid()) {
        m_loading = false;
        Q_EMIT changed();
        co_return;
    }
    m_list.pager().setPageSize(m_profileBlock ? blockPageSize() : pageSizeForWindow());
    // The page has no end of its own: every arrival at the end of its grid
    // asks again. A profile's block ends at an empty page ("Load more" goes).
    m_list.pager().setEndsAtEmptyPage(m_profileBlock);
    m_list.restart();
    if (const std::optional<Pager::Page> page = m_list.pager().next())
        co_await fetch(*page, true);
}

int GalleryScreenModel::pageSizeForWindow()
{
    // An unmeasured page area would make pages of one item.
    const WindowMetrics &metrics = WindowMetrics::instance();
    // Written as "not greater than zero" so that a NaN measurement also falls back to kPageSize.
    if (!(metrics.pageContainerWidth() > 0) || !(metrics.pageContainerHeight() > 0))
        return kPageSize;
    return Utils::calculateDefaultListingsCountForGrid();
}

// Takes effect only before the start; afterwards selectTab() is the way to change tabs, since it
// also empties the list and fetches.
void GalleryScreenModel::setInitialTab(const QString &type)
{
    if (m_started || m_tab == type || (type != QLatin1String("photos") && type != QLatin1String("videos")))
        return;
    m_tab = type;
    Q_EMIT changed();
}

// Sets the flag only; a gallery already started takes its block page size and end rule at the next
// start().
void GalleryScreenModel::setProfileBlock(bool block)
{
    m_profileBlock = block;
    Q_EMIT configurationChanged();
}

int GalleryScreenModel::blockPageSize() const
{
    // The window the block is drawn in, once it is in one.
    double width = WindowMetrics::instance().windowSize().width();
    // The view may not be an item, or not yet be in a window; the app window's width then stands
    // in. A width of exactly kLargeScreenMinWidth already gets 12.
    if (const auto *item = qobject_cast<QQuickItem *>(FFModel::view()); item && item->window())
        width = item->window()->width();
    return width >= GlobalConstants::kLargeScreenMinWidth ? 12 : 6;
}

void GalleryScreenModel::updatePageSize()
{
    // A block's size depends on its window's width and is settled in start(), not by the page
    // area's grid.
    if (m_profileBlock)
        return;
    const int size = pageSizeForWindow();
    if (size == m_list.pager().pageSize())
        return;
    m_list.pager().setPageSize(size);
    // With 12 items, a new size of 20 asks for the next page and a new size of 8 does not. The
    // started() test keeps a resize from asking before the first page was.
    if (m_list.count() < size && m_list.pager().started())
        loadMore();
}

// Asks for one page of the current tab and merges it into the list and the rows. With showLoader
// false, as in reload(), the loading flag is not raised.
QCoro::Task<void> GalleryScreenModel::fetch(Pager::Page page, bool showLoader)
{
    QPointer<GalleryScreenModel> self(this);
    if (showLoader) {
        m_loading = true;
        Q_EMIT changed();
    }
    const ApiMap query{{QStringLiteral("gallery_type"), m_tab},
                       {QStringLiteral("keyword"), keyword()},
                       {QStringLiteral("offset"), page.offset},
                       {QStringLiteral("count"), page.pageSize}};
    const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getProfileGallery(), true, query));
    if (!self || self->isDisposed())
        co_return;
    // A successful reply without a "listings" array is treated as a failure too, so that it is not
    // taken for an empty page.
    if (!reply.success() || !reply.value(QLatin1String("listings")).isArray()) {
        // A reply of an earlier tab or refresh is not this list's.
        if (!m_list.fail(page))
            co_return;
        m_loading = false;
        reply.showErrorToast(5000);
        Q_EMIT changed();
        co_return;
    }
    const std::optional<PagedJsonList::Landed> landed = m_list.land(page, reply.value(QLatin1String("listings")).toArray());
    // An outdated page leaves the loading flag alone, because a newer request may still be using
    // it.
    if (!landed)
        co_return;
    // Done loading before the rows come: a grid that is still not full asks
    // for the next page as they arrive.
    m_loading = false;
    Q_EMIT changed();
    // Read before the rows grow, so it is the first new row: with 12 rows present and 12 more
    // landing, lookups start at row 12. A replaced list starts at 0.
    const int from = landed->replaced ? 0 : m_rows.rowCount();
    if (landed->replaced)
        m_rows.reset(m_list.items());
    else
        m_rows.append(m_list.items(), landed->first);
    resolveThumbnails(from);
    // Only a page that replaced the list counts; an empty later page just adds nothing.
    if (landed->replaced && m_list.count() == 0)
        Q_EMIT firstPageEmpty();
}

// Starts one lookup for each linked video and waits for none of them, so a slow one delays neither
// the others nor the page.
void GalleryScreenModel::resolveThumbnails(int from)
{
    QPointer<GalleryScreenModel> self(this);
    for (int i = from; i < m_rows.rowCount(); ++i) {
        const QModelIndex at = m_rows.index(i);
        if (at.data(GalleryItemRows::StoredVideoRole).toBool())
            continue;
        // Row i and list item i should be the same item; the bounds test and the id comparison
        // skip the row if they are not.
        const GalleryItem item = GalleryItem::fromJson(i < m_list.count() ? m_list.items().at(i).toObject() : QJsonObject());
        if (item.embedId.isEmpty() || item.id != at.data(GalleryItemRows::IdRole).toString())
            continue;
        // The values are passed as parameters, not captured: this closure is destroyed at the end
        // of the statement, while parameters live in the coroutine's frame until the lookup is
        // done.
        [](QPointer<GalleryScreenModel> self, QString id, QString embedId) -> QCoro::Task<void> {
            const QString url = co_await ThumbnailUtils::getYouTubeVideoThumbnailUrl(embedId);
            if (self && !self->isDisposed())
                self->m_rows.setThumbnail(id, embedId, url);
        }(self, item.id, item.embedId);
    }
}

// Parsed anew from the JSON list at each call, in list order.
QList<GalleryItem> GalleryScreenModel::items() const
{
    QList<GalleryItem> out;
    for (const QJsonValue &value : m_list.items())
        out.append(GalleryItem::fromJson(value.toObject()));
    return out;
}

// Choosing the current tab again is not skipped: ownerEditLanded() and the upload callback depend
// on it to read the tab afresh.
void GalleryScreenModel::selectTab(const QString &type)
{
    if (type != QLatin1String("photos") && type != QLatin1String("videos"))
        return;
    m_tab = type;
    m_list.clear();
    // Emptied together with the list, so that an index from the grid never points into the other
    // tab's items.
    m_rows.reset({});
    Q_EMIT changed();
    if (const std::optional<Pager::Page> page = m_list.pager().next())
        fetch(*page, true);
}

void GalleryScreenModel::swipe(double velocity)
{
    // NaN is the one value unequal to itself, so the first test drops it; a zero velocity has no
    // direction.
    if (!(velocity == velocity) || velocity == 0)
        return;
    if (velocity < 0 && m_tab == QLatin1String("photos"))
        selectTab(QStringLiteral("videos"));
    else if (velocity > 0 && m_tab == QLatin1String("videos"))
        selectTab(QStringLiteral("photos"));
}

void GalleryScreenModel::loadMore() { loadNext(); }

QCoro::Task<bool> GalleryScreenModel::loadNext()
{
    // Refusing while a page is loading keeps repeated arrivals at the grid's end from piling up
    // requests.
    if (m_loading || !m_profile.isValid())
        co_return false;
    const std::optional<Pager::Page> page = m_list.pager().next();
    if (!page)
        co_return false;
    co_await fetch(*page, true);
    // True means a page was asked for, even if the request then failed.
    co_return true;
}

QCoro::Task<std::optional<QJsonArray>> GalleryScreenModel::loadMoreForViewer()
{
    QPointer<GalleryScreenModel> self(this);
    if (!m_loading)
        co_await loadNext();
    if (!self || self->isDisposed())
        co_return std::nullopt;
    co_return m_list.items();
}

bool GalleryScreenModel::openViewer(int index)
{
    // The index is checked against the same list that is handed to the viewer below, so both use
    // the same positions.
    if (index < 0 || index >= m_list.count())
        return false;
    GalleryViewerSession session;
    session.kind = m_tab == QLatin1String("videos") ? GalleryViewerSession::Kind::Videos : GalleryViewerSession::Kind::Images;
    session.initialIndex = index;
    session.items = m_list.items();
    session.loadMore = GalleryViewers::loadMoreOf(this);
    session.viewerOpen = GalleryViewers::openFlagSetter(this, &GalleryScreenModel::m_viewerOpen, &GalleryScreenModel::viewerOpenChanged);
    return GalleryViewers::open(std::move(session), this);
}

QCoro::QmlTask GalleryScreenModel::refresh() { return reload(); }

QCoro::Task<void> GalleryScreenModel::reload()
{
    if (!m_profile.isValid())
        co_return;
    // Restarted, not cleared as in selectTab(), and the rows are left in place; fetch() replaces
    // them when the first page lands.
    m_list.restart();
    if (const std::optional<Pager::Page> page = m_list.pager().next())
        co_await fetch(*page, false);
}

// Gives nothing for an index out of range or an item that does not parse as valid, so callers need
// one test for both.
std::optional<GalleryItem> GalleryScreenModel::itemAt(int index) const
{
    if (index < 0 || index >= m_list.count())
        return std::nullopt;
    const GalleryItem item = GalleryItem::fromJson(m_list.items().at(index).toObject());
    return item.isValid() ? std::optional<GalleryItem>(item) : std::nullopt;
}

QCoro::Task<bool> GalleryScreenModel::deleteAt(int index)
{
    QPointer<GalleryScreenModel> self(this);
    // Read before the request, while the index still refers to the item that was chosen.
    const std::optional<GalleryItem> item = itemAt(index);
    if (!item || !isOwner())
        co_return false;
    const bool photo = m_tab == QLatin1String("photos");
    const QString base = photo ? ProfileEndpoints::galleryPhoto() : ProfileEndpoints::galleryVideo();
    // Encoding keeps the id a single path segment: "a/b" becomes "a%2Fb".
    const QString url = base + QLatin1Char('/') + QString::fromUtf8(QUrl::toPercentEncoding(item->id));
    const ApiReply reply(co_await APIService::deleteRequest(url));
    // With the model gone there is no list to refresh, so only the outcome is returned, without a
    // message.
    if (!self || self->isDisposed())
        co_return reply.success();
    co_return ownerEditLanded(reply, photo ? QStringLiteral("Photo deleted") : QStringLiteral("Video deleted"));
}

QCoro::QmlTask GalleryScreenModel::deleteItem(int index) { return deleteAt(index); }

void GalleryScreenModel::askToDelete(QObject *context, int index)
{
    if (!isOwner() || !itemAt(index))
        return;
    HapticFeedback::instance().lightImpact();
    const bool photo = m_tab == QLatin1String("photos");
    QPointer<GalleryScreenModel> self(this);
    // The sheet may still be open when this model is disposed; the guarded pointer then makes
    // confirming do nothing.
    const QVariant onConfirm = DropupCallback::wrap(
        [self, index]() -> QCoro::Task<void> {
            if (self && !self->isDisposed())
                co_await self->deleteAt(index);
        },
        this);
    DropupUtils::showDropup(ConfirmationDropupModel::widget(photo ? QStringLiteral("Delete Photo?") : QStringLiteral("Delete Video?"),
                                                            std::nullopt,
                                                            photo ? QStringLiteral("Delete Photo") : QStringLiteral("Delete video"),
                                                            onConfirm),
                            context ? context : FFModel::view(), 0.5 * MediaSheet::windowHeight());
}

// An owner's delete or retitle: its error, or its confirmation and the tab
// read afresh. The confirmation says `done`, or else what the platform said.
bool GalleryScreenModel::ownerEditLanded(const ApiReply &reply, const QString &done)
{
    // A failed edit leaves the tab and its items as they were.
    if (!reply.success()) {
        reply.showErrorToast(5000);
        return false;
    }
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                          done.isEmpty() ? reply.message() : done, 3000);
    selectTab(m_tab);
    return true;
}

void GalleryScreenModel::openTitleSheet(QObject *context, int index)
{
    const std::optional<GalleryItem> item = itemAt(index);
    if (!item || !isOwner() || m_tab != QLatin1String("videos"))
        return;
    HapticFeedback::instance().lightImpact();
    QPointer<GalleryScreenModel> self(this);
    // Uses reload(), so the videos stay in the grid while the new titles are read, unlike a
    // delete, which empties the tab first.
    const QVariant onUpdated = DropupCallback::wrap(
        [self]() -> QCoro::Task<void> {
            if (self && !self->isDisposed())
                co_await self->reload();
        },
        this);
    const QJsonObject map = m_list.items().at(index).toObject();
    DropupUtils::showDropup(GalleryMediaTitleEditDropupModel::widget(map, onUpdated), context ? context : FFModel::view(),
                            0.6 * MediaSheet::windowHeight());
}

void GalleryScreenModel::openSetPictureSheet(QObject *context, int index)
{
    const std::optional<GalleryItem> item = itemAt(index);
    if (!item || m_tab != QLatin1String("photos"))
        return;
    HapticFeedback::instance().lightImpact();
    // Taken from the raw JSON and not from the parsed item, so the id keeps its JSON type, number
    // or string.
    const QJsonValue id = m_list.items().at(index).toObject().value(QLatin1String("id"));
    DropupUtils::showDropup(SetGalleryPhotoAsProfilePictureDropupModel::widget(id), context ? context : FFModel::view(),
                            0.5 * MediaSheet::windowHeight());
}

void GalleryScreenModel::openUpload(QObject *context, const QString &kind)
{
    if (!isOwner())
        return;
    // The defaults suit the stored video sheet; photos change the tab and youtube the height. In a
    // window 1000 high the youtube sheet gets 700 and the others 800. An unknown kind opens
    // nothing.
    QString view;
    double height = 0.8;
    QString tab = QStringLiteral("videos");
    if (kind == QLatin1String("photos")) {
        view = QStringLiteral("GalleryPhotosUploadDropupWidget");
        tab = QStringLiteral("photos");
    } else if (kind == QLatin1String("youtube")) {
        view = QStringLiteral("GalleryYouTubeVideosUploadDropupWidget");
        height = 0.7;
    } else if (kind == QLatin1String("videos")) {
        view = QStringLiteral("GalleryVideosUploadDropupWidget");
    } else {
        return;
    }
    QPointer<GalleryScreenModel> self(this);
    // The tab reloads from its start after each photo or video the sheet
    // added, while the sheet stays open; its closing changes nothing.
    const QVariant reload = DropupCallback::wrap(
        [self, tab]() -> QCoro::Task<void> {
            // Also switches tabs when needed: a photo added while the videos are showing brings up
            // the photos.
            if (self && !self->isDisposed())
                self->selectTab(tab);
            co_return;
        },
        this);
    // The youtube sheet takes its callback under another name than the two file upload sheets.
    const QString callback = kind == QLatin1String("youtube") ? QStringLiteral("onAdded") : QStringLiteral("onUploaded");
    DropupUtils::showDropup(DropupWidget::named(view, {{callback, reload}}), context, height * MediaSheet::windowHeight());
}
