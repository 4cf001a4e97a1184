// The page frame's bookkeeping: which page holds the page context, and the
// floating player that pages asking for it hide while they are open.

#include "support/test_registry.h"
#include "common/custom/custom_page_scaffold.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/music_play_state.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/navigation.h"

#include <QtTest>

#include <memory>

namespace {

using Calls = QList<QPair<bool, bool>>;

// The player state's two flags and every change of them.
struct PlayerFlags {
    Calls calls;
    QMetaObject::Connection watch;

    static bool dismissed() { return MusicPlayState::instance().mobileBottomPlayerDismissedFromView(); }
    static bool duringNavigation() { return MusicPlayState::instance().mobileBottomPlayerDismissedDuringNavigation(); }

    void start(bool dismissedBefore, bool duringNavigationBefore)
    {
        QObject::disconnect(watch);
        MusicPlayState::instance().setMobileMobileBottomPlayerDismissedFromView(dismissedBefore, duringNavigationBefore);
        calls.clear();
        watch = QObject::connect(&MusicPlayState::instance(), &MusicPlayState::notified, [this] {
            calls.append({dismissed(), duringNavigation()});
        });
    }
};

struct Page {
    std::unique_ptr<QObject> element = std::make_unique<QObject>();
    std::unique_ptr<CustomPageScaffoldState> state = std::make_unique<CustomPageScaffoldState>();

    explicit Page(bool dismissBottomPlayer = false, const QString &key = QStringLiteral("page"))
    {
        state->setPage(element.get());
        state->setPageKey(key);
        state->setDismissBottomPlayer(dismissBottomPlayer);
        state->componentComplete();
    }
    void close()
    {
        state.reset();
        element.reset();
    }
};

QString context() { return Navigation::instance().currentPage(); }
const QString kOtherPage = QStringLiteral("other");

} // namespace

class TestCustomPageScaffold : public QObject {
    Q_OBJECT

private:
    PlayerFlags m_player;

private Q_SLOTS:
    void init()
    {
        FrameScheduler::flush();
        m_player.start(false, false);
        Navigation::instance().setCurrentPage(kOtherPage);
    }

    void cleanup() { FrameScheduler::flush(); }

    void visibleFractionClaimsContext_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("claims");
        QTest::newRow("hidden") << 0.0 << false;
        QTest::newRow("a sliver") << 0.004 << true;
        QTest::newRow("half") << 0.5 << true;
        QTest::newRow("whole") << 1.0 << true;
    }

    void visibleFractionClaimsContext()
    {
        QFETCH(double, fraction);
        QFETCH(bool, claims);
        Page page;
        page.state->reportVisibility(fraction);
        // Nothing changes before the frame is over.
        QCOMPARE(context(), kOtherPage);
        QCOMPARE(page.state->isVisible(), false);
        FrameScheduler::flush();
        QCOMPARE(page.state->isVisible(), claims);
        QCOMPARE(context(), claims ? page.state->navigationKey() : kOtherPage);
    }

    // The page that became visible last holds the context; hiding does not give it up.
    void lastVisiblePageHoldsContext()
    {
        Page below(false, QStringLiteral("below"));
        below.state->reportVisibility(1.0);
        FrameScheduler::flush();
        QCOMPARE(context(), below.state->navigationKey());

        Page above(false, QStringLiteral("above"));
        above.state->reportVisibility(1.0);
        below.state->reportVisibility(0.0);
        FrameScheduler::flush();
        QCOMPARE(context(), above.state->navigationKey());
        QCOMPARE(below.state->isVisible(), false);

        // Closed: readers find no page until the one below is painted again.
        above.close();
        FrameScheduler::flush();
        QCOMPARE(context(), QString());
        below.state->reportVisibility(1.0);
        FrameScheduler::flush();
        QCOMPARE(context(), below.state->navigationKey());

        below.state->reportVisibility(0.0);
        FrameScheduler::flush();
        QCOMPARE(context(), below.state->navigationKey());
    }

    // A rebuild under another key marks the frame as going: it claims nothing more.
    void rebuildUnderAnotherKeyGivesUpClaim()
    {
        Page page;
        page.state->setPageKey(QStringLiteral("replacement"));
        FrameScheduler::flush();
        QVERIFY(page.state->aboutToBeDisposed());
        page.state->reportVisibility(1.0);
        FrameScheduler::flush();
        QCOMPARE(context(), kOtherPage);

        // The same key again: the frame stays.
        page.state->setPageName(QStringLiteral("SomeScreen"));
        FrameScheduler::flush();
        QVERIFY(!page.state->aboutToBeDisposed());
        QCOMPARE(context(), page.state->navigationKey());
    }

    void floatingPlayer_data()
    {
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("dismissedBefore");
        QTest::addColumn<bool>("duringNavigationBefore");
        QTest::addColumn<bool>("dismissedWhileOpen");
        QTest::addColumn<bool>("dismissedAfterClose");
        QTest::addColumn<Calls>("calls");

        QTest::newRow("asks, player shown") << true << false << false << true << false
                                            << Calls{{true, true}, {false, false}};
        QTest::newRow("asks, user hid the player") << true << true << false << true << true << Calls{};
        QTest::newRow("asks, another page hid it") << true << true << true << true << false
                                                   << Calls{{false, false}};
        QTest::newRow("does not ask") << false << false << false << false << false << Calls{};
        QTest::newRow("does not ask, another page hid it") << false << true << true << true << true << Calls{};
    }

    void floatingPlayer()
    {
        QFETCH(bool, asks);
        QFETCH(bool, dismissedBefore);
        QFETCH(bool, duringNavigationBefore);
        QFETCH(bool, dismissedWhileOpen);
        QFETCH(bool, dismissedAfterClose);
        QFETCH(Calls, calls);
        m_player.start(dismissedBefore, duringNavigationBefore);

        Page page(asks);
        QCOMPARE(PlayerFlags::dismissed(), dismissedBefore);
        FrameScheduler::flush();
        QCOMPARE(PlayerFlags::dismissed(), dismissedWhileOpen);
        QCOMPARE(page.state->bottomPlayerDismissalApplied(), asks);

        page.close();
        QCOMPARE(PlayerFlags::dismissed(), dismissedWhileOpen);
        FrameScheduler::flush();
        QCOMPARE(PlayerFlags::dismissed(), dismissedAfterClose);
        QCOMPARE(m_player.calls, calls);
    }

    void hidesOnceHoweverOftenRebuilt()
    {
        Page page(true);
        for (int i = 0; i < 5; ++i) {
            page.state->setPageName(QStringLiteral("Screen%1").arg(i));
            if (i % 2)
                FrameScheduler::flush();
        }
        FrameScheduler::flush();
        QCOMPARE(m_player.calls.size(), 1);
        QCOMPARE(m_player.calls.first(), qMakePair(true, true));
    }

    // The second page finds the player hidden; closing it brings the player
    // back although the first page, which asked too, is still open.
    void twoPagesThatAsk()
    {
        Page first(true, QStringLiteral("first"));
        FrameScheduler::flush();
        Page second(true, QStringLiteral("second"));
        FrameScheduler::flush();
        QCOMPARE(m_player.calls.size(), 1);

        second.close();
        FrameScheduler::flush();
        QCOMPARE(m_player.calls.size(), 2);
        QCOMPARE(PlayerFlags::dismissed(), false);

        first.close();
        FrameScheduler::flush();
        QCOMPARE(m_player.calls.size(), 2);
    }

    void askingLaterHidesThen()
    {
        Page page(false);
        FrameScheduler::flush();
        QVERIFY(m_player.calls.isEmpty());
        page.state->setDismissBottomPlayer(true);
        FrameScheduler::flush();
        QCOMPARE(m_player.calls, (Calls{{true, true}}));
    }

    // A page that stays open but stops asking (a branch left behind) gives
    // the player back, and hides it again when it asks again.
    void stoppingToAskGivesThePlayerBack()
    {
        Page page(true);
        FrameScheduler::flush();
        QCOMPARE(PlayerFlags::dismissed(), true);
        page.state->setDismissBottomPlayer(false);
        FrameScheduler::flush();
        QCOMPARE(PlayerFlags::dismissed(), false);
        page.state->setDismissBottomPlayer(true);
        FrameScheduler::flush();
        QCOMPARE(PlayerFlags::dismissed(), true);
        QCOMPARE(m_player.calls, (Calls{{true, true}, {false, false}, {true, true}}));
    }

    // A page that asks while its route is on top (the fan-mail list), with a
    // page that always asks (a conversation) opened over it and closed again:
    // in whichever order the two changes of one frame come, the player stays
    // hidden on both.
    void aListAndTheConversationOverItKeepThePlayerHidden_data()
    {
        QTest::addColumn<bool>("openedFirst"); // the conversation starts before the list stops asking
        QTest::addColumn<bool>("closedFirst"); // the conversation goes before the list asks again
        QTest::newRow("open then location, close then location") << true << true;
        QTest::newRow("open then location, location then close") << true << false;
        QTest::newRow("location then open, close then location") << false << true;
        QTest::newRow("location then open, location then close") << false << false;
    }
    void aListAndTheConversationOverItKeepThePlayerHidden()
    {
        QFETCH(bool, openedFirst);
        QFETCH(bool, closedFirst);
        Page list(true, QStringLiteral("list"));
        FrameScheduler::flush();
        QCOMPARE(PlayerFlags::dismissed(), true);

        std::unique_ptr<Page> conversation;
        if (openedFirst)
            conversation = std::make_unique<Page>(true, QStringLiteral("conversation"));
        list.state->setDismissBottomPlayer(false);
        if (!openedFirst)
            conversation = std::make_unique<Page>(true, QStringLiteral("conversation"));
        FrameScheduler::flush();
        QCOMPARE(PlayerFlags::dismissed(), true);

        if (closedFirst)
            conversation.reset();
        list.state->setDismissBottomPlayer(true);
        if (!closedFirst)
            conversation.reset();
        FrameScheduler::flush();
        QCOMPARE(PlayerFlags::dismissed(), true);

        // Leaving the list gives the player back.
        list.close();
        FrameScheduler::flush();
        QCOMPARE(PlayerFlags::dismissed(), false);
    }

    // Nothing would give the player back to a page that is gone before its
    // first frame, so such a page does not hide it.
    void pageGoneBeforeFirstFrameLeavesPlayer()
    {
        Page page(true);
        page.state->reportVisibility(1.0);
        page.close();
        FrameScheduler::flush();
        QVERIFY(m_player.calls.isEmpty());
        QCOMPARE(context(), kOtherPage);
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestCustomPageScaffold)
#include "tst_custom_page_scaffold.moc"
