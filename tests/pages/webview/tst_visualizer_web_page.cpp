// The visualizer screen with the real web engine: the screen loads its web
// view by name from the web view module, opens the visualizer page of the
// platform, and drives it through the page's global functions, whose boolean
// answers come back through the view (the page here records each call and
// reports the song address it was given to the platform).
#include "support/test_registry.h"
#include "common/notifiers/music_play_state.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "host/plugins/host_plugins.h"
#include "pages/visualizer_screen/mobile_visualizer_screen_model.h"
#include "pages/visualizer_screen/visualizer_pages.h"
#include "support/fake_platform.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/web_test_pages.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

// Each function adds its call to window.calls and shows the whole list as the page title, which
// the test can read from outside. Two calls without arguments give the title "paused() pause()".
// The address function also sends what it was given to /seen, encoded so that it survives as one
// query value. All answer true except the shuffle function, whose 'yes' is truthy but not a
// boolean.
const QByteArray kVisualizerPageScript =
    "<script>\n"
    "window.calls = [];\n"
    "function record(name, args) { window.calls.push(name + '(' + Array.from(args).map(a => JSON.stringify(a)).join(',') + ')'); document.title = window.calls.join(' '); }\n"
    "window.mobileAppVisualizerSetSongUrl = function (url) { record('url', arguments);\n"
    "  fetch('/seen?url=' + encodeURIComponent(url)); return true; };\n"
    "window.mobileAppVisualizerSetSongIsPlaying = function () { record('playing', arguments); return true; };\n"
    "window.mobileAppVisualizerSetSongIsPaused = function () { record('paused', arguments); return true; };\n"
    "window.mobileAppVisualizerPause = function () { record('pause', arguments); return true; };\n"
    "window.mobileAppVisualizerPlay = function () { record('play', arguments); return true; };\n"
    "window.mobileAppVisualizerGoToNextPreset = function () { record('next', arguments); return true; };\n"
    "window.mobileAppVisualizerToggleShuffle = function () { record('shuffle', arguments); return 'yes'; };\n"
    "</script>";

} // namespace

// A single test runs here, so the registry and the replies are set up once for the whole run
// instead of around each test.
class VisualizerWebPageTest : public QObject {
    Q_OBJECT

    FakePlatform *m_fake = nullptr;
    std::unique_ptr<PluginRegistry> m_registry;
    std::unique_ptr<QmlHarness> m_qml;

private slots:
    // The origin must be known and in the environment, the replies scripted and the plugin
    // registered before the engine is made, since the screen starts loading as soon as it is
    // created.
    void initTestCase()
    {
        m_fake = new FakePlatform(this);
        QVERIFY(m_fake->start());
        qputenv("ONDRIX_PLATFORM_ORIGIN", m_fake->origin().toUtf8());
        m_fake->on("GET", "/player/mobile-app-viz",
                   ScriptedReply::text(htmlPage("Visualizer", kVisualizerPageScript), 200, "text/html"));
        m_fake->on("GET", "/seen", ScriptedReply::text("ok", 200, "text/plain"));
        m_registry = std::make_unique<PluginRegistry>();
        PluginRegistry::setInstance(m_registry.get());
        m_registry->registerPlugin(QString::fromLatin1(NativePluginNames::kInAppWebView), new HostInAppWebViewPlugin);
        VisualizerPages::install();
        m_qml = std::make_unique<QmlHarness>();
    }

    // The engine goes first, while the plugins it may still use are registered. The instance
    // pointer is then cleared before the registry is destroyed.
    void cleanupTestCase()
    {
        m_qml.reset();
        PluginRegistry::setInstance(nullptr);
        m_registry.reset();
    }

    void theScreenDrivesThePlatformsPage()
    {
        MusicPlayState &state = MusicPlayState::instance();
        // The space, the ampersand and the double quotes would spoil an address pasted raw into a
        // script or a query. An unencoded & alone would cut the value seen by /seen after sig=a.
        const QString songUrl = m_fake->origin() + QStringLiteral("/media/song 1.mp3?sig=a&b=\"c\"");
        // The song and the paused state are set before the screen exists, so it has to pick them
        // up by itself without any change signal.
        state.setCurrentSong(QJsonObject{{"id", 1}, {"title", "Song"}, {"artistName", "Artist"}, {"path", songUrl}});
        state.setIsPlaying(false);

        QQuickItem *root = m_qml->createInWindow("import QtQuick\nimport Ondrix.Pages.VisualizerScreen\nMobileVisualizerScreenWidget {}",
                                                 QSize(420, 800));
        QVERIFY2(root, qPrintable(joined(m_qml->messages())));
        auto *model = qvariant_cast<MobileVisualizerScreenModel *>(root->property("model"));
        QVERIFY(model);
        QTRY_VERIFY_WITH_TIMEOUT(findItem(root, QStringLiteral("ffWebViewPage")), 20000);
        // The model calls the page's functions, which exist only once the page's script has run.
        QTRY_VERIFY_WITH_TIMEOUT(model->isPageLoaded(), 20000);
        QCOMPARE(m_fake->requestCount(QStringLiteral("/player/mobile-app-viz")), 1);

        // The page took the address as one text, and said so with true.
        QTRY_VERIFY_WITH_TIMEOUT(model->isSongUrlSet(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_fake->requestCount(QStringLiteral("/seen")), 1, 20000);
        // Compares the address after its way through the model, the script call, the page's fetch
        // and the server; it must come back unchanged to the last quote.
        QCOMPARE(m_fake->lastRequest(QStringLiteral("/seen")).queryValue(QStringLiteral("url")), songUrl);
        // Paused music pauses the page's animation once.
        QTRY_VERIFY_WITH_TIMEOUT(model->isVisualizerPaused(), 20000);
        QQuickItem *page = findItem(root, QStringLiteral("ffWebViewPage"));
        // The two calls must stand next to each other in this order: the page first learns that
        // the song is paused, then its animation is stopped.
        QTRY_VERIFY_WITH_TIMEOUT(page->property("title").toString().contains(QLatin1String("paused() pause()")), 20000);

        model->loadNextVisualizerPreset();
        // There is a previous preset only after a step forward that the page answered with true.
        QTRY_VERIFY_WITH_TIMEOUT(model->canLoadPreviousPreset(), 20000);
        // Only the boolean true counts.
        model->shuffleVisualizer();
        // Seeing the call in the title first rules out that shuffle is off merely because the page
        // was never asked.
        QTRY_VERIFY_WITH_TIMEOUT(page->property("title").toString().contains(QLatin1String("shuffle()")), 20000);
        QVERIFY(!model->isVisualizerShuffleOn());

        // Deleted before the messages are read, so warnings from taking down the screen count as
        // well.
        delete root;
        QStringList messages = m_qml->messages();
        messages.removeIf(isWebEngineNoise);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }
};

// Sharing of OpenGL contexts and the web engine have to be set up before the application is
// constructed; later calls would come too late.
static int run_visualizer_web_page(int argc, char **argv)
{
    // Keeps settings and cached files of the run out of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    VisualizerWebPageTest test;
    return QTest::qExec(&test, argc, argv);
}
ONDRIX_TEST_CUSTOM_MAIN(run_visualizer_web_page)
#include "tst_visualizer_web_page.moc"
