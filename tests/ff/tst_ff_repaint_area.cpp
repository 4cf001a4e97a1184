// A list whose rows all move is repainted by the software renderer as one
// rectangle, the list's, instead of the union of every row's old and new
// places; a frame in which the list did not move repaints only what changed.
// Read from the renderer's own account of each frame's repaint region.

#include "support/test_registry.h"
#include "ff/ff_repaint_area.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/painted_regions.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>
#include <QtTest>

using testsupport::child;
using testsupport::PaintedRegions;

namespace {

// Rows of uneven widths and heights, as a conversation's bubbles are, from
// the bottom up; a box beside the list that changes on its own.
const QByteArray kList = R"(
import QtQuick
import Ondrix.Kit
Item {
    id: root
    property alias list: list
    property alias area: area
    property alias beside: beside
    property int clicked: -1
    ListModel { id: rows }
    function insertRow() { rows.insert(0, { n: 100, tall: 30 }) }
    function growRow(row, tall) { rows.setProperty(row, "tall", tall) }
    function removeRow() { rows.remove(0) }
    Component.onCompleted: { for (let i = 0; i < 60; ++i) rows.append({ n: i, tall: 20 + (i % 3) * 7 }) }
    ListView {
        id: list
        objectName: "list"
        x: 10; y: 30; width: 300; height: 240
        clip: true
        spacing: 4
        verticalLayoutDirection: ListView.BottomToTop
        model: rows
        delegate: Item {
            required property int n
            required property int tall
            width: ListView.view.width
            height: tall
            Rectangle { x: n % 2 ? 8 : 180; width: 24; height: 24; radius: 12; color: "teal" }
            Rectangle { x: n % 2 ? 40 : 300 - 40 - width; width: 50 + (n * 37) % 120; height: parent.height; radius: 6; color: n % 2 ? "#ddd" : "#8ad" }
            Text { x: n % 2 ? 48 : 150; y: 2; text: "row " + n; font.pixelSize: 11 }
            MouseArea { anchors.fill: parent; onClicked: root.clicked = parent.n }
        }
    }
    FFRepaintArea { id: area; anchors.fill: list; flickable: list }
    Rectangle { id: beside; x: 330; y: 30; width: 40; height: 40; color: "red" }
}
)";

} // namespace

class TestFFRepaintArea : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each way the rows move on screen, one frame later: the renderer
    // repaints the list's rectangle, in one piece.
    void movedRowsRepaintTheListWhole_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("scrolled") << "scroll";
        QTest::newRow("a row added at the end the list shows") << "insert";
        QTest::newRow("a row shown grows") << "grow";
        QTest::newRow("a row shown removed") << "remove";
    }
    void movedRowsRepaintTheListWhole()
    {
        QFETCH(QString, change);
        QmlHarness h;
        QQuickItem *root = h.createInWindow(kList, QSize(400, 300));
        QVERIFY2(root, qPrintable(testsupport::joined(h.messages())));
        auto *list = qvariant_cast<QQuickItem *>(root->property("list"));
        auto *area = qvariant_cast<FFRepaintArea *>(root->property("area"));
        QVERIFY(list && area);
        QTRY_VERIFY(list->property("count").toInt() == 60);
        PaintedRegions regions;
        const int framesBefore = regions.count();
        const int markedBefore = area->markedFrames();

        if (change == QLatin1String("scroll")) {
            list->setProperty("contentY", list->property("contentY").toDouble() - 37);
        } else if (change == QLatin1String("insert")) {
            QMetaObject::invokeMethod(root, "insertRow");
        } else if (change == QLatin1String("grow")) {
            QMetaObject::invokeMethod(root, "growRow", Q_ARG(QVariant, 1), Q_ARG(QVariant, 45));
        } else {
            QMetaObject::invokeMethod(root, "removeRow");
        }
        QTRY_VERIFY(regions.count() > framesBefore);
        // The list in window coordinates: one rectangle, nothing else.
        const QRect listRect = list->mapRectToScene(QRectF(0, 0, list->width(), list->height())).toAlignedRect();
        const QString expected = PaintedRegions::printedRectangle(listRect);
        QTRY_COMPARE(regions.lastPrinted(), expected);
        QCOMPARE_GT(area->markedFrames(), markedBefore);
        CHECK_NO_MESSAGES(h);
    }

    // What changes beside a still list is repainted alone: the list is not
    // marked and not drawn again.
    void stillListIsNotRepainted()
    {
        QmlHarness h;
        QQuickItem *root = h.createInWindow(kList, QSize(400, 300));
        QVERIFY2(root, qPrintable(testsupport::joined(h.messages())));
        auto *list = qvariant_cast<QQuickItem *>(root->property("list"));
        auto *area = qvariant_cast<FFRepaintArea *>(root->property("area"));
        auto *beside = qvariant_cast<QQuickItem *>(root->property("beside"));
        QVERIFY(list && area && beside);
        QTRY_VERIFY(list->property("count").toInt() == 60);
        PaintedRegions regions;
        const int framesBefore = regions.count();
        const int marked = area->markedFrames();
        beside->setProperty("color", QColor(Qt::blue));
        QTRY_VERIFY(regions.count() > framesBefore);
        QTRY_VERIFY(!regions.lastPrinted().isEmpty());
        QCOMPARE(regions.lastPrinted(), QStringLiteral("QRegion(330,30 40x40)"));
        QCOMPARE(area->markedFrames(), marked);
        CHECK_NO_MESSAGES(h);
    }

    // Laid over the list, the area takes no input: a click reaches the row
    // under it and the wheel scrolls the list.
    void inputPassesThrough()
    {
        QmlHarness h;
        QQuickItem *root = h.createInWindow(kList, QSize(400, 300));
        QVERIFY2(root, qPrintable(testsupport::joined(h.messages())));
        auto *list = qvariant_cast<QQuickItem *>(root->property("list"));
        QTRY_VERIFY(list->property("count").toInt() == 60);
        QQuickItem *row = nullptr;
        QTRY_VERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0)) && row);
        const QPoint at = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
        QTest::mouseClick(h.window(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(root->property("clicked").toInt(), 0);
        const double before = list->property("contentY").toDouble();
        for (int notch = 1; notch <= 3; ++notch) {
            QWheelEvent wheel(at, h.window()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
            // Notches come apart in time, as a window system stamps them.
            wheel.setTimestamp(ulong(1000 + 100 * notch));
            QGuiApplication::sendEvent(h.window(), &wheel);
        }
        QTRY_VERIFY(list->property("contentY").toDouble() < before - 1);
        CHECK_NO_MESSAGES(h);
    }

    // The same moves drawn with the area and without it give the same
    // picture: the area paints nothing and hides nothing under it.
    void drawsWhatTheListDrawsWithoutIt()
    {
        auto drawAfterMoves = [](bool withArea) {
            QmlHarness h;
            QQuickItem *root = h.createInWindow(kList, QSize(400, 300));
            if (!root)
                return QImage();
            auto *list = qvariant_cast<QQuickItem *>(root->property("list"));
            qvariant_cast<QQuickItem *>(root->property("area"))->setVisible(withArea);
            if (!QTest::qWaitFor([&] { return list->property("count").toInt() == 60; }, testsupport::kWaitTimeoutMs))
                return QImage();
            h.window()->grabWindow();
            QMetaObject::invokeMethod(root, "insertRow");
            QMetaObject::invokeMethod(list, "forceLayout");
            h.window()->grabWindow();
            list->setProperty("contentY", list->property("contentY").toDouble() - 50);
            QMetaObject::invokeMethod(root, "growRow", Q_ARG(QVariant, 3), Q_ARG(QVariant, 45));
            QMetaObject::invokeMethod(list, "forceLayout");
            const QImage image = h.window()->grabWindow().convertToFormat(QImage::Format_ARGB32);
            return h.messages().isEmpty() ? image : QImage();
        };
        const QImage with = drawAfterMoves(true);
        const QImage without = drawAfterMoves(false);
        QVERIFY(!with.isNull() && !without.isNull());
        QCOMPARE(with, without);
    }
};

ONDRIX_TEST_MAIN(TestFFRepaintArea)

#include "tst_ff_repaint_area.moc"
