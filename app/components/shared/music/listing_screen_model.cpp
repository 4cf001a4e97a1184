/*
 * Drives a tabbed screen of paged listings whose tabs, state and neighbours come from the
 * subclass's virtual methods. Window changes and a changed row count are relayed as layoutChanged,
 * so views read the grid getters again, which compute their result on each read. A swipe selects
 * the neighbouring tab or, past the first or last one, goes on to a neighbouring branch. Code that
 * touches members after an await or a frame callback first checks a QPointer, since the screen may
 * be gone by then.
 */
#include "components/shared/music/listing_screen_model.h"

#include "common/notifiers/app_state.h"
#include "common/utils/utils_grids.h"
#include "common/utils/utils_preferences.h"
#include "components/shared/music/listing.h"
#include "components/shared/music/listing_playback.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/window_metrics.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// Tabs and branches sit side by side on narrow windows only.
bool listingScreenIsLarge() { return WindowMetrics::instance().windowSize().width() >= 1080; }

} // namespace

ListingScreenModel::ListingScreenModel(ListingPageContext *pageContext, QObject *parent)
    : FFModel(parent), m_listings(new ListingsModel(this)), m_pageContext(pageContext)
{
    // The context is used at once, so it must not be null.
    m_pageContext->setParent(this);
    // The starting value that onDeviceOrientationChange compares with, so a signal repeating the
    // same orientation does nothing.
    m_deviceOrientation = int(WindowMetrics::instance().deviceOrientation());
    if (QObject *player = ListingPlayback::playerNotifier())
        connect(player, ListingPlayback::playerChangedSignal(), this, SIGNAL(playerChanged()));
    WindowMetrics &metrics = WindowMetrics::instance();
    connect(&metrics, &WindowMetrics::deviceOrientationChanged, this, &ListingScreenModel::onDeviceOrientationChange);
    for (auto signal : {&WindowMetrics::pageContainerWidthChanged, &WindowMetrics::pageContainerHeightChanged,
                        &WindowMetrics::windowSizeChanged})
        connect(&metrics, signal, this, &ListingScreenModel::layoutChanged);
    // The cards' aspect ratio depends on the first listing, so a list that fills or empties can
    // change the grid's shape.
    connect(m_listings, &ListingsModel::countChanged, this, &ListingScreenModel::layoutChanged);
}

ListingScreenModel::~ListingScreenModel() = default;

bool ListingScreenModel::playAllShowsPause() const
{
    const Listing::PlayerSnapshot player = ListingPlayback::snapshot();
    // A player busy with another page's songs leaves this page's button showing play.
    return player.isPlaying && player.playPageType == m_pageContext->playPageType();
}

// A result of 0 or less becomes 1, so the grid and its placeholder row have at least one column.
int ListingScreenModel::gridColumns() const { return std::max(1, Utils::calculateListingGridCrossAxisCount()); }

double ListingScreenModel::gridChildAspectRatio() const
{
    const QJsonArray &listings = stateListings();
    // The first listing stands for the whole list; an empty list gets the ratio of ordinary cards.
    const bool fanFeed = !listings.isEmpty()
        && Listing(listings.first().toObject()).isFanFeed();
    return Utils::calculateListingCardGridChildAspectRatio(fanFeed);
}

void ListingScreenModel::appendStateListings(int first, int count)
{
    const QJsonArray &all = stateListings();
    QJsonArray added;
    // The range is cut at the end of the state: with 22 listings, first 20 and count 5 append only
    // rows 20 and 21. The state must therefore hold the new listings before this is called.
    for (int i = first; i < first + count && i < all.size(); ++i)
        added.append(all.at(i));
    m_listings->append(added);
}

int ListingScreenModel::placeholdersWhile(bool loading, bool hasListings, int defaultCount) const
{
    if (!loading)
        return 0;
    if (isListViewSelected())
        return hasListings ? 3 : defaultCount;
    // With 4 columns, loading under cards already shown gives 4 placeholders, enough for one row;
    // under tiles it gives 3.
    return hasListings ? gridColumns() : defaultCount;
}

void ListingScreenModel::setListViewSelected(bool list)
{
    if (list == m_isListViewSelected)
        return;
    m_isListViewSelected = list;
    Q_EMIT isListViewSelectedChanged();
    Q_EMIT stateChanged();
}

void ListingScreenModel::toggleListingsViewStyle()
{
    setListViewSelected(!m_isListViewSelected);
    // Saved here and not in the setter, which checkIfListViewSelected also uses and which would
    // then write back what was just read.
    Utils::setListingMode(m_isListViewSelected);
}

QCoro::Task<void> ListingScreenModel::checkIfListViewSelected()
{
    QPointer<ListingScreenModel> self(this);
    const QString mode = co_await Utils::getListingMode();
    if (!self)
        co_return;
    // Any text other than "listView", an empty one included, selects cards.
    setListViewSelected(mode == QLatin1String("listView"));
}

void ListingScreenModel::horizontalSwipeEnded(double velocity)
{
    // Zero has no direction, and NaN would fail the comparison below and count as a swipe back.
    if (velocity == 0 || std::isnan(velocity))
        return;
    const int index = currentTabIndex();
    // A negative velocity goes forward. With 3 tabs and the last one (2) selected, -400 gives 3,
    // which is past the end and leads to the next branch, while 400 gives tab 1.
    const int next = velocity < 0 ? index + 1 : index - 1;
    if (next < 0) {
        onPageBackSwipeAction();
    } else if (next >= tabCount()) {
        onPageForwardSwipeAction();
    } else {
        HapticFeedback::instance().lightImpact();
        selectTabAt(next);
    }
}

void ListingScreenModel::onPageBackSwipeAction() { swipeToBranch(branchBefore()); }

void ListingScreenModel::onPageForwardSwipeAction() { swipeToBranch(branchAfter()); }

void ListingScreenModel::swipeToBranch(NavigationShellPages branch)
{
    // Checked here so that swipes between tabs still work on wide windows, and before the haptic
    // so that a swipe without effect is not felt.
    if (listingScreenIsLarge())
        return;
    HapticFeedback::instance().lightImpact();
    AppState::instance().navigateToShelledPage(AppState::instance().shellPageIndex(branch));
}

QCoro::QmlTask ListingScreenModel::playAll() { return playAllTask(); }

QCoro::Task<void> ListingScreenModel::playAllTask()
{
    HapticFeedback::instance().lightImpact();
    const QString pageType = m_pageContext->playPageType();
    const Listing::PlayerSnapshot player = ListingPlayback::snapshot();
    // Whether the song is playing does not matter here: a paused song of this page resumes where
    // it was instead of the page starting over.
    if (player.hasCurrentSong() && player.playPageType == pageType) {
        co_await ListingPlayback::playOrPauseSong();
        co_return;
    }
    // Drops a second press while the first start is still awaited. It comes after the branch
    // above, so pausing works as soon as the player has taken up this page.
    if (m_isStartingPlayback)
        co_return;
    QPointer<ListingScreenModel> self(this);
    m_isStartingPlayback = true;
    Q_EMIT playerChanged();
    const PlayPage entities = m_pageContext->playableEntities();
    const std::function<QCoro::Task<PlayPage>()> loadMore = playerLoadMore();
    co_await ListingPlayback::playPageSongs(entities, loadMore, pageType, 0);
    if (!self)
        co_return;
    m_isStartingPlayback = false;
    Q_EMIT playerChanged();
}

void ListingScreenModel::onDeviceOrientationChange()
{
    const int orientation = int(WindowMetrics::instance().deviceOrientation());
    if (orientation == m_deviceOrientation)
        return;
    QPointer<ListingScreenModel> self(this);
    // The count is worked out after the frame, not from the sizes at the moment of the signal.
    FrameScheduler::afterFrame([self, orientation] {
        if (!self)
            return;
        self->m_deviceOrientation = orientation;
        const int count = Utils::calculateDefaultListingsCountForGrid();
        self->setStateDefaultListingsCount(count);
        // Going from 12 to 20 with 12 held asks for more; going back to 12 with 20 held loads
        // nothing. The new count is stored first, so the load can already use it.
        if (self->stateListingsCount() < count)
            self->loadMoreData();
        Q_EMIT self->layoutChanged();
    }, this);
}
