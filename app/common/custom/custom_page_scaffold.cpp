#include "common/custom/custom_page_scaffold.h"

#include "common/notifiers/music_play_state.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/navigation.h"

namespace {

// Give-backs queued for after the frame and not yet run. A page that asks in
// the same frame (a conversation opened over the list that stops asking, the
// list asking again as the conversation closes) asks after them, so the newer
// wish wins whatever order the frame's changes came in.
int g_pendingGiveBacks = 0;

} // namespace

CustomPageScaffoldState::CustomPageScaffoldState(QObject *parent) : QObject(parent)
{
    static int made = 0;
    m_navigationKey = QStringLiteral("page-%1").arg(++made);
}

CustomPageScaffoldState::~CustomPageScaffoldState()
{
    // Readers find no page on screen until another one is painted.
    Navigation::instance().leavePage(m_navigationKey);
    if (!m_started || !m_dismissBottomPlayer)
        return;
    giveBottomPlayerBack();
}

void CustomPageScaffoldState::giveBottomPlayerBack()
{
    const MusicPlayState &player = MusicPlayState::instance();
    // Only a dismissal made while navigating is undone: a player the user
    // hid stays hidden.
    if (player.mobileBottomPlayerDismissedFromView() && player.mobileBottomPlayerDismissedDuringNavigation()) {
        ++g_pendingGiveBacks;
        FrameScheduler::afterFrame([] {
            --g_pendingGiveBacks;
            MusicPlayState::instance().setMobileMobileBottomPlayerDismissedFromView(false, false);
        });
    }
}

void CustomPageScaffoldState::setPage(QObject *page)
{
    if (m_page == page)
        return;
    m_page = page;
    Q_EMIT configurationChanged();
}

void CustomPageScaffoldState::setPageKey(const QString &key)
{
    if (m_pageKey == key)
        return;
    const QString old = m_pageKey;
    m_pageKey = key;
    Q_EMIT configurationChanged();
    rebuilt(old);
}

void CustomPageScaffoldState::setPageName(const QString &name)
{
    if (m_pageName == name)
        return;
    m_pageName = name;
    Q_EMIT configurationChanged();
    rebuilt(m_pageKey);
}

void CustomPageScaffoldState::setShowBottomNavigationBar(bool value)
{
    if (m_showBottomNavigationBar == value)
        return;
    m_showBottomNavigationBar = value;
    Q_EMIT configurationChanged();
    rebuilt(m_pageKey);
}

void CustomPageScaffoldState::setDismissBottomPlayer(bool value)
{
    if (m_dismissBottomPlayer == value)
        return;
    m_dismissBottomPlayer = value;
    // A page that stops asking (its route no longer on top, say) while it
    // stays open gives the player back as closing it would.
    if (!value) {
        m_bottomPlayerDismissalApplied = false;
        if (m_hidBottomPlayer) {
            m_hidBottomPlayer = false;
            giveBottomPlayerBack();
        }
    }
    Q_EMIT configurationChanged();
    rebuilt(m_pageKey);
}

void CustomPageScaffoldState::componentComplete()
{
    if (m_started)
        return;
    m_started = true;
    setStateAfterFrame([this] { m_aboutToBeDisposed = false; });
    schedulePageContextUpdate();
    checkBottomPlayer();
}

void CustomPageScaffoldState::rebuilt(const QString &oldKey)
{
    if (!m_started)
        return;
    const bool keyChanged = oldKey != m_pageKey;
    setStateAfterFrame([this, keyChanged] { m_aboutToBeDisposed = keyChanged; });
    schedulePageContextUpdate();
    checkBottomPlayer();
}

void CustomPageScaffoldState::reportVisibility(double visibleFraction)
{
    if (visibleFraction * 100 > 0) {
        setStateAfterFrame([this] { m_isVisible = true; });
        schedulePageContextUpdate();
    } else {
        setStateAfterFrame([this] { m_isVisible = false; });
    }
}

void CustomPageScaffoldState::setStateAfterFrame(std::function<void()> change)
{
    FrameScheduler::afterFrame([this, change = std::move(change)] {
        change();
        Q_EMIT stateChanged();
    }, this);
}

void CustomPageScaffoldState::schedulePageContextUpdate()
{
    FrameScheduler::afterFrame([this] {
        // The page that became visible last is the one on screen.
        if (m_isVisible && !m_aboutToBeDisposed && m_page)
            Navigation::instance().setCurrentPage(m_navigationKey);
    }, this);
}

void CustomPageScaffoldState::checkBottomPlayer()
{
    if (!m_dismissBottomPlayer || m_bottomPlayerDismissalApplied)
        return;
    // Guarded by the frame: a page gone before its first frame must not hide
    // the player, since nothing would give it back.
    FrameScheduler::afterFrame([this] { applyBottomPlayerDismissal(); }, this);
}

void CustomPageScaffoldState::applyBottomPlayerDismissal()
{
    if (g_pendingGiveBacks > 0) {
        FrameScheduler::afterFrame([this] { applyBottomPlayerDismissal(); }, this);
        return;
    }
    {
        MusicPlayState &player = MusicPlayState::instance();
        if (m_dismissBottomPlayer && !player.mobileBottomPlayerDismissedFromView()) {
            player.setMobileMobileBottomPlayerDismissedFromView(true, true);
            m_hidBottomPlayer = true;
        }
        const bool applied = m_dismissBottomPlayer;
        // Unless the page stopped asking meanwhile.
        setStateAfterFrame([this, applied] { m_bottomPlayerDismissalApplied = applied && m_dismissBottomPlayer; });
    }
}
