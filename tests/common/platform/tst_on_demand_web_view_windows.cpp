// The host's web-view windows service where the web view module cannot be
// found (this program neither links it nor names its folder): no window
// opens, the service says web views are unavailable, the failure is told
// once and not tried again, and nothing of the web engine is loaded.

#include "support/test_registry.h"
#include "common/platform/on_demand_web_view_windows.h"
#include "common/platform/web_view_module.h"
#include "support/mapped_libraries.h"

#include <QtTest>
#include "support/recorded_warnings.h"

namespace {

} // namespace

class OnDemandWebViewWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(WebViewModule::importPath().isEmpty());
        testsupport::recordWarnings();
    }

    void cleanupTestCase()
    {
        testsupport::stopRecordingWarnings();
    }

    void withoutTheModuleNothingOpens()
    {
        OnDemandWebViewWindows windows;
        QVERIFY(!windows.isWebviewAvailable());
        QVERIFY(!windows.open(QUrl(QStringLiteral("https://ondrix.com/legal")), WebViewWindowConfiguration{}));
        QVERIFY(!windows.isWebviewAvailable());
        QVERIFY(!windows.loadedService());
        QCOMPARE(testsupport::recordedWarnings().filter(QStringLiteral("The web view module could not be loaded")).size(), 1);
        QVERIFY(testsupport::mappedLibrariesNamed(QStringLiteral("libQt6WebEngine")).isEmpty());
        QVERIFY(WebViewModule::runtimeVersion().isEmpty());
    }
};

ONDRIX_TEST_MAIN(OnDemandWebViewWindowsTest)
#include "tst_on_demand_web_view_windows.moc"
