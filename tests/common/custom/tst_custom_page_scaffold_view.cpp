// The page frame as screens use it, in an offscreen window: it lays out the
// app bar over the body on the application's background, holds the page
// context while it is on screen, and routes taps nothing inside takes.

#include "ff/nav/ff_page.h"
#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "common/notifiers/music_play_state.h"
#include "common/custom/custom_page_scaffold.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/navigation.h"
#include "support/qml_harness.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using testsupport::joined;

namespace {

QString currentPage() { return Navigation::instance().currentPage(); }

// The key the frame's bookkeeping reports as the page on screen.
QString keyOf(QQuickItem *frame)
{
    auto *state = frame->findChild<CustomPageScaffoldState *>(QString(), Qt::FindDirectChildrenOnly);
    return state ? state->navigationKey() : QStringLiteral("<no frame state>");
}

QByteArray page(const QByteArray &extra = {})
{
    return R"(
import QtQuick
import Ondrix.Common
import Ondrix.Components

Item {
    id: host
    property int taps: 0
    property int innerTaps: 0
    property int swipes: 0
    property alias scaffold: frame
    property alias inner: innerButton

    CustomPageScaffold {
        id: frame
        objectName: "frame"
        anchors.fill: parent
        pageName: "WalletScreen"
        pageKey: "wallet"
        backSwipeActionCallback: () => host.swipes++
        forwardSwipeActionCallback: () => host.swipes++
        onTap: host.taps++
        appBar: SubtitleAppBarWidget { title: "Wallet"; subTitle: "PLIM and HBAR" }

        Rectangle {
            objectName: "bodyContent"
            anchors.fill: parent
            color: "transparent"
            MouseArea {
                id: innerButton
                objectName: "innerButton"
                x: 300; y: 300; width: 100; height: 50
                onClicked: host.innerTaps++
            }
        }
    }
)" + extra + "\n}\n";
}

} // namespace

class TestCustomPageScaffoldView : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;

    void setWindow(int width, int height = 720)
    {
        WindowMetrics::instance().setWindowSize(QSizeF(width, height));
        FrameScheduler::flush();
    }

    QQuickItem *make(const QByteArray &qml, int width)
    {
        setWindow(width);
        QQuickItem *root = m_h->createInWindow(qml, QSize(width, 720));
        return root;
    }

    QQuickItem *frameOf(QQuickItem *root) { return root->property("scaffold").value<QQuickItem *>(); }

    void tapAt(QPointF at) { QTest::mouseClick(m_h->window(), Qt::LeftButton, {}, at.toPoint()); }

private Q_SLOTS:
    void initTestCase()
    {
        m_h = std::make_unique<QmlHarness>();
    }
    void init()
    {
        m_h->clearMessages();
        Navigation::instance().setCurrentPage(QStringLiteral("other"));
    }
    void cleanup()
    {
        for (QQuickItem *child : m_h->window() ? m_h->window()->contentItem()->childItems() : QList<QQuickItem *>())
            delete child;
        QCoreApplication::processEvents();
        FrameScheduler::flush();
        CHECK_NO_MESSAGES(*m_h);
    }
    void cleanupTestCase() { m_h.reset(); }

    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("appBarHeight");
        QTest::newRow("large") << 1280 << 86.0;
        QTest::newRow("narrow") << 800 << 66.0;
    }

    void layout()
    {
        QFETCH(int, width);
        QFETCH(double, appBarHeight);
        QQuickItem *root = make(page(), width);
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QQuickItem *frame = frameOf(root);
        auto *bar = frame->findChild<QQuickItem *>(QStringLiteral("appBarArea"));
        auto *body = frame->findChild<QQuickItem *>(QStringLiteral("pageBody"));
        QCOMPARE(bar->height(), appBarHeight);
        QCOMPARE(body->y(), appBarHeight);
        QCOMPARE(body->height(), 720 - appBarHeight);
        QCOMPARE(body->width(), double(width));
        QCOMPARE(frame->findChild<QQuickItem *>(QStringLiteral("pageBackground"))->property("color").value<QColor>().rgba(),
                 QRgb(0xFF111111));
    }

    // A page scaffold paints all of itself; a body that covers the page
    // replaces the background instead of being drawn over it.
    void backgroundUnlessTheBodyCoversThePage()
    {
        QQuickItem *root = make(page(), 1280);
        QQuickItem *frame = frameOf(root);
        auto *background = frame->findChild<QQuickItem *>(QStringLiteral("pageBackground"));
        QVERIFY(FFPage::traitsOf(frame)->paintsWholePage());
        QVERIFY(background->isVisible());
        QVERIFY(frame->setProperty("bodyCoversPage", true));
        QVERIFY(!background->isVisible());
        QVERIFY(FFPage::traitsOf(frame)->paintsWholePage());
    }

    // On screen, the frame holds the page context; the frame is the element.
    void holdsPageContextWhileShown()
    {
        QQuickItem *root = make(page(), 1280);
        QQuickItem *frame = frameOf(root);
        QTRY_COMPARE(currentPage(), keyOf(frame));
    }

    void onScreenFraction_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("claims");
        QTest::newRow("partly off the window") << 1270.0 << true << true;
        QTest::newRow("wholly off the window") << 1280.0 << true << false;
        QTest::newRow("hidden") << 0.0 << false << false;
    }

    void onScreenFraction()
    {
        QFETCH(double, x);
        QFETCH(bool, visible);
        QFETCH(bool, claims);
        QQuickItem *root = make(page(), 1280);
        QQuickItem *frame = frameOf(root);
        QQmlProperty::write(frame, QStringLiteral("anchors.fill"), QVariant::fromValue<QQuickItem *>(nullptr));
        frame->setSize(QSizeF(1280, 720));
        frame->setX(x);
        frame->setVisible(visible);
        Navigation::instance().setCurrentPage(QStringLiteral("other"));
        // What the next frame measures, and the work after it.
        auto *detector = frame->findChild<QQuickItem *>(QStringLiteral("pageVisibilityDetector"));
        QVERIFY(QMetaObject::invokeMethod(detector, "update"));
        FrameScheduler::flush();
        FrameScheduler::flush();
        QCOMPARE(currentPage() == keyOf(frame), claims);
    }

    // A page opened over another takes the context; when it goes, the page
    // below claims it again as soon as it is shown again.
    void pageOverPage()
    {
        QQuickItem *root = make(page(R"(
    CustomPageScaffold {
        id: above
        objectName: "above"
        anchors.fill: parent
        pageName: "SwapTokensScreen"
        onTap: {}
    }
    property alias above: above)"), 1280);
        QQuickItem *below = frameOf(root);
        QQuickItem *above = root->property("above").value<QQuickItem *>();
        QTRY_VERIFY(currentPage() == keyOf(above) || currentPage() == keyOf(below));
        below->setVisible(false);
        QTRY_COMPARE(currentPage(), keyOf(above));

        const QString aboveKey = keyOf(above);
        delete above;
        QTRY_VERIFY(currentPage().isEmpty());
        QVERIFY(!aboveKey.isEmpty());
        below->setVisible(true);
        QTRY_COMPARE(currentPage(), keyOf(below));
    }

    // Taps nothing inside takes reach the page's handler; the app bar's
    // subtitle, the body's own controls and horizontal drags do not.
    void taps()
    {
        QQuickItem *root = make(page(), 1280);
        QVERIFY(QTest::qWaitForWindowExposed(m_h->window()));
        tapAt(QPointF(700, 500));
        QCOMPARE(root->property("taps").toInt(), 1);

        auto *inner = root->property("inner").value<QQuickItem *>();
        tapAt(inner->mapToScene(QPointF(50, 25)));
        QCOMPARE(root->property("innerTaps").toInt(), 1);
        QCOMPARE(root->property("taps").toInt(), 1);

        // Empty room in the app bar is the page's too.
        tapAt(QPointF(900, 40));
        QCOMPARE(root->property("taps").toInt(), 2);
        auto *subtitle = frameOf(root)->findChild<QQuickItem *>(QStringLiteral("appBarSubtitle"));
        tapAt(subtitle->mapToScene(QPointF(5, subtitle->height() / 2)));
        QCOMPARE(root->property("taps").toInt(), 2);

        QTest::mousePress(m_h->window(), Qt::LeftButton, {}, QPoint(200, 500));
        for (int x = 220; x <= 800; x += 40)
            QTest::mouseMove(m_h->window(), QPoint(x, 505), 5);
        QTest::mouseRelease(m_h->window(), Qt::LeftButton, {}, QPoint(800, 505));
        QCOMPARE(root->property("taps").toInt(), 2);
        QCOMPARE(root->property("swipes").toInt(), 0);
    }

    // A page that asks hides the floating player after its first frame and
    // brings it back when it goes.
    void floatingPlayerFollowsPage()
    {
        MusicPlayState &player = MusicPlayState::instance();
        player.setMobileMobileBottomPlayerDismissedFromView(false, false);
        QQuickItem *root = make(page(R"(
    Component.onCompleted: frame.dismissBottomPlayer = true)"), 800);
        QTRY_VERIFY(player.mobileBottomPlayerDismissedFromView());
        QVERIFY(player.mobileBottomPlayerDismissedDuringNavigation());
        delete root;
        QTRY_VERIFY(!player.mobileBottomPlayerDismissedFromView());
    }

    void pinnedHeader_data()
    {
        QTest::addColumn<double>("shrink");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("fullTop");
        QTest::newRow("open") << 0.0 << 200.0 << 0.0;
        QTest::newRow("half") << 80.0 << 120.0 << -80.0;
        QTest::newRow("down to the bar") << 140.0 << 60.0 << -140.0;
        QTest::newRow("further") << 300.0 << 60.0 << -300.0;
    }

    // The full header slides up under the pinned bar, which stays at the top.
    void pinnedHeader()
    {
        QFETCH(double, shrink);
        QFETCH(double, height);
        QFETCH(double, fullTop);
        QQuickItem *root = make(R"(
import QtQuick
import Ondrix.Common
import Ondrix.Components
Item {
    property alias header: header
    MySliverPinnedPersistentHeaderDelegate {
        id: header
        width: 400
        height: implicitHeight
        pinnedBar: Component { Rectangle { implicitHeight: 60; color: "black" } }
        fullHeader: Component { Rectangle { implicitHeight: 200; color: "red" } }
    }
})", 1280);
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        auto *header = root->property("header").value<QQuickItem *>();
        header->setProperty("shrinkOffset", shrink);
        QCOMPARE(header->property("minExtent").toDouble(), 60.0);
        QCOMPARE(header->property("maxExtent").toDouble(), 200.0);
        QCOMPARE(header->height(), height);
        auto *full = header->findChild<QQuickItem *>(QStringLiteral("fullHeader"));
        auto *pinned = header->findChild<QQuickItem *>(QStringLiteral("pinnedBar"));
        QCOMPARE(full->y(), fullTop);
        QCOMPARE(full->y() + full->height(), height);
        QCOMPARE(pinned->y(), 0.0);
        QCOMPARE(pinned->height(), 60.0);
    }

    void pinnedHeaderHeadsAList_data()
    {
        QTest::addColumn<double>("scroll");
        QTest::addColumn<double>("extent");
        QTest::newRow("at the top") << 0.0 << 200.0;
        QTest::newRow("part way") << 80.0 << 120.0;
        QTest::newRow("down to the bar") << 140.0 << 60.0;
        QTest::newRow("rows under the bar") << 700.0 << 60.0;
    }

    // As a list's header the pinned header takes its full extent in the
    // list's content and keeps its layers at the top of the list, across the
    // list's margins: the full header goes up by the distance scrolled, the
    // bar stays and takes the clicks over the rows under it, and a wheel
    // turn over the header scrolls the list.
    void pinnedHeaderHeadsAList()
    {
        QFETCH(double, scroll);
        QFETCH(double, extent);
        QQuickItem *root = make(R"(
import QtQuick
import Ondrix.Common
Item {
    property alias list: list
    property int barClicks: 0
    property int rowClicks: 0
    ListView {
        id: list
        y: 50
        width: 400
        height: 400
        leftMargin: 20
        rightMargin: 20
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: 40
        header: PinnedHeaderSliver {
            view: list
            pinnedBar: Component {
                Rectangle {
                    objectName: "bar"
                    implicitHeight: 60
                    color: "black"
                    MouseArea { anchors.fill: parent; onClicked: barClicks++ }
                }
            }
            fullHeader: Component { Rectangle { objectName: "full"; implicitHeight: 200; color: "red" } }
        }
        delegate: Rectangle {
            required property int index
            width: 360
            height: 50
            color: index % 2 ? "grey" : "white"
            MouseArea { anchors.fill: parent; onClicked: rowClicks++ }
        }
    }
})", 400);
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        auto *list = root->property("list").value<QQuickItem *>();
        auto *header = list->findChild<QQuickItem *>(QStringLiteral("pinnedHeader"));
        QVERIFY(header);
        const double top = list->property("contentY").toDouble();
        const double originY = list->property("originY").toDouble();
        // The content holds the header's full extent before the first row.
        QCOMPARE(top, originY);
        QCOMPARE(list->property("headerItem").value<QQuickItem *>()->height(), 200.0);
        list->setProperty("contentY", top + scroll);
        QTRY_COMPARE(header->height(), extent);
        QQuickItem *bar = header->findChild<QQuickItem *>(QStringLiteral("bar"));
        QQuickItem *full = header->findChild<QQuickItem *>(QStringLiteral("full"));
        QVERIFY(bar && full);
        QCOMPARE(bar->mapToScene(QPointF()), QPointF(0, 50));
        QCOMPARE(bar->width(), 400.0);
        QCOMPARE(full->mapToScene(QPointF()), QPointF(0, 50 - scroll));
        QCOMPARE(header->property("shrinkOffset").toDouble(), scroll);

        tapAt(bar->mapToScene(QPointF(200, 30)));
        QTRY_COMPARE(root->property("barClicks").toInt(), 1);
        QCOMPARE(root->property("rowClicks").toInt(), 0);
        // Below the header: a row.
        tapAt(QPointF(200, 50 + extent + 25));
        QTRY_COMPARE(root->property("rowClicks").toInt(), 1);

        const QPointF over = bar->mapToScene(QPointF(200, 30));
        QWheelEvent wheel(over, m_h->window()->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Stamped as the window system stamps a mouse's notches: the view
        // times the wheel to scroll.
        static ulong stamp = 100000;
        stamp += 1000;
        wheel.setTimestamp(stamp);
        QCoreApplication::sendEvent(m_h->window(), &wheel);
        QTRY_VERIFY(list->property("contentY").toDouble() > top + scroll);
        QVERIFY2(m_h->messages().isEmpty(), qPrintable(joined(m_h->messages())));
        delete root;
    }
};

ONDRIX_TEST_MAIN(TestCustomPageScaffoldView)
#include "tst_custom_page_scaffold_view.moc"
