/*
 * Decides which bar and which form of the player the app's frame shows, and follows the player as
 * it is dragged or the window turns. Outside notices enter through onRebuild, which announces the
 * change and queues a single afterLayout; that pass measures the player and compares the
 * orientation once the frame is done. Drag gestures keep the position in MusicPlayState and leave
 * the geometry checks until after the frame. When the player comes over the trash target a
 * confirmation sheet is asked for, and a confirmed removal ends in onPlayerDeleted.
 */
#include "components/shared/nav/scaffold_with_navigation_bar_state.h"
#include "ff/window_metrics.h"
#include "common/notifiers/app_state.h"

#include "common/constants/global_constants.h"
#include "common/notifiers/music_play_state.h"
#include "ff/frame_scheduler.h"
#include "common/utils/session_utils.h"
#include "common/utils/ui_timing.h"
#include "common/utils/dropup_utils.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

#include <QQuickWindow>

ScaffoldWithNavigationBarState::ScaffoldWithNavigationBarState(QObject *parent)
    : QObject(parent), m_deviceOrientation(WindowMetrics::instance().deviceOrientation())
{
    // The announced values start from what the getters give now, so emitChanged later sends a
    // specific signal only for a difference from this state.
    m_announcedBottomSlot = bottomSlot();
    m_announcedMobileBottomPlayer = showMobileBottomPlayer();
    m_announcedCollapsedPlayer = showCollapsedPlayer();
    m_announcedFloatingPlayerKey = m_floatingPlayerKey;
    m_dragHapticTimer.setInterval(UiTiming::ms(kDragHapticIntervalMs));
    connect(&m_dragHapticTimer, &QTimer::timeout, this, [this] {
        if (m_playerIsDragging)
            HapticFeedback::instance().lightImpact();
    });

    // The frame rebuilds when what it places changes: the window, a sheet
    // shown, the bottom navigation, the player and the router.
    connect(&AppState::instance(), &AppState::showingMobileDropupChanged, this, &ScaffoldWithNavigationBarState::onRebuild);
    const WindowMetrics &window = WindowMetrics::instance();
    for (auto signal : {&WindowMetrics::windowSizeChanged, &WindowMetrics::deviceOrientationChanged,
                        &WindowMetrics::pageContainerWidthChanged, &WindowMetrics::pageContainerHeightChanged,
                        &WindowMetrics::showMobileBottomNavigationBarChanged})
        connect(&window, signal, this, &ScaffoldWithNavigationBarState::onRebuild);
    connect(&MusicPlayState::instance(), &MusicPlayState::notified, this, &ScaffoldWithNavigationBarState::onRebuild);
    // Runs for the present router and again at each routerChanged. The unique connection keeps a
    // router that is met twice from calling onRebuild twice for one navigation.
    auto followRouter = [this] {
        if (AppRouter *router = AppRouter::current())
            connect(router, &AppRouter::navigationChanged, this, &ScaffoldWithNavigationBarState::onRebuild,
                    Qt::UniqueConnection);
    };
    followRouter();
    connect(&CurrentRouter::instance(), &CurrentRouter::routerChanged, this, followRouter);
}

ScaffoldWithNavigationBarState::~ScaffoldWithNavigationBarState()
{
    m_dragHapticTimer.stop();
}

// QML calls this once the object's initial properties are in place, so that state is announced and
// measured even if no outside notice follows.
void ScaffoldWithNavigationBarState::componentComplete()
{
    onRebuild();
}

void ScaffoldWithNavigationBarState::setFrame(QQuickItem *frame)
{
    if (m_frame == frame)
        return;
    m_frame = frame;
    Q_EMIT frameChanged();
    onRebuild();
}

void ScaffoldWithNavigationBarState::setTrashTarget(QQuickItem *item)
{
    if (m_trashTarget == item)
        return;
    m_trashTarget = item;
    Q_EMIT itemsChanged();
}

void ScaffoldWithNavigationBarState::setMobileBottomPlayer(QQuickItem *item)
{
    if (m_mobileBottomPlayer == item)
        return;
    m_mobileBottomPlayer = item;
    Q_EMIT itemsChanged();
    // A new item has its own place, so its top is measured after the layout. With a null item the
    // last measured offset stands, and showCollapsedPlayer goes on reading it.
    queueAfterLayout();
}

void ScaffoldWithNavigationBarState::setTopInset(double v)
{
    if (m_topInset == v)
        return;
    m_topInset = v;
    Q_EMIT insetsChanged();
}

void ScaffoldWithNavigationBarState::setBottomInset(double v)
{
    if (m_bottomInset == v)
        return;
    m_bottomInset = v;
    Q_EMIT insetsChanged();
}

// ---- what shows ----

bool ScaffoldWithNavigationBarState::largeScreen() const
{
    return GlobalConstants::isLargeScreen();
}

ScaffoldWithNavigationBarState::BottomSlot ScaffoldWithNavigationBarState::bottomSlot() const
{
    if (largeScreen())
        return MusicPlayState::instance().showingFullScreenPlayerDesktop() ? BottomSlot::DesktopFullScreenPlayer
                                                                            : BottomSlot::DesktopBottomPlayer;
    // Narrow windows: the navigation bar, which makes way for a bottom sheet.
    const AppState &app = AppState::instance();
    // The || binds tighter than the ?:, so either condition alone empties the slot.
    return app.showingMobileDropup() || !WindowMetrics::instance().showMobileBottomNavigationBar() ? BottomSlot::None
                                                                            : BottomSlot::MobileBottomNavigationBar;
}

bool ScaffoldWithNavigationBarState::showMobileBottomPlayer() const
{
    const MusicPlayState &player = MusicPlayState::instance();
    return player.showMobileFloatingPlayer() && !player.mobileBottomPlayerDismissedFromView()
           && !player.bottomPlayerHiddenOnThisPage();
}

bool ScaffoldWithNavigationBarState::mobileBottomPlayerVisible() const
{
    return !AppState::instance().showingMobileDropup() && !MusicPlayState::instance().showingFullScreenPlayerMobile();
}

double ScaffoldWithNavigationBarState::mobileBottomPlayerPositionY() const
{
    return MusicPlayState::instance().mobileBottomPlayerPositionY();
}

// Never true together with showMobileBottomPlayer, as the two need opposite values of the
// dismissed mark. While the window turns, the stored orientation lags behind the current one,
// which hides the bubble until updateDeviceOrientation has caught up. A top offset of 0 hides it
// too.
bool ScaffoldWithNavigationBarState::showCollapsedPlayer() const
{
    const MusicPlayState &player = MusicPlayState::instance();
    return player.showMobileFloatingPlayer() && player.mobileBottomPlayerDismissedFromView()
           && m_deviceOrientation == currentOrientation() && m_mobileBottomPlayerTopOffset != 0;
}

double ScaffoldWithNavigationBarState::collapsedPlayerInitialX() const
{
    return WindowMetrics::instance().pageContainerWidth() - 66;
}

// On a page too low for the bubble and its margin of 11 the result is 0, not a place above the
// page's top.
double ScaffoldWithNavigationBarState::collapsedPlayerInitialY() const
{
    // Inside the page area, as far from its bottom edge as from its right one.
    return qMax(0.0, WindowMetrics::instance().pageContainerHeight() - kCollapsedPlayerSize - 11);
}

double ScaffoldWithNavigationBarState::trashTargetWidth() const
{
    // For a window 400 wide this is 320, and 360 while the player is over the target.
    return (m_playerOverTrashTarget ? 0.9 : 0.8) * WindowMetrics::instance().windowSize().width();
}

// ---- helpers ----

WindowMetrics::DeviceOrientation ScaffoldWithNavigationBarState::currentOrientation()
{
    // Only a greater width gives landscape, so a square window counts as portrait.
    const QSizeF size = WindowMetrics::instance().windowSize();
    return size.width() > size.height() ? WindowMetrics::DeviceOrientation::Landscape
                                        : WindowMetrics::DeviceOrientation::Portrait;
}

double ScaffoldWithNavigationBarState::clampedPlayerPosition(double position, double deltaY,
                                                             double pageContainerHeight, double topInset,
                                                             double bottomInset)
{
    // The position falls as deltaY grows. With a page 700 high, a top inset of 40 and a bottom
    // inset of 20, the range is -20 to 660: from position 100 a deltaY of 30 gives 70, and one of
    // 150 gives -50, which is held at -20. The qMax below also keeps the bounds in order, as
    // qBound needs.
    const double lower = -bottomInset;
    // A page lower than the insets leaves no room: the player stays at the bottom.
    const double upper = qMax(lower, pageContainerHeight - topInset);
    return qBound(lower, position - deltaY, upper);
}

bool ScaffoldWithNavigationBarState::rectanglesOverlap(const QRectF &target, const QRectF &player)
{
    // The comparisons are strict, so rectangles that only share an edge do not overlap: a target
    // ending at 100 and a player starting at 100 give false.
    return target.right() > player.left() && player.right() > target.left() && target.bottom() > player.top()
           && player.bottom() > target.top();
}

// ---- rebuilds ----

void ScaffoldWithNavigationBarState::onRebuild()
{
    // A listener of the signals below can change something watched here and so re-enter this
    // method. Such a call is put off to the event loop instead of nesting, and m_noticePending
    // folds several of them into one later pass.
    if (m_notifying) {
        if (!m_noticePending) {
            m_noticePending = true;
            QMetaObject::invokeMethod(this, [this] {
                m_noticePending = false;
                onRebuild();
            }, Qt::QueuedConnection);
        }
        return;
    }
    m_notifying = true;
    emitChanged();
    m_notifying = false;
    queueAfterLayout();
}

// The general signal goes out at every call, the specific ones only when their value differs from
// the one last announced. Each new value is stored before its signal is sent, so a listener that
// leads back here does not cause the same signal again.
void ScaffoldWithNavigationBarState::emitChanged()
{
    Q_EMIT changed();
    const BottomSlot slot = bottomSlot();
    if (slot != m_announcedBottomSlot) {
        m_announcedBottomSlot = slot;
        Q_EMIT bottomSlotChanged();
    }
    const bool mobilePlayer = showMobileBottomPlayer();
    if (mobilePlayer != m_announcedMobileBottomPlayer) {
        m_announcedMobileBottomPlayer = mobilePlayer;
        Q_EMIT showMobileBottomPlayerChanged();
    }
    const bool collapsed = showCollapsedPlayer();
    // A changed key is reason enough for the signal, even if the bubble's visibility is the same
    // as last announced.
    if (collapsed != m_announcedCollapsedPlayer || m_floatingPlayerKey != m_announcedFloatingPlayerKey) {
        m_announcedCollapsedPlayer = collapsed;
        m_announcedFloatingPlayerKey = m_floatingPlayerKey;
        Q_EMIT collapsedPlayerChanged();
    }
}

void ScaffoldWithNavigationBarState::queueAfterLayout()
{
    // Several rebuilds within a frame share one measurement. The flag is cleared before
    // afterLayout runs, so a rebuild caused by that pass can queue the next one.
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    FrameScheduler::afterFrame([this] {
        m_rebuildQueued = false;
        afterLayout();
    }, this);
}

void ScaffoldWithNavigationBarState::afterLayout()
{
    const WindowMetrics::DeviceOrientation orientation = currentOrientation();
    if (orientation == m_deviceOrientation) {
        updateMobileBottomPlayerTopOffset();
        return;
    }
    // The window has turned. Ending the drag puts a dragged player back at its initial position,
    // as its old place was clamped to the former page height. The new orientation is stored only
    // after a further frame.
    updateMobileBottomPlayerDragStatus(false);
    updateMobileBottomPlayerTopOffset();
    updateDeviceOrientation(orientation);
}

void ScaffoldWithNavigationBarState::updateMobileBottomPlayerTopOffset()
{
    if (!m_mobileBottomPlayer)
        return;
    // Measured in scene coordinates, so it does not depend on the item's parent. A change calls
    // emitChanged and not onRebuild, so a measurement does not itself queue another one.
    const double top = m_mobileBottomPlayer->mapToScene(QPointF(0, 0)).y();
    if (top == m_mobileBottomPlayerTopOffset)
        return;
    m_mobileBottomPlayerTopOffset = top;
    emitChanged();
}

// Only the change from dragged to not dragged resets the position; a call that repeats the present
// state leaves the player where it is.
void ScaffoldWithNavigationBarState::updateMobileBottomPlayerDragStatus(bool dragged)
{
    if (dragged == m_mobileBottomPlayerDragged)
        return;
    m_mobileBottomPlayerDragged = dragged;
    emitChanged();
    if (!dragged) {
        MusicPlayState &player = MusicPlayState::instance();
        player.setMobileBottomPlayerPositionY(player.initialMobileBottomPlayerPositionY());
    }
}

void ScaffoldWithNavigationBarState::updateDeviceOrientation(WindowMetrics::DeviceOrientation orientation)
{
    FrameScheduler::afterFrame([this, orientation] {
        // More than one of these callbacks can be queued before the first has run. Those that
        // follow find the orientation already stored and stop here, so the key rises once for a
        // turn and the bubble is not restarted again.
        if (orientation == m_deviceOrientation)
            return;
        m_deviceOrientation = orientation;
        WindowMetrics::instance().setDeviceOrientation(orientation);
        // The bubble starts afresh.
        ++m_floatingPlayerKey;
        emitChanged();
    }, this);
}

// ---- gestures ----

void ScaffoldWithNavigationBarState::onVerticalDragUpdate(double deltaY)
{
    MusicPlayState &player = MusicPlayState::instance();
    player.setMobileBottomPlayerPositionY(clampedPlayerPosition(player.mobileBottomPlayerPositionY(), deltaY,
                                                                WindowMetrics::instance().pageContainerHeight(),
                                                                m_topInset, m_bottomInset));
    // The overlap check and the measurement below both wait for the frame, so they work with the
    // places that the new position has led to.
    checkIfPlayerDraggedToTrashIcon();
    FrameScheduler::afterFrame([this] {
        updateMobileBottomPlayerTopOffset();
        updateMobileBottomPlayerDragStatus(true);
    }, this);
}

void ScaffoldWithNavigationBarState::setPlayerDragStatus(bool held, bool isDragging)
{
    FrameScheduler::afterFrame([this, held, isDragging] {
        // The old flags are compared before they are overwritten below. Going from held and
        // dragging to neither stops the repeating haptics and gives one impact; a call that
        // repeats both flags gives none.
        if (isDragging && !m_playerIsDragging)
            startPlayerDragHapticFeedback();
        else if (!isDragging && m_playerIsDragging)
            stopPlayerDragHapticFeedback();
        if (held != m_playerHeld)
            HapticFeedback::instance().lightImpact();
        m_playerHeld = held;
        m_playerIsDragging = isDragging;
        emitChanged();
        checkIfPlayerDraggedToTrashIcon();
    }, this);
}

void ScaffoldWithNavigationBarState::checkIfPlayerDraggedToTrashIcon()
{
    FrameScheduler::afterFrame([this] {
        // With either item absent there is nothing to compare, and the last answer stands.
        if (!m_trashTarget || !m_mobileBottomPlayer)
            return;
        // Both rectangles are mapped to the scene, because items under different parents have no
        // common coordinates otherwise.
        const QRectF target =
            m_trashTarget->mapRectToScene(QRectF(0, 0, m_trashTarget->width(), m_trashTarget->height()));
        const QRectF player = m_mobileBottomPlayer->mapRectToScene(
            QRectF(0, 0, m_mobileBottomPlayer->width(), m_mobileBottomPlayer->height()));
        const bool over = rectanglesOverlap(target, player);
        // Only a crossing counts. An overlap that lasts through many drag updates gives one impact
        // and one request for the sheet; leaving the target and coming back gives another.
        if (over == m_playerOverTrashTarget)
            return;
        m_playerOverTrashTarget = over;
        emitChanged();
        if (over) {
            HapticFeedback::instance().lightImpact();
            // The returned task is not awaited: a QCoro task starts at once and runs on after its
            // handle is dropped.
            showPlayerDeleteConfirmationDropup();
        }
    }, this);
}

void ScaffoldWithNavigationBarState::startPlayerDragHapticFeedback()
{
    // Starting an active timer would begin its interval anew and delay the next impact.
    if (m_dragHapticTimer.isActive())
        return;
    m_dragHapticTimer.setInterval(UiTiming::ms(kDragHapticIntervalMs));
    m_dragHapticTimer.start();
    emitChanged();
}

void ScaffoldWithNavigationBarState::stopPlayerDragHapticFeedback()
{
    if (!m_dragHapticTimer.isActive())
        return;
    m_dragHapticTimer.stop();
    emitChanged();
}

// ---- hiding the player ----

namespace {
// The confirmed removal; the frame may be gone by the time it ends.
QCoro::Task<void> hidePlayer(QPointer<ScaffoldWithNavigationBarState> frame)
{
    // The pointer is a by-value parameter, so the coroutine keeps its own copy across the wait
    // below; a reference might no longer be valid then.
    HapticFeedback::instance().lightImpact();
    co_await Utils::deletePlayer();
    if (frame)
        frame->onPlayerDeleted();
}
} // namespace

QCoro::Task<void> ScaffoldWithNavigationBarState::showPlayerDeleteConfirmationDropup()
{
    // One sheet at a time: the player can cross the target again while the first sheet is still
    // awaited.
    if (m_showingPlayerHideConfirmation)
        co_return;
    m_showingPlayerHideConfirmation = true;
    emitChanged();
    QPointer<ScaffoldWithNavigationBarState> self(this);
    const DropupCallback::Function hide = [self] { return hidePlayer(self); };
    // The cast gives both arms of the ?: a common type. Without a frame item this object serves as
    // the context.
    QObject *context = m_frame ? static_cast<QObject *>(m_frame.data()) : this;
    co_await DropupUtils::showDropup(ConfirmationDropupModel::widget(QStringLiteral("Hide player?"), std::nullopt,
                                                                     QStringLiteral("Hide player"),
                                                                     DropupCallback::wrap(hide, this)),
                                     context, 0.5 * WindowMetrics::instance().windowSize().height());
    // However the sheet closed.
    if (!self)
        co_return;
    // A confirmed removal may have cleared the flag through onPlayerDeleted already, and then no
    // second notice is sent. The overlap flag is left alone, so a cancelled sheet is not asked for
    // again until a check has found the player off the target.
    if (m_showingPlayerHideConfirmation) {
        m_showingPlayerHideConfirmation = false;
        emitChanged();
    }
}

void ScaffoldWithNavigationBarState::onPlayerDeleted()
{
    // With the overlap flag cleared as well, the next player's first contact with the target
    // counts as a new crossing and asks for confirmation again.
    m_showingPlayerHideConfirmation = false;
    m_playerOverTrashTarget = false;
    m_playerHeld = false;
    m_playerIsDragging = false;
    emitChanged();
}
