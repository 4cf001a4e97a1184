// A sheet over a turning spinner, as the sheet host draws it: one that fills
// the window with content that paints all of itself hides the spinner, which
// stops and lets the window rest, and turns again once the sheet closes; one
// that leaves the spinner in sight (shorter than the window, or content that
// lets the dimmed page through) keeps it turning.

#include "support/test_registry.h"
#include "common/utils/sheet_presenter.h"
#include "common/utils/ui_timing.h"
#include "ff/frame_scheduler.h"
#include "ff/window_metrics.h"
#include "support/frame_watch.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/test_views.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantAnimation>
#include <QtTest>

using testsupport::FrameWatch;
using testsupport::findItem;

namespace {

const char *kRoot = R"(
import QtQuick
import Ondrix.Kit
import Ondrix.Common

Item {
    property Component wholeContent: Component {
        Rectangle { color: "white"; FFPage.paintsWholePage: true }
    }
    property Component clearContent: Component { Item {} }
    FFSpinner { objectName: "spinner"; x: 20; y: 20 }
    SheetHost { objectName: "host"; anchors.fill: parent }
}
)";

} // namespace

class TestSheetCover : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        UiTiming::setScale(0.1);
        TestViews::setRootNavigatorShown(true);
    }

    void spinnerUnderASheet_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<double>("heightShare");
        QTest::addColumn<bool>("stops");
        QTest::newRow("a window-high sheet that paints all of itself") << "wholeContent" << 1.0 << true;
        QTest::newRow("a window-high sheet that lets the page through") << "clearContent" << 1.0 << false;
        QTest::newRow("a sheet of half the window") << "wholeContent" << 0.5 << false;
    }
    void spinnerUnderASheet()
    {
        QFETCH(QString, content);
        QFETCH(double, heightShare);
        QFETCH(bool, stops);
        // A narrow window: the sheet rises from the bottom, as wide as the window.
        const QSize size(600, 500);
        WindowMetrics::instance().setWindowSize(QSizeF(size));
        WindowMetrics::instance().setPageContainerHeight(size.height());
        FrameScheduler::flush();
        QmlHarness h;
        QQuickItem *root = h.createInWindow(kRoot, size);
        QVERIFY2(root, qPrintable(testsupport::joined(h.messages())));
        QQuickWindow *window = h.window();
        auto *component = root->property(content.toLatin1().constData()).value<QQmlComponent *>();
        QVERIFY(component);
        FrameWatch watch(window);
        QTRY_VERIFY(watch.frames >= 10);

        DropupRoute *sheet = SheetPresenter::instance().open(DropupWidget(component), heightShare * size.height());
        QVERIFY(sheet);
        QQuickItem *panel = nullptr;
        QTRY_VERIFY((panel = findItem(window->contentItem(), QStringLiteral("sheetPanel"))));
        // Risen all the way.
        QTRY_COMPARE(panel->y() + panel->height(), double(size.height()));
        if (stops) {
            QTRY_VERIFY(watch.ticksSinceFrame >= 30);
        } else {
            const int settled = watch.frames;
            QTRY_VERIFY(watch.frames >= settled + 10);
        }
        const int beforeClosing = watch.frames;

        SheetPresenter::instance().pop();
        QTRY_VERIFY(!findItem(window->contentItem(), QStringLiteral("sheetPanel")));
        // Turning in sight again: the window keeps drawing.
        const int closed = watch.frames;
        QTRY_VERIFY(watch.frames >= closed + 10);
        QVERIFY(watch.frames > beforeClosing);
        CHECK_NO_MESSAGES(h);
    }
};

ONDRIX_TEST_MAIN(TestSheetCover)

#include "tst_sheet_cover.moc"
