/*
 * Checks the decisions of the web view as plain functions, without an engine or a window: which
 * addresses share an origin, who gets permissions, where a navigation goes, which first address is
 * accepted and which load errors count. Most tests are tables, with a data function giving the
 * rows and its partner making the call. The platform's origin comes from an environment variable,
 * so a test that changes it has to put it back. The last test adds a registry with a fake launcher
 * and follows links through to it.
 */
#include "support/test_registry.h"
#include "support/fake_native_plugins.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "pages/webview/web_view_policy.h"

#include <QtTest>

using namespace WebViewPolicy;
// Qt Test stores table values in QVariant, so both enums must be known to the meta-type system
// before a column uses them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(WebViewPolicy::NavigationAction)
Q_DECLARE_METATYPE(WebViewPolicy::ErrorDomain)

class WebViewPolicyTest : public QObject {
    Q_OBJECT

private slots:
    // Set explicitly, so a value from the surrounding environment cannot change the results.
    void initTestCase() { qputenv("ONDRIX_PLATFORM_ORIGIN", "https://ondrix.example"); }

    // An origin is scheme, host and port. The rows either change something outside these three, or
    // write one of them differently, or really change one.
    void sameOrigin_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("path and query do not matter") << "https://ondrix.example/a?b=c" << "https://ondrix.example" << true;
        // 443 is the port https uses when none is given, so both addresses mean the same one. The
        // row with port 80 does the same for http.
        QTest::newRow("default port written out") << "https://ondrix.example:443/" << "https://ondrix.example" << true;
        QTest::newRow("host case") << "https://ONDRIX.example/x" << "https://ondrix.example" << true;
        QTest::newRow("http default port") << "http://127.0.0.1:80/" << "http://127.0.0.1" << true;
        QTest::newRow("other port") << "https://ondrix.example:8443/" << "https://ondrix.example" << false;
        QTest::newRow("loopback port differs") << "http://127.0.0.1:8124/" << "http://127.0.0.1:8123" << false;
        QTest::newRow("other scheme") << "http://ondrix.example/" << "https://ondrix.example" << false;
        QTest::newRow("sub-domain") << "https://evil.ondrix.example/" << "https://ondrix.example" << false;
        QTest::newRow("look-alike suffix") << "https://ondrix.example.evil.test/" << "https://ondrix.example" << false;
        // What stands before the @ is a user name, so the host of this address is evil.test.
        QTest::newRow("user info does not make it the platform")
            << "https://ondrix.example@evil.test/" << "https://ondrix.example" << false;
        // Without a host there is no origin to share, so even two identical addresses do not
        // match.
        QTest::newRow("no host") << "file:///etc/passwd" << "file:///etc/passwd" << false;
        QTest::newRow("empty") << "" << "https://ondrix.example" << false;
    }
    void sameOrigin()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(isSameOrigin(QUrl(a), QUrl(b)), same);
        // The answer must not depend on which side comes first, so each row is checked both ways.
        QCOMPARE(isSameOrigin(QUrl(b), QUrl(a)), same);
    }

    void permissions_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<bool>("granted");
        QTest::newRow("platform page") << "https://ondrix.example/" << true;
        QTest::newRow("platform page, deep path") << "https://ondrix.example/visualizer?x=1" << true;
        // Host and path are right, but the scheme is part of the origin, so the page gets nothing.
        QTest::newRow("plain http form of the platform") << "http://ondrix.example/" << false;
        QTest::newRow("other port") << "https://ondrix.example:4443/" << false;
        QTest::newRow("other site") << "https://example.com/" << false;
        QTest::newRow("sub-domain") << "https://cdn.ondrix.example/" << false;
        // Parsed as an address, this is a relative path without scheme or host, which cannot match
        // the platform.
        QTest::newRow("opaque origin") << "null" << false;
        QTest::newRow("data page") << "data:text/html,hi" << false;
    }
    void permissions()
    {
        QFETCH(QString, origin);
        QFETCH(bool, granted);
        QCOMPARE(grantsPermission(QUrl(origin)), granted);
    }

    // Changes the variable in the middle of the run, which works only because the origin is read
    // again after a change and not kept from the first call.
    void permissionsFollowTheOriginOverride()
    {
        qputenv("ONDRIX_PLATFORM_ORIGIN", "http://127.0.0.1:8123");
        QVERIFY(grantsPermission(QUrl(QStringLiteral("http://127.0.0.1:8123/"))));
        // Both names usually lead to the same machine, but hosts are compared as text and not by
        // what they resolve to.
        QVERIFY(!grantsPermission(QUrl(QStringLiteral("http://localhost:8123/"))));
        QVERIFY(!grantsPermission(QUrl(QStringLiteral("https://ondrix.example/"))));
        // Restores the value from initTestCase for the tests that run after this one.
        qputenv("ONDRIX_PLATFORM_ORIGIN", "https://ondrix.example");
    }

    // systemCanOpen says whether some program handles the scheme. Many refused rows set it to true
    // on purpose: a handler alone is not enough to let an address out.
    void navigation_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("systemCanOpen");
        QTest::addColumn<NavigationAction>("action");
        using A = NavigationAction;
        QTest::newRow("https") << "https://example.com/page" << true << false << A::Allow;
        QTest::newRow("http") << "http://example.com/" << true << false << A::Allow;
        QTest::newRow("https in a frame") << "https://example.com/embed" << false << false << A::Allow;
        // QUrl turns the scheme into lower case while parsing, so this is the plain https case
        // again.
        QTest::newRow("upper-case scheme") << "HTTPS://example.com/" << true << false << A::Allow;
        QTest::newRow("mailto with a handler") << "mailto:a@b.c" << true << true << A::LaunchExternally;
        QTest::newRow("tel with a handler") << "tel:+123" << true << true << A::LaunchExternally;
        QTest::newRow("mailto without a handler") << "mailto:a@b.c" << true << false << A::Refuse;
        // The same link with a handler is launched from the main frame. Embedded content cannot
        // start programs.
        QTest::newRow("mailto from a frame") << "mailto:a@b.c" << false << true << A::Refuse;
        QTest::newRow("file") << "file:///etc/passwd" << true << true << A::Refuse;
        QTest::newRow("file in a frame") << "file:///etc/passwd" << false << true << A::Refuse;
        QTest::newRow("file upper case") << "FILE:///etc/passwd" << true << true << A::Refuse;
        QTest::newRow("javascript") << "javascript:alert(1)" << true << true << A::Refuse;
        QTest::newRow("chrome page") << "chrome://settings" << true << true << A::Refuse;
        // On top, a data document would replace the page, so it is refused; the next row allows
        // the same address inside a frame. about:blank is split in the same way.
        QTest::newRow("data document on top") << "data:text/html,<b>x</b>" << true << true << A::Refuse;
        QTest::newRow("data document in a frame") << "data:text/html,<b>x</b>" << false << false << A::Allow;
        QTest::newRow("blank frame") << "about:blank" << false << false << A::Allow;
        QTest::newRow("blank on top") << "about:blank" << true << true << A::Refuse;
        QTest::newRow("resource of the program") << "qrc:/Ondrix/Main/Main.qml" << true << true << A::Refuse;
        // The scheme is allowed but the host is empty, so the scheme alone does not decide.
        QTest::newRow("web address without a host") << "https:///path" << true << true << A::Refuse;
    }
    void navigation()
    {
        QFETCH(QString, url);
        QFETCH(bool, mainFrame);
        QFETCH(bool, systemCanOpen);
        QFETCH(NavigationAction, action);
        QCOMPARE(navigationAction(QUrl(url), mainFrame, systemCanOpen), action);
    }

    // The first address is judged more strictly than a link: mailto can be launched from a page
    // but cannot be what the view opens with.
    void initialAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("platform page") << "https://ondrix.example/terms" << true;
        // Accepted although the platform's origin is another one here, so this check does not ask
        // for the platform's own pages.
        QTest::newRow("loopback") << "http://127.0.0.1:8123/page" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("relative") << "/terms" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("mailto") << "mailto:a@b.c" << false;
    }
    void initialAddress()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QCOMPARE(acceptsInitialUrl(QUrl(url)), accepted);
    }

    // A load error counts when no page could be shown. The engine's own failures have negative
    // codes, while HTTP statuses are positive and mean that the server did answer.
    void loadErrors_data()
    {
        QTest::addColumn<ErrorDomain>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("counts");
        using D = ErrorDomain;
        QTest::newRow("connection refused") << D::Connection << -102 << true;
        QTest::newRow("name not resolved") << D::Dns << -105 << true;
        QTest::newRow("bad certificate") << D::Certificate << -202 << true;
        QTest::newRow("empty reply") << D::Http << -324 << true;
        QTest::newRow("unsafe port") << D::Http << -312 << true;
        QTest::newRow("internal failure") << D::Internal << -2 << true;
        // Shares its domain with the internal failure above, which counts. The code makes the
        // difference: an aborted navigation is not a broken page.
        QTest::newRow("aborted navigation") << D::Internal << kAbortedErrorCode << false;
        QTest::newRow("server answered 404") << D::HttpStatusCode << 404 << false;
        QTest::newRow("server answered 500") << D::HttpStatusCode << 500 << false;
        // The domain alone does not decide either: in Http, -324 counts as a failure but 404 does
        // not.
        QTest::newRow("status in the protocol domain") << D::Http << 404 << false;
        QTest::newRow("no error") << D::None << 0 << false;
    }
    void loadErrors()
    {
        QFETCH(ErrorDomain, domain);
        QFETCH(int, code);
        QFETCH(bool, counts);
        QCOMPARE(countsAsPageError(domain, code), counts);
    }

    // The navigation decision with the registered launcher: system links go
    // to it once and are not followed; everything else never reaches it.
    void followNavigationHandsSystemLinksToTheLauncher()
    {
        // Lives on the stack, so the instance pointer must be cleared before this function ends.
        PluginRegistry registry;
        PluginRegistry::setInstance(&registry);
        auto *launcher = new FakeUrlLauncherPlugin;
        launcher->handledSchemes = {QStringLiteral("mailto"), QStringLiteral("tel")};
        registry.registerPlugin(QString::fromLatin1(NativePluginNames::kUrlLauncher), launcher);

        // Starts as true so that the first call has to write false. If it left the flag alone for
        // an ordinary page, the next check would fail.
        bool handed = true;
        QVERIFY(followNavigation(QUrl(QStringLiteral("https://example.com/")), true, false, &handed));
        QVERIFY(!handed);
        QVERIFY(!followNavigation(QUrl(QStringLiteral("mailto:a@b.c")), true, false, &handed));
        QVERIFY(handed);
        // Not followed, just like the mail link, so only the flag tells a refused address from one
        // that was handed over.
        QVERIFY(!followNavigation(QUrl(QStringLiteral("file:///etc/passwd")), true, false, &handed));
        QVERIFY(!handed);
        // No handler is registered for this scheme, so it is refused and the launcher gets
        // nothing.
        QVERIFY(!followNavigation(QUrl(QStringLiteral("spotify:track:1")), true, false, &handed));
        QVERIFY(!handed);
        // Of the four addresses above, one reached the launcher, and it did so once.
        QCOMPARE(launcher->launched, QList<QUrl>{QUrl(QStringLiteral("mailto:a@b.c"))});

        // Without a launcher nothing leaves the view.
        PluginRegistry::setInstance(nullptr);
        // With the launcher above, tel would have been handed over. Without one it is refused, and
        // the missing plugin does no harm.
        QVERIFY(!followNavigation(QUrl(QStringLiteral("tel:+1")), true, false, &handed));
        QVERIFY(!handed);
    }
};

// Nothing here draws or needs a window, so the test runs without a GUI application.
ONDRIX_TEST_GUILESS_MAIN(WebViewPolicyTest)
#include "tst_web_view_policy.moc"
