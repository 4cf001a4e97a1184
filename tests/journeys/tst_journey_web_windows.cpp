// Platform pages in windows of their own, opened by clicks as a user does:
// the visualizer buttons of the player bar and of the full-screen player open
// the visualizer page for the current song in a window titled after it, the
// legal links of the settings open the terms and the privacy policy, and the
// identity check opens the provider's page. The web engine is loaded on the
// first of them, from the program's data folder, with the scene graph the
// program chose (CTest runs this journey with the software renderer and again
// with OpenGL).
#include "support/test_registry.h"

#include "common/platform/renderer_choice.h"
#include "common/platform/web_view_module.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/quick_items.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using journeys::JourneyFixture;

class TestJourneyWebWindows : public QObject {
    Q_OBJECT

    JourneyFixture f;
    QString m_playing;
    bool m_settingsTourSkipped = false;

    // The web-view window titled `title` once its page has loaded with the
    // page title `pageTitle`; null and a failure otherwise.
    QQuickWindow *waitForPageWindow(const QString &title, const QString &pageTitle)
    {
        QPointer<QQuickWindow> window;
        if (!f.waitFor([&] { return (window = testsupport::topLevelWindowTitled(title)) != nullptr; },
                       QStringLiteral("a window titled \"%1\"").arg(title), 30000))
            return nullptr;
        QQuickItem *bar = nullptr;
        if (!f.waitFor([&] {
                bar = window ? testsupport::findItem(window->contentItem(), QStringLiteral("titleBarTitle")) : nullptr;
                return bar && bar->isVisible();
            }, QStringLiteral("the title bar of \"%1\"").arg(title)))
            return nullptr;
        if (bar->property("text").toString() != title) {
            f.fail(QStringLiteral("the title bar shows \"%1\", not \"%2\"").arg(bar->property("text").toString(), title));
            return nullptr;
        }
        if (!f.waitFor([&] {
                QQuickItem *page = window ? testsupport::findItem(window->contentItem(), QStringLiteral("webViewWindowPage")) : nullptr;
                return page && !page->property("loading").toBool() && page->property("title").toString() == pageTitle;
            }, QStringLiteral("the page \"%1\" loaded in \"%2\"").arg(pageTitle, title), 30000))
            return nullptr;
        return window;
    }

    // Closes the window as its window system's close button does, or by the
    // key given (Escape, Ctrl+W) pressed in it.
    bool closeWindow(const QString &title, int key = 0, Qt::KeyboardModifiers modifiers = {})
    {
        QPointer<QQuickWindow> window = testsupport::topLevelWindowTitled(title);
        if (!window)
            return f.fail(QStringLiteral("no window \"%1\" to close").arg(title));
        if (key) {
            window->requestActivate();
            if (!f.waitFor([&] { return window && window->isActive(); }, QStringLiteral("\"%1\" active").arg(title)))
                return false;
            // The press alone: it closes the window, which may be gone by the
            // time a release would be sent (the window system drops that one,
            // a direct release would reach the freed window).
            QTest::keyPress(window.data(), Qt::Key(key), modifiers);
        } else {
            window->close();
        }
        if (!f.waitFor([&] { return !testsupport::topLevelWindowTitled(title); },
                       QStringLiteral("the window \"%1\" closing").arg(title)))
            return false;
        // The window system hands the keyboard back to the program's window.
        f.window()->requestActivate();
        return f.waitFor([&] { return f.window()->isActive(); }, QStringLiteral("the program's window active again"));
    }

    // Clicks a link once its place holds over a drawn frame: the legal page
    // slides in, and on a busy machine a click made while it moves lands where
    // the link no longer is.
    bool clickSettledText(const QString &text, QQuickItem *under)
    {
        QQuickItem *target = f.waitForText(text, under);
        if (!target)
            return false;
        const std::optional<QPoint> at = testsupport::settledCentreOf(target, 30000);
        if (!at)
            return f.fail(QStringLiteral("\"%1\" coming to rest did not happen").arg(text));
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, *at);
        return true;
    }

    bool openLegalLinks()
    {
        if (!f.clickShown(QStringLiteral("accountMenuButton")) || !f.clickShown(QStringLiteral("menuItem_Settings")))
            return false;
        if (!m_settingsTourSkipped) {
            if (!journeys::skipTour(f, QStringLiteral("settingsTour")))
                return false;
            m_settingsTourSkipped = true;
        }
        if (!f.clickShown(QStringLiteral("settingsRow_legalLinksPage")))
            return false;
        return f.waitForShown(QStringLiteral("legalLinksContent")) != nullptr;
    }

public:
    // As the host prepares its process, before the application object.
    static void initMain()
    {
        RendererChoice::chooseForThisMachine();
        WebViewModule::prepareApplication();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void visualizerOpensForTheCurrentSong_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<QString>("button");
        QTest::newRow("player bar") << false << "visualizerButton";
        QTest::newRow("full-screen player") << true << "fullScreenVisualizerButton";
    }

    void visualizerOpensForTheCurrentSong()
    {
        QFETCH(bool, fullScreen);
        QFETCH(QString, button);
        if (m_playing.isEmpty())
            QVERIFY2(journeys::playHomeSong(f, QStringLiteral("Harbor Lights, every song"), &m_playing), qPrintable(f.error()));
        if (fullScreen) {
            QVERIFY2(f.clickShown(QStringLiteral("playerArtwork")), qPrintable(f.error()));
            QVERIFY2(f.waitForShown(QStringLiteral("desktopFullScreenPlayer")), qPrintable(f.error()));
        }
        const int pageLoads = f.platform().requestCount(QStringLiteral("/player/mobile-app-viz"));
        QVERIFY2(f.clickShown(button), qPrintable(f.error()));

        const QString title = QStringLiteral("Visualizer - ") + m_playing;
        QQuickWindow *window = waitForPageWindow(title, QStringLiteral("Visualizer"));
        QVERIFY2(window, qPrintable(f.error()));
        QCOMPARE(f.platform().requestCount(QStringLiteral("/player/mobile-app-viz")), pageLoads + 1);
        const RecordedRequest page = f.platform().lastRequest(QStringLiteral("/player/mobile-app-viz"));
        QCOMPARE(page.queryValue(QStringLiteral("isdesktopapp")), QStringLiteral("true"));
        // The page was given the song's address and fetched the song itself.
        const QString song = page.queryValue(QStringLiteral("songurl"));
        QVERIFY2(!song.isEmpty(), qPrintable(page.path));
        const QString songPath = song.startsWith(QLatin1Char('/')) ? song : QLatin1Char('/') + song;
        QVERIFY2(f.waitFor([&] {
                     const QList<RecordedRequest> all = f.platform().requests();
                     return std::any_of(all.begin(), all.end(), [&](const RecordedRequest &r) {
                         return r.path == songPath && r.header("User-Agent").contains("QtWebEngine");
                     });
                 }, QStringLiteral("the visualizer page fetching %1").arg(songPath)),
                 qPrintable(f.error()));
        if (fullScreen && !qEnvironmentVariableIsEmpty("ONDRIX_SCREENSHOT_DIR"))
            window->grabWindow().save(qEnvironmentVariable("ONDRIX_SCREENSHOT_DIR") + QStringLiteral("/journey-visualizer-window.png"));

        QVERIFY2(closeWindow(title), qPrintable(f.error()));
        if (fullScreen) {
            // The program goes on behind it: Escape closes the full-screen player.
            f.key(Qt::Key_Escape);
            QVERIFY2(f.waitForGone(QStringLiteral("desktopFullScreenPlayer")), qPrintable(f.error()));
        }
    }

    void legalLinksOpenTheirPages_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("windowTitle");
        QTest::addColumn<QString>("pagePath");
        QTest::addColumn<QString>("pageTitle");
        QTest::addColumn<int>("closeKey"); // 0: the window system's close button
        QTest::addColumn<int>("closeModifiers");
        QTest::newRow("terms, closed by Ctrl+W") << "Terms of use" << "Terms of use" << "/terms" << "Terms of Use"
                                                 << int(Qt::Key_W) << int(Qt::ControlModifier);
        QTest::newRow("privacy, closed by Escape") << "Privacy policy" << "Privacy policy" << "/privacy-policy"
                                                   << "Privacy Policy" << int(Qt::Key_Escape) << 0;
    }

    void legalLinksOpenTheirPages()
    {
        QFETCH(QString, link);
        QFETCH(QString, windowTitle);
        QFETCH(QString, pagePath);
        QFETCH(QString, pageTitle);
        QFETCH(int, closeKey);
        QFETCH(int, closeModifiers);
        if (!f.shown(QStringLiteral("legalLinksContent")))
            QVERIFY2(openLegalLinks(), qPrintable(f.error()));
        const int loads = f.platform().requestCount(pagePath);
        QVERIFY2(clickSettledText(link, f.shown(QStringLiteral("legalLinksContent"))), qPrintable(f.error()));
        QVERIFY2(waitForPageWindow(windowTitle, pageTitle), qPrintable(f.error()));
        QCOMPARE(f.platform().requestCount(pagePath), loads + 1);
        QCOMPARE(f.platform().lastRequest(pagePath).queryValue(QStringLiteral("mobile")), QStringLiteral("true"));
        QVERIFY2(closeWindow(windowTitle, closeKey, Qt::KeyboardModifiers(closeModifiers)), qPrintable(f.error()));
    }

    // The provider's identity check, opened with a fresh token from the
    // verification levels ("Redo" on the approved identity level).
    void identityCheckOpensTheProvidersPage()
    {
        if (!f.shown(QStringLiteral("settingsRow_kycPage")))
            QVERIFY2(openLegalLinks(), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("settingsRow_kycPage")), qPrintable(f.error()));
        QQuickItem *identity = f.waitForShown(QStringLiteral("kycLevel_identity"));
        QVERIFY2(identity, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("kycRedoTap"), identity), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("kycLevel3Screen")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return !f.shown(QStringLiteral("kycLevel3Loading")); }, QStringLiteral("the level read")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("kycConsentCheckbox")), qPrintable(f.error()));
        const int tokens = f.platform().requestCount(QStringLiteral("/api/v1/access-token"));
        QVERIFY2(f.clickShown(QStringLiteral("kycStartButton")), qPrintable(f.error()));

        const QString title = QStringLiteral("Identity Verification");
        QVERIFY2(waitForPageWindow(title, QStringLiteral("Identity check")), qPrintable(f.error()));
        QCOMPARE(f.platform().requestCount(QStringLiteral("/api/v1/access-token")), tokens + 1);
        const RecordedRequest page = f.platform().lastRequest(QStringLiteral("/kyc/desktop-app-sumsub-verification-page"));
        QVERIFY(!page.queryValue(QStringLiteral("access_token")).isEmpty());
        QVERIFY2(closeWindow(title), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyWebWindows)
#include "tst_journey_web_windows.moc"
