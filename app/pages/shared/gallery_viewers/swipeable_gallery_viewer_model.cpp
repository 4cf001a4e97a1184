/*
 * Drives the full-window gallery for images or videos from a session that is looked up by its
 * handle. Opening copies the session's items, bounds the start index, tells the session it is open
 * and hides the mobile bottom player on the current route; closing undoes the last two and
 * releases the session. Swipes and page reports move one shared index, and reaching the last item
 * asks the session for more. Images also have a row model for their pages, while videos are read
 * straight from the item at the index.
 */
#include "pages/shared/gallery_viewers/swipeable_gallery_viewer_model.h"

#include "common/notifiers/music_play_state.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"
#include "ff/nav/app_router.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcGalleryViewer, "ondrix.gallery.viewer")

QVariant GalleryViewerImageRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_addresses.size())
        return {};
    const QString &address = m_addresses.at(index.row());
    switch (role) {
    case AddressRole:
        return address;
    case SvgRole:
        return !address.isEmpty() && Utils::isImagePathSVG(address);
    default:
        return {};
    }
}

QHash<int, QByteArray> GalleryViewerImageRows::roleNames() const
{
    return {{AddressRole, "address"}, {SvgRole, "svg"}};
}

// Returns true when the rows were reset and the view must be sent to its page again, false when
// the existing pages were kept. From [a, b], a new [a, b, c] inserts row 2, [a] removes row 1, and
// [a, x] resets. The first filling of an empty model counts as an insertion.
bool GalleryViewerImageRows::setItems(const QJsonArray &items)
{
    QStringList next;
    next.reserve(items.size());
    for (const QJsonValue &item : items)
        next.append(GalleryViewers::imageAddress(item.toObject()));
    const qsizetype shared = std::min(next.size(), m_addresses.size());
    if (!std::equal(next.cbegin(), next.cbegin() + shared, m_addresses.cbegin())) {
        beginResetModel();
        m_addresses = next;
        endResetModel();
        return true;
    }
    // The pages shown stay; only the end grows or shrinks.
    if (next.size() > m_addresses.size()) {
        // Qt takes both row bounds as inclusive, hence the minus one: growing from 2 to 5 rows
        // announces 2 to 4.
        beginInsertRows(QModelIndex(), int(m_addresses.size()), int(next.size() - 1));
        m_addresses = next;
        endInsertRows();
    } else if (next.size() < m_addresses.size()) {
        beginRemoveRows(QModelIndex(), int(next.size()), int(m_addresses.size() - 1));
        m_addresses = next;
        endRemoveRows();
    }
    return false;
}

SwipeableGalleryViewerModel::SwipeableGalleryViewerModel(QObject *parent) : FFModel(parent) {}

// The handle has to be set before initState, which looks the session up once; a later change does
// not load another session.
void SwipeableGalleryViewerModel::setViewerSession(const QString &handle)
{
    if (m_handle == handle)
        return;
    m_handle = handle;
    Q_EMIT changed();
}

bool SwipeableGalleryViewerModel::videos() const
{
    return m_session && m_session->kind == GalleryViewerSession::Kind::Videos;
}

void SwipeableGalleryViewerModel::initState(QObject *)
{
    m_session = GalleryViewers::find(m_handle);
    if (m_session) {
        m_items = m_session->items;
        // A start index of 9 in a list of 4 opens item 3. The inner max keeps the upper bound at 0
        // for an empty list, as clamp needs bounds in order.
        m_index = std::clamp(m_session->initialIndex, 0, std::max(0, count() - 1));
        setPages();
    }
    Q_EMIT changed();
    if (!m_session)
        return;
    // Marks that the opening steps ran, so disposeState undoes them once and does nothing for a
    // viewer that found no session.
    m_opened = true;
    if (m_session->viewerOpen)
        m_session->viewerOpen(true);
    m_hiddenOnRoute = GoRouterLocation::location(AppRouter::current());
    MusicPlayState::instance().addRouteToListOfScreensToHideMobileBottomPlayer(m_hiddenOnRoute);
}

void SwipeableGalleryViewerModel::disposeState()
{
    if (!m_opened)
        return;
    m_opened = false;
    // The location the viewer hid the player on, and the one on top now when
    // the router moved on meanwhile.
    MusicPlayState &state = MusicPlayState::instance();
    if (AppRouter *router = AppRouter::current()) {
        const QString now = GoRouterLocation::location(router);
        state.removeRouteFromListOfScreensToHideMobileBottomPlayer(now);
        if (now != m_hiddenOnRoute)
            state.removeRouteFromListOfScreensToHideMobileBottomPlayer(m_hiddenOnRoute);
    }
    // This copy keeps the session alive past its release, so the closing callback can still be
    // called.
    const std::shared_ptr<GalleryViewerSession> session = m_session;
    GalleryViewers::release(m_handle);
    if (session && session->viewerOpen)
        session->viewerOpen(false);
}

// An index outside the list gives an empty object, and the getters below then fall back to their
// defaults.
QJsonObject SwipeableGalleryViewerModel::selectedVideo() const
{
    return m_index >= 0 && m_index < count() ? m_items.at(m_index).toObject() : QJsonObject();
}

QString SwipeableGalleryViewerModel::videoId() const
{
    const QJsonValue id = selectedVideo().value(QLatin1String("id"));
    // The id may arrive as a number or as text: 42 becomes "42", a string is passed on, and other
    // types give an empty id.
    if (id.isDouble())
        return QString::number(id.toInteger());
    return id.isString() ? id.toString() : QString();
}

bool SwipeableGalleryViewerModel::videoOwner() const
{
    return selectedVideo().value(QLatin1String("owner")).toBool(false);
}

bool SwipeableGalleryViewerModel::videoFromService() const
{
    // A missing or non-boolean flag counts as a service video, for which videoUrl stays empty.
    return !selectedVideo().value(QLatin1String("is_s3_video")).toBool(false);
}

QString SwipeableGalleryViewerModel::videoUrl() const
{
    if (videoFromService())
        return {};
    const QString url = selectedVideo().value(QLatin1String("s3_video_url")).toString();
    return url.isEmpty() ? QString() : Formatters::imagePathToURL(url);
}

void SwipeableGalleryViewerModel::pageChanged(int index)
{
    // Reports made while the rows are being changed come from the view rearranging itself, not
    // from the user, and would otherwise overwrite the index.
    if (!m_session || m_settling || index < 0 || index >= count())
        return;
    if (index != m_index) {
        m_index = index;
        Q_EMIT changed();
    }
    if (count() == index + 1)
        loadMore();
}

void SwipeableGalleryViewerModel::selectNext()
{
    if (!m_session || m_index >= count() - 1)
        return;
    ++m_index;
    Q_EMIT changed();
    // Only the image pages need to be told to move; videos follow the changed index.
    if (!videos())
        Q_EMIT jumpTo(m_index, true);
    if (m_index == count() - 1)
        loadMore();
}

void SwipeableGalleryViewerModel::selectPrevious()
{
    if (!m_session || m_index <= 0)
        return;
    --m_index;
    Q_EMIT changed();
    if (!videos())
        Q_EMIT jumpTo(m_index, true);
}

void SwipeableGalleryViewerModel::dragEnded(double velocity)
{
    // The self-comparison is false only for NaN, so a drag without a usable direction moves
    // nothing. A positive velocity goes back, a negative one forward.
    if (!(velocity == velocity) || velocity == 0)
        return;
    if (velocity > 0)
        selectPrevious();
    else
        selectNext();
}

void SwipeableGalleryViewerModel::imageFailed(const QString &address) const
{
    // The address is logged without its query: "pic.png?x=1" appears as "pic.png".
    qCDebug(lcGalleryViewer).noquote() << "Image Exception is: ImageLoadException" << address.section(QLatin1Char('?'), 0, 0);
}

void SwipeableGalleryViewerModel::setItems(const QJsonArray &items)
{
    m_items = items;
    // The page shown stays, inside the list.
    m_index = std::clamp(m_index, 0, std::max(0, count() - 1));
    setPages();
}

void SwipeableGalleryViewerModel::setPages()
{
    if (videos())
        return;
    m_settling = true;
    const bool anew = m_pages.setItems(m_items);
    m_settling = false;
    // Sent after m_settling is off again, so the page report that answers the jump is accepted.
    if (anew)
        Q_EMIT jumpTo(m_index, false);
}

QCoro::Task<void> SwipeableGalleryViewerModel::loadMore()
{
    // A shared copy keeps the session and its callback alive while the answer is awaited, even if
    // the viewer closes meanwhile.
    const std::shared_ptr<GalleryViewerSession> session = m_session;
    if (!session || !session->loadMore)
        co_return;
    QPointer<SwipeableGalleryViewerModel> self(this);
    // A counter instead of a flag, because calls may overlap: with two out, the first answer
    // brings it to 1, not to 0.
    ++m_loads;
    Q_EMIT changed();
    const std::optional<QJsonArray> answer = co_await session->loadMore();
    if (!self || self->isDisposed())
        co_return;
    // Each answer is the list from now on; the ring stays while another is out.
    if (answer)
        setItems(*answer);
    --m_loads;
    Q_EMIT changed();
}
