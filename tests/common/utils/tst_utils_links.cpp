// Link launching: mail and telephone links to the system's handler, web
// addresses to a new web-view window, everything else refused; every failure
// shown as "Could not launch" while the asking screen exists.

#include "support/test_registry.h"
#include "support/test_views.h"
#include "support/fake_native_plugins.h"
#include "ff/window_metrics.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "ff/frame_scheduler.h"
#include "common/utils/toast_presenter.h"
#include "common/utils/utils.h"

#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Stands in for the window plugin with two separate points of failure: no web views at all, or a
// window that can't be made. The two flags choose between them for each case.
class RecordingWebViewWindows : public DesktopWebViewWindowPlugin {
    Q_OBJECT
public:
    using DesktopWebViewWindowPlugin::DesktopWebViewWindowPlugin;
    bool available = true;
    bool opens = true;
    QList<std::pair<QUrl, WebViewWindowConfiguration>> opened;
    bool isWebviewAvailable() const override { return available; }
    bool open(const QUrl &url, const WebViewWindowConfiguration &configuration) override
    {
        // Recorded before the answer is given, so a window that then fails to open is in the list
        // as well.
        opened.append({url, configuration});
        return opens;
    }
};

} // namespace

// Both plugins are replaced by fakes that record what reaches them, so no mail program or window
// is started. Each test launches an address, then compares what was recorded, the returned bool
// and the toast. init() puts the fakes back to succeeding before every case.
class TestUtilsLinks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_launcher = new FakeUrlLauncherPlugin;
        m_windows = new RecordingWebViewWindows;
        m_registry.registerPlugin(QString::fromLatin1(NativePluginNames::kUrlLauncher), m_launcher);
        m_registry.registerPlugin(QString::fromLatin1(NativePluginNames::kDesktopWebViewWindow), m_windows);
        // The registry is made current after both fakes are in it, so a lookup can't find it half
        // filled.
        PluginRegistry::setInstance(&m_registry);
        // Toasts need a root navigator.
        TestViews::setRootNavigatorShown(true);
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        FrameScheduler::flush();
    }

    // Runs before every test function and every data row. Dismissing the toast matters as much as
    // clearing the lists: an error toast lasts 5000 ms, so one from a refused link would still be
    // visible in the next row, where routing() may expect none.
    void init()
    {
        m_launcher->launched.clear();
        m_launcher->answer = true;
        m_windows->opened.clear();
        m_windows->available = true;
        m_windows->opens = true;
        ToastPresenter::instance().dismiss();
        FrameScheduler::flush();
    }

    void routing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isEmail");
        QTest::addColumn<bool>("isPhone");
        QTest::addColumn<QString>("system");  // handed to the system's handler
        QTest::addColumn<QString>("window");  // opened in a web-view window
        // The blanks are percent-encoded and the leading plus is kept.
        QTest::newRow("phone") << "+1 555 0100" << false << true << "tel:+1%20555%200100" << "";
        QTest::newRow("told e-mail") << "fan@ondrix.io" << true << false << "mailto:fan@ondrix.io?subject=&body=" << "";
        // A plain address becomes its mailto form, which only a mail program can open.
        QTest::newRow("plain e-mail") << "fan@ondrix.io" << false << false << "mailto:fan@ondrix.io?subject=&body=" << "";
        // Already a mailto link, so it is passed on as it is, without the empty subject and body
        // added to plain addresses.
        QTest::newRow("mailto link") << "mailto:help@ondrix.io" << false << false << "mailto:help@ondrix.io" << "";
        QTest::newRow("web address") << "https://ondrix.io/terms" << false << false << "" << "https://ondrix.io/terms";
        // This row and the next have schemes that are neither passed to the system nor opened in a
        // window, so both are refused with a toast.
        QTest::newRow("file link") << "file:///etc/passwd" << false << false << "" << "";
        QTest::newRow("script link") << "javascript:alert(1)" << false << false << "" << "";
        // A missing scheme isn't filled in with https; the address is refused.
        QTest::newRow("no scheme") << "ondrix.io/terms" << false << false << "" << "";
    }
    void routing()
    {
        QFETCH(QString, address);
        QFETCH(bool, isEmail);
        QFETCH(bool, isPhone);
        QFETCH(QString, system);
        QFETCH(QString, window);
        QObject screen;
        const bool launched = QCoro::waitFor(
            Utils::launchUrlOnExternalApplication(&screen, address, {isEmail, isPhone, std::nullopt}));
        // A launch counts as successful exactly when the row names a destination. The size checks
        // below also make sure that an address doesn't reach both.
        QCOMPARE(launched, !system.isEmpty() || !window.isEmpty());
        QCOMPARE(m_launcher->launched.size(), system.isEmpty() ? 0 : 1);
        // Compared in fully encoded form, because QUrl's default text form would show %20 as a
        // blank.
        if (!system.isEmpty())
            QCOMPARE(m_launcher->launched.first().toString(QUrl::FullyEncoded), system);
        QCOMPARE(m_windows->opened.size(), window.isEmpty() ? 0 : 1);
        if (!window.isEmpty())
            QCOMPARE(m_windows->opened.first().first, QUrl(window));
        FrameScheduler::flush();
        QCOMPARE(ToastPresenter::instance().isVisible(), !launched);
        if (!launched) {
            QCOMPARE(ToastPresenter::instance().title(), QStringLiteral("Error"));
            // Names the address as the caller gave it, not a form derived from it.
            QCOMPARE(ToastPresenter::instance().message(), QStringLiteral("Could not launch ") + address);
            QCOMPARE(ToastPresenter::instance().durationMs(), 5000);
        }
    }

    void windowConfiguration()
    {
        // A null screen doesn't stop a launch; it matters only when there is a failure to show.
        QVERIFY(QCoro::waitFor(Utils::launchUrlOnExternalApplication(nullptr, QStringLiteral("https://ondrix.io/a"))));
        QCOMPARE(m_windows->opened.size(), 1);
        const WebViewWindowConfiguration c = m_windows->opened.first().second;
        QCOMPARE(c.size, QSize(720, 1280));
        QCOMPARE(c.position, QPoint(0, 0));
        // Size and position are filled in although this flag is off, so both are checked apart
        // from it.
        QVERIFY(!c.usePositionAndSize);
        QVERIFY(!c.openMaximized);
        QCOMPARE(c.title, QStringLiteral("https://ondrix.io/a")); // no title: the address
        QCOMPARE(c.titleBarHeight, 40);
        QCOMPARE(c.titleBarTopPadding, 0);
        QCOMPARE(c.userDataFolder, QCoro::waitFor(Utils::getDesktopWebViewWindowUserDataPath()));

        QVERIFY(QCoro::waitFor(Utils::launchUrlOnDesktopWebviewWindow(nullptr, QStringLiteral("https://ondrix.io/b"),
                                                                      QStringLiteral("Terms"))));
        // Takes the last entry because the window from the first launch is still in the list:
        // init() doesn't run within a test.
        QCOMPARE(m_windows->opened.last().second.title, QStringLiteral("Terms"));
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isPhone");
        QTest::addColumn<bool>("launcherAnswer");
        QTest::addColumn<bool>("webViews");
        QTest::addColumn<bool>("windowOpens");
        // Each row breaks one step and leaves the others working: the system's handler answers
        // false, web views are unavailable, or the window fails to open.
        QTest::newRow("no handler for the link") << "555" << true << false << true << true;
        QTest::newRow("no web views") << "https://ondrix.io" << false << true << false << true;
        QTest::newRow("window not made") << "https://ondrix.io" << false << true << true << false;
    }
    void failuresAreReported()
    {
        QFETCH(QString, address);
        QFETCH(bool, isPhone);
        QFETCH(bool, launcherAnswer);
        QFETCH(bool, webViews);
        QFETCH(bool, windowOpens);
        m_launcher->answer = launcherAnswer;
        m_windows->available = webViews;
        m_windows->opens = windowOpens;
        QObject screen;
        QVERIFY(!QCoro::waitFor(Utils::launchUrlOnExternalApplication(&screen, address, {false, isPhone, {}})));
        FrameScheduler::flush();
        QVERIFY(ToastPresenter::instance().isVisible());
        QVERIFY(ToastPresenter::instance().message().startsWith(QStringLiteral("Could not launch ")));
    }

    void noToastForAScreenThatIsGone()
    {
        // Makes the launch fail, so that the missing toast is due to the null screen and not to a
        // success.
        m_windows->available = false;
        QVERIFY(!QCoro::waitFor(Utils::launchUrlOnDesktopWebviewWindow(nullptr, QStringLiteral("https://ondrix.io"))));
        FrameScheduler::flush();
        QVERIFY(!ToastPresenter::instance().isVisible());

        // Without any window service the link is still refused, not lost silently.
        PluginRegistry empty;
        // The empty registry is a local object, so the shared one has to be put back before this
        // function returns; later tests need its fakes as well.
        PluginRegistry::setInstance(&empty);
        QObject screen;
        QVERIFY(!QCoro::waitFor(Utils::launchUrlOnExternalApplication(&screen, QStringLiteral("https://ondrix.io"))));
        // The telephone route depends on a plugin too, and without one it also has to answer
        // false.
        QVERIFY(!QCoro::waitFor(Utils::launchUrlOnExternalApplication(&screen, QStringLiteral("1"), {false, true, {}})));
        PluginRegistry::setInstance(&m_registry);
        FrameScheduler::flush();
        // The failure with a null screen showed nothing, so this toast comes from the launches
        // made with an existing screen.
        QVERIFY(ToastPresenter::instance().isVisible());
    }

    // Calls the same helpers from QML, where the options arrive as a plain object and the task as
    // a promise whose then() stores the result.
    void fromViews()
    {
        QQmlEngine engine;
        // Lets the engine find the Ondrix.Common module among the compiled-in resources.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // Plain literals: moc reads "//" inside a raw string as a comment.
        component.setData("import QtQuick\n"
                          "import Ondrix.Common\n"
                          "Item {\n"
                          "    id: root\n"
                          "    property var launched\n"
                          "    property bool svg: Utils.isImagePathSVG(' A.SVG ')\n"
                          "    property string videoId: Utils.extractYouTubeVideoId('https://youtu.be/dQw4w9WgXcQ')\n"
                          "    property string noVideoId: Utils.extractYouTubeVideoId('https://ondrix.io')\n"
                          "    Component.onCompleted: Utils.launchUrlOnExternalApplication(root, '555 0100',\n"
                          "        { isPhoneNumber: true }).then(result => root.launched = result)\n"
                          "}\n",
                          QUrl());
        // Component.onCompleted runs within create(), so the launch has already begun when the
        // object is returned.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        // ' A.SVG ' counts as SVG, so neither the surrounding blanks nor the capitals matter.
        QCOMPARE(root->property("svg").toBool(), true);
        QCOMPARE(root->property("videoId").toString(), QStringLiteral("dQw4w9WgXcQ"));
        // An address without a video gives an empty text; QCOMPARE treats null and empty strings
        // as equal.
        QCOMPARE(root->property("noVideoId").toString(), QString());
        // The property stays undefined until the promise is resolved, which may take further turns
        // of the event loop.
        QTRY_COMPARE(root->property("launched"), QVariant(true));
        QCOMPARE(m_launcher->launched.size(), 1);
        QCOMPARE(m_launcher->launched.first().toString(QUrl::FullyEncoded), QStringLiteral("tel:555%200100"));
    }

private:
    // Has to last for the whole run, because setInstance() is given its address. The two pointers
    // below are kept so that tests can set the fakes' answers and read their records.
    PluginRegistry m_registry;
    FakeUrlLauncherPlugin *m_launcher = nullptr;
    RecordingWebViewWindows *m_windows = nullptr;
};

ONDRIX_TEST_MAIN(TestUtilsLinks)
#include "tst_utils_links.moc"
