/*
 * Drives a LiquidPullToRefresh item in a 300 by 600 window with simulated mouse input and checks
 * the mode of its state object, the offset of the pulled content and the number of refresh
 * signals. Each test builds its QML with wrapper(), and load() then fills the root and state
 * pointers that the other helpers read. Gestures run as press, moveBy and release, in that order,
 * and share the last pointer position. A test also fails if its harness has collected any message
 * by the time it ends.
 */
#include "support/test_registry.h"
#include "common/utils/liquid_pull_to_refresh/liquid_pull_to_refresh.h"
#include "common/utils/ui_timing.h"
#include "support/qml_harness.h"
#include "support/value_log.h"

#include <QQuickItem>
#include <QtTest>

using State = LiquidPullToRefreshState;
using Mode = State::Mode;

namespace {

// The list goes in last as a child of the root, after extra, which holds property lines for the
// root. A test that passes its own onRefresh body must raise refreshes itself, or the count stays
// at 0.
QByteArray wrapper(const QByteArray &list, const QByteArray &extra = {},
                   const QByteArray &onRefresh = "refreshes++")
{
    return "import QtQuick\nimport Ondrix.Common\nLiquidPullToRefresh {\n    id: pull\n    property int refreshes: 0\n"
           "    onRefresh: { " + onRefresh + " }\n" + extra + "\n" + list + "\n}\n";
}

// 60 rows of 40 make 2400 pixels, four times the window height, so this list can scroll.
const QByteArray kLongList = R"(
    ListView {
        objectName: "list"
        anchors.fill: parent
        model: 60
        delegate: Rectangle { width: ListView.view.width; height: 40; color: index % 2 ? "#333" : "#555" }
    })";

// Two rows take 80 of the 600 pixels, so this list has nothing to scroll.
const QByteArray kShortList = R"(
    ListView {
        objectName: "list"
        anchors.fill: parent
        model: 2
        delegate: Rectangle { width: ListView.view.width; height: 40; color: "#555" }
    })";

} // namespace

class LiquidPullToRefreshViewTest : public QObject {
    Q_OBJECT

    QmlHarness *m_qml = nullptr;
    QQuickItem *m_root = nullptr;
    State *m_state = nullptr;
    QPoint m_pointer;

    // Must succeed before the other helpers run, as they use m_root and m_state without a check.
    // It returns false both when no item was created and when the item has no refreshState.
    bool load(const QByteArray &qml)
    {
        m_root = m_qml->createInWindow(qml, QSize(300, 600));
        if (!m_root)
            return false;
        m_state = m_root->property("refreshState").value<State *>();
        return m_state != nullptr;
    }
    // Looks the view up by objectName, so each QML snippet has to call its scrolling view "list".
    QQuickItem *list() const { return m_root->findChild<QQuickItem *>(QStringLiteral("list")); }
    QQuickItem *contentHolder() const { return list()->parentItem(); }
    int refreshes() const { return m_root->property("refreshes").toInt(); }

    void press(QPoint at)
    {
        m_pointer = at;
        QTest::mousePress(m_qml->window(), Qt::LeftButton, {}, at);
    }
    // Moves the pointer in small steps, as a hand does.
    void moveBy(QPoint delta)
    {
        // One step per 5 pixels of the longer axis: a move of 140 gives 28 steps. A move under 5
        // pixels gives none, so no event is sent although m_pointer still advances.
        const int steps = qMax(std::abs(delta.x()), std::abs(delta.y())) / 5;
        const QPoint from = m_pointer;
        // Each point is worked out from the start, so rounding does not add up and the last step
        // lands exactly on from + delta.
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(m_qml->window(), from + delta * i / steps);
        m_pointer = from + delta;
    }
    void release() { QTest::mouseRelease(m_qml->window(), Qt::LeftButton, {}, m_pointer); }

private slots:
    void initTestCase() { UiTiming::setScale(0.05); }
    void cleanupTestCase() { UiTiming::setScale(1.0); }
    void init() { m_qml = new QmlHarness; }
    void cleanup()
    {
        // The messages are copied before the harness goes. The check comes last because a failing
        // QVERIFY2 returns at once and would skip the delete.
        const QStringList messages = m_qml->messages();
        delete m_qml;
        m_qml = nullptr;
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void loadsWithItsDefaults()
    {
        QVERIFY2(load(wrapper(kLongList)), qPrintable(m_qml->messages().join(u'\n')));
        QCOMPARE(m_state->height(), 100.0);
        QCOMPARE(m_state->springDurationMs(), 300);
        QCOMPARE(m_state->borderWidth(), 2.0);
        QCOMPARE(m_state->mode(), Mode::None);
        QCOMPARE(m_state->areaWidth(), 300.0);
        QCOMPARE(contentHolder()->y(), 0.0);
        // The wrapped list is made always scrollable and keeps its content at the edge.
        QCOMPARE(list()->property("boundsMovement").toInt(), 0 /* StopAtBounds */);
    }

    void shortPullSlidesBackWithoutRefresh()
    {
        QVERIFY(load(wrapper(kLongList, "refreshHeight: 70")));
        press({150, 100});
        // 140 is less than a third of the list height, 200, so the pull stays in Drag and does not
        // arm.
        moveBy({0, 140});
        QCOMPARE(m_state->mode(), Mode::Drag);
        QVERIFY(contentHolder()->y() > 0);
        // The pull moves the holder around the list, while the list's own content stays at its
        // top.
        QCOMPARE(list()->property("contentY").toDouble(), 0.0);
        release();
        QTRY_COMPARE(m_state->mode(), Mode::None);
        QCOMPARE(contentHolder()->y(), 0.0);
        QCOMPARE(refreshes(), 0);
        QTRY_COMPARE(list()->property("verticalOvershoot").toDouble(), 0.0);
    }

    void pullPastAThirdRefreshesUntilFinished()
    {
        QVERIFY(load(wrapper(kLongList, "refreshHeight: 70")));
        press({150, 50});
        // 150 is still short of the 200 that make a third; the next 80 bring the travel to 230.
        moveBy({0, 150});
        QCOMPARE(m_state->mode(), Mode::Drag);
        // A pointer travel of about a third of the 600 high list arms it.
        moveBy({0, 80});
        QCOMPARE(m_state->mode(), Mode::Armed);
        release();
        QTRY_COMPARE(refreshes(), 1);
        QCOMPARE(m_state->mode(), Mode::Refresh);
        // While refreshing, the content rests at the refreshHeight set above.
        QCOMPARE(contentHolder()->y(), 70.0);
        QCOMPARE(m_state->ringOpacity(), 1.0);
        // It stays there until the caller finishes, the ring turning meanwhile.
        QSignalSpy modeChanges(m_state, &State::modeChanged);
        const double turned = m_state->progressing();
        QTRY_VERIFY(m_state->progressing() != turned);
        QCOMPARE(modeChanges.count(), 0);
        // The ring is drawn in white around the middle of the refresh area.
        const QImage frame = m_qml->window()->grabWindow();
        // The grabbed image is in device pixels while the state reports logical ones. An image 600
        // wide gives 2.0, so logical x 150 is read at pixel 300.
        const double dpr = frame.width() / 300.0;
        int white = 0;
        const double top = m_state->indicatorTop();
        const double side = m_state->indicatorSide();
        for (int y = int(top); y <= int(top + side); ++y) {
            for (int x = int(150 - side / 2); x <= int(150 + side / 2); ++x) {
                const QColor c = frame.pixelColor(int(x * dpr), int(y * dpr));
                // Adds 1 for a pixel with all three channels above 200. The grey rows, #333 and
                // #555, stay far below that.
                white += c.red() > 200 && c.green() > 200 && c.blue() > 200;
            }
        }
        QVERIFY2(white > 20, qPrintable(QString::number(white)));

        QMetaObject::invokeMethod(m_root, "finishRefresh");
        QTRY_COMPARE(m_state->mode(), Mode::None);
        QCOMPARE(contentHolder()->y(), 0.0);
        QCOMPARE(refreshes(), 1);

        // The list scrolls as before.
        // Released past the edge, the list does not fling on beyond it.
        QCOMPARE(list()->property("verticalOvershoot").toDouble(), 0.0);
        QVERIFY(!list()->property("flicking").toBool());
        press({150, 400});
        moveBy({0, -200});
        release();
        // The bound is well under the 200 dragged, since a Flickable takes up some travel before
        // it starts to move.
        QVERIFY(list()->property("contentY").toDouble() > 100);
        QTRY_COMPARE(m_state->mode(), Mode::None);
        QCOMPARE(refreshes(), 1);
    }

    void handlerMayFinishAtOnce()
    {
        QVERIFY(load(wrapper(kShortList, {}, "refreshes++; finishRefresh()")));
        press({150, 20});
        moveBy({0, 260});
        QCOMPARE(m_state->mode(), Mode::Armed);
        // Attached only after arming, so the log holds just the changes that follow the release.
        ValueLog<Mode> modes(m_state, &State::modeChanged, &State::mode);
        release();
        QTRY_VERIFY(modes.contains(Mode::Done));
        QTRY_COMPARE(m_state->mode(), Mode::None);
        // None is the only mode after Done: finishing inside the handler must not lead back to
        // Refresh.
        QCOMPARE(modes.after(Mode::Done), QList<Mode>{Mode::None});
        QCOMPARE(refreshes(), 1);
    }

    void scrollingTheContentUpCancels()
    {
        QVERIFY(load(wrapper(kLongList)));
        press({150, 300});
        moveBy({0, 100});
        QCOMPARE(m_state->mode(), Mode::Drag);
        // The way back is longer than the pull: the first 100 undo it and the rest scrolls the
        // list.
        moveBy({0, -250});
        QTRY_COMPARE(m_state->mode(), Mode::None);
        QVERIFY(list()->property("contentY").toDouble() > 0);
        release();
        QCOMPARE(refreshes(), 0);
    }

    void listAwayFromItsTopDoesNotPull()
    {
        QVERIFY(load(wrapper(kLongList)));
        // Ten rows down. The drag of 250 below would arm a list at its top, but here it cannot
        // even bring the content back to 0.
        list()->setProperty("contentY", 400);
        press({150, 100});
        moveBy({0, 250});
        QCOMPARE(m_state->mode(), Mode::None);
        release();
        QCOMPARE(refreshes(), 0);
    }

    void horizontalListNeverPulls()
    {
        QVERIFY(load(wrapper(R"(
    ListView {
        objectName: "list"
        anchors.fill: parent
        orientation: ListView.Horizontal
        model: 30
        delegate: Rectangle { width: 80; height: ListView.view.height; color: index % 2 ? "#333" : "#555" }
    })")));
        press({150, 100});
        moveBy({-200, 0});
        // Still the same press: after the sideways drag, 250 downwards would be enough to arm a
        // vertical list.
        moveBy({0, 250});
        QCOMPARE(m_state->mode(), Mode::None);
        release();
        QCOMPARE(m_state->mode(), Mode::None);
        QCOMPARE(refreshes(), 0);
    }

    void gridInsideTheContent_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::newRow("named") << QByteArray("flickable: grid");
        // With no flickable set, the component has to find the grid inside the plain Item by
        // itself.
        QTest::newRow("found") << QByteArray();
    }

    void gridInsideTheContent()
    {
        QFETCH(QByteArray, extra);
        QVERIFY(load(wrapper(R"(
    Item {
        anchors.fill: parent
        GridView {
            id: grid
            objectName: "list"
            anchors.fill: parent
            cellWidth: 100; cellHeight: 100
            model: 4
            delegate: Rectangle { width: 90; height: 90; color: "#555" }
        }
    })", extra)));
        press({150, 50});
        moveBy({0, 260});
        QCOMPARE(m_state->mode(), Mode::Armed);
        release();
        QTRY_COMPARE(refreshes(), 1);
        QMetaObject::invokeMethod(m_root, "finishRefresh");
        QTRY_COMPARE(m_state->mode(), Mode::None);
    }
};

ONDRIX_TEST_MAIN(LiquidPullToRefreshViewTest)
#include "tst_liquid_pull_to_refresh_view.moc"
