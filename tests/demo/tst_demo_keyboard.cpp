// The whole program in the host's window against the demo platform, used
// from the keyboard alone as a user without a mouse does: from the welcome
// screen through sign-in to home, the tour, play and pause, a sheet, the
// full-screen player and the back keys on a page that has no screen yet.

#include "support/test_registry.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "ff/window_metrics.h"
#include "common/notifiers/music_play_state.h"
#include "common/utils/sheet_presenter.h"
#include "ff/nav/app_router.h"
#include "host/main_window.h"

#include "support/api_test_support.h"
#include "support/quick_items.h"
#include "support/recorded_warnings.h"
#include "support/temporary_documents.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ApiTestSupport;

namespace {

bool within(const QQuickItem *item, const QQuickItem *ancestor)
{
    return item && ancestor && (item == ancestor || ancestor->isAncestorOf(item));
}

// A focus ring shows somewhere under `control` (views' items have parent items only).
bool ringShownIn(const QQuickItem *control)
{
    if (!control)
        return false;
    const QList<QQuickItem *> children = control->childItems();
    for (const QQuickItem *child : children) {
        if (child->objectName() == QLatin1String("focusRing") && child->isVisible())
            return true;
        if (ringShownIn(child))
            return true;
    }
    return false;
}

} // namespace

class TestDemoKeyboard : public QObject {
    Q_OBJECT

    DemoData m_data;
    FakePlatform m_platform;
    QTemporaryDir m_home;
    std::unique_ptr<MainWindow> m_host;

    QQuickWindow *window() const { return m_host->window(); }
    QQuickItem *root() const { return window()->contentItem(); }
    QQuickItem *focused() const { return window()->activeFocusItem(); }
    AppRouter *router() const { return AppRouter::current(); }

    // Presses Tab until the focus is inside `target`; false when a round of
    // the window's controls never got there.
    bool tabInto(QQuickItem *target)
    {
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(window(), Qt::Key_Tab);
            if (within(focused(), target))
                return true;
        }
        return false;
    }

    void typeText(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }

    // The item of this name that shows (pages kept below the top one have theirs too).
    QQuickItem *shown(const QString &name) const { return shownUnder(root(), name); }
    static QQuickItem *shownUnder(QQuickItem *item, const QString &name)
    {
        if (!item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = shownUnder(child, name))
                return found;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QStandardPaths::setTestModeEnabled(true);
        testsupport::useTemporaryDocumentsFolder();
        qputenv("ONDRIX_INSTANCE_SCOPE", QUuid::createUuid().toByteArray());

        QString error;
        QVERIFY2(m_data.load(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
        testsupport::recordWarnings([](const QString &m) {
            return !m.contains(QLatin1String("qrc:/")) && !m.contains(QLatin1String(".qml"));
        });

        // Nothing stored: the program starts signed out, on the welcome screen.
        m_host = std::make_unique<MainWindow>(EngineProject{});
        QSignalSpy firstFrame(m_host.get(), &MainWindow::firstFrameShown);
        QVERIFY(m_host->createNativeWindow(QStringLiteral("Ondrix"), QPoint(0, 0), QSize(1440, 900)));
        QVERIFY(firstFrame.wait(20000));
        window()->resize(1440, 900);
        QTRY_COMPARE(WindowMetrics::instance().windowSize(), QSizeF(1440, 900));
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QTRY_COMPARE_WITH_TIMEOUT(router()->location(), QStringLiteral("/WelcomeScreen"), 20000);
    }

    void cleanupTestCase()
    {
        m_host.reset();
        testsupport::stopRecordingWarnings();
        QCoro::waitFor(SecureStorageService::clearAllData());
    }

    void cleanup() { QVERIFY2(testsupport::recordedWarnings().isEmpty(), qPrintable(testsupport::recordedWarnings().join('\n'))); }

    void signsInFromTheWelcomeScreenByKeyboard()
    {
        QQuickItem *signIn = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((signIn = shown(QStringLiteral("signInButton"))), 20000);
        QVERIFY(tabInto(signIn));
        QVERIFY(ringShownIn(signIn));
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(router()->location(), QStringLiteral("/SignInScreen"), 20000);

        // Tab reaches the e-mail field first, then the password field.
        QQuickItem *email = nullptr;
        QTRY_VERIFY((email = shown(QStringLiteral("emailField"))));
        QTRY_VERIFY(window()->activeFocusItem() && !within(focused(), email));
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_VERIFY(within(focused(), email));
        QVERIFY(ringShownIn(email));
        typeText(QStringLiteral("nova@ondrix.test"));
        QTest::keyClick(window(), Qt::Key_Tab);
        QQuickItem *password = shown(QStringLiteral("passwordField"));
        QTRY_VERIFY(within(focused(), password));
        // The eye is not a stop of the Tab order; the password is typed straight on.
        typeText(QStringLiteral("LumenDemo#1"));
        // Enter in the field submits the form.
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(router()->location(), QStringLiteral("/HomeScreen"), 20000);
    }

    void escapeEndsTheTour()
    {
        // The first visit of home runs its tour.
        QTRY_VERIFY_WITH_TIMEOUT(shown(QStringLiteral("tourSkip")), 20000);
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!shown(QStringLiteral("tourSkip")));
        // It ended: home stays.
        QCOMPARE(router()->location(), QStringLiteral("/HomeScreen"));
    }

    void spacePlaysAndPausesUnlessATextFieldTakesIt()
    {
        // The window set-up sized the window for the display meanwhile.
        window()->resize(1440, 900);
        QTRY_COMPARE(WindowMetrics::instance().windowSize(), QSizeF(1440, 900));
        MusicPlayState &state = MusicPlayState::instance();
        // Space works the song the player bar shows: the last one comes back
        // from the platform after sign-in, and the bar takes no Space while
        // that song is still loading (on a busy machine, after the tour).
        QTRY_VERIFY_WITH_TIMEOUT(state.hasCurrentSong() && shown(QStringLiteral("desktopBottomPlayer"))
                                     && !state.isLoading(),
                                 20000);
        QVERIFY(!state.isPlaying());
        QTest::keyClick(window(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(state.isPlaying(), 20000);
        QTest::keyClick(window(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!state.isPlaying(), 20000);

        // In the search field a blank is typed, and the player is left alone.
        QQuickItem *search = shown(QStringLiteral("headerSearchField"));
        QVERIFY(search);
        QTest::mouseClick(window(), Qt::LeftButton, {}, testsupport::centreOf(search));
        QTRY_VERIFY(search->hasActiveFocus());
        typeText(QStringLiteral("a b"));
        QTRY_COMPARE(search->property("text").toString(), QStringLiteral("a b"));
        QVERIFY(!state.isPlaying());
        // Backspace edits the field; it does not leave the page.
        QTest::keyClick(window(), Qt::Key_Backspace);
        QTRY_COMPARE(search->property("text").toString(), QStringLiteral("a "));
        QCOMPARE(router()->location(), QStringLiteral("/HomeScreen"));
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(window(), Qt::Key_Backspace);
        QTRY_COMPARE(search->property("text").toString(), QString());
        QVERIFY(!state.isPlaying());
    }

    void escapeClosesTheSheetOnTopThenTheFullScreenPlayer()
    {
        MusicPlayState &state = MusicPlayState::instance();
        state.setShowingFullScreenPlayerDesktop(true);
        QTRY_VERIFY(shown(QStringLiteral("desktopFullScreenPlayer")));

        SheetPresenter &sheets = SheetPresenter::instance();
        sheets.open(DropupWidget::named(QStringLiteral("ConfirmationDropupWidget"),
                                        {{QStringLiteral("title"), QStringLiteral("Leave?")},
                                         {QStringLiteral("confirmButtonText"), QStringLiteral("Leave")}}),
                    300);
        QQuickItem *content = nullptr;
        QTRY_VERIFY((content = shown(QStringLiteral("sheetContent"))));
        // Tab goes into the sheet's buttons.
        QVERIFY(tabInto(content));
        QVERIFY(ringShownIn(content));

        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!sheets.anyOpen());
        QVERIFY(state.showingFullScreenPlayerDesktop());
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!state.showingFullScreenPlayerDesktop());
        QTRY_VERIFY(!shown(QStringLiteral("desktopFullScreenPlayer")));
        QCOMPARE(router()->location(), QStringLiteral("/HomeScreen"));
    }

    void backKeysLeaveAPageWithoutAScreen_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0;
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
        QTest::newRow("the mouse's back button") << 0 << 0;
    }
    void backKeysLeaveAPageWithoutAScreen()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const QString before = router()->location();
        QVERIFY(router()->pushNamed(QStringLiteral("PrivacySettingsScreen")));
        QTRY_COMPARE(router()->location(), QStringLiteral("/PrivacySettingsScreen"));
        if (key)
            QTest::keyClick(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        else
            QTest::mouseClick(window(), Qt::BackButton, {}, QPoint(700, 450));
        QTRY_COMPARE(router()->location(), before);
        // Once more: nothing is left below, the page stays.
        if (key)
            QTest::keyClick(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        else
            QTest::mouseClick(window(), Qt::BackButton, {}, QPoint(700, 450));
        QCOMPARE(router()->location(), before);
    }
};

ONDRIX_TEST_MAIN(TestDemoKeyboard)
#include "tst_demo_keyboard.moc"
