// The four shared action buttons: their sizes, glyphs and labels, what a tap
// does, and their views loading and drawing without a QML warning.

#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "common/services/secure_storage_service.h"
#include "common/utils/utils.h"
#include "ff/frame_scheduler.h"
#include "components/shared/bottom_action_button_item/bottom_action_button_item_model.h"
#include "components/shared/carousel_scroll_arrow_button/carousel_scroll_arrow_button_widget_state.h"
#include "components/shared/go_to_play_queue_button_item/go_to_play_queue_button_item_model.h"
#include "components/shared/grid_list_toggle_button_item/grid_list_toggle_button_item_model.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include <QQuickItem>
#include <QtTest>

using testsupport::centreOf;
using testsupport::child;

// Lets the device kind be a column of a test table: addColumn and QFETCH below carry it by its
// registered meta type.
Q_DECLARE_METATYPE(WindowMetrics::DeviceType)

namespace {

// Turns an icon font code point into the text a view would hold. The code points used here, such
// as 0xEDDF, lie below 0x10000 and give one QChar; a larger one would give a surrogate pair, which
// fromUcs4 also handles.
QString glyph(int codePoint)
{
    const char32_t cp = char32_t(codePoint);
    return QString::fromUcs4(&cp, 1);
}

} // namespace

// Runs models and views against one engine, one window and one router that all the tests share.
// init puts the shared state back to a known start, a test builds its view with show, and cleanup
// destroys that view and fails the test if QML reported anything. The haptic counter is not reset
// between tests, so tests compare it with a value read just before the tap.
class SharedActionButtonsTest : public QObject {
    Q_OBJECT

    // One engine for the whole run: the process-wide singletons serve one engine.
    std::unique_ptr<QmlHarness> m_qml;
    // The view of the running test. It is a QPointer so that it turns null once the item is
    // deleted: cleanup may then delete it after a test that built no view without touching the
    // item of an earlier test.
    QPointer<QQuickItem> m_root;
    // Made once in initTestCase and installed as the current router. The tests ask this pointer
    // where a tap has led, so it has to be the same router that the buttons find.
    AppRouter *m_router = nullptr;

    // Wraps the body in a plain Item, so properties declared in the body belong to the returned
    // root and the button under test is a child found by its objectName. Only the latest root is
    // remembered for cleanup, so call it once per test. Callers check the result for null before
    // they use it.
    QQuickItem *show(const QByteArray &body, const QSize &size = QSize(400, 200))
    {
        m_root = m_qml->createInWindow("import QtQuick\nimport Ondrix.Kit\nimport Ondrix.Common\nimport Ondrix.Components\nItem {\n" + body + "\n}\n", size);
        return m_root;
    }

private slots:
    void initTestCase()
    {
        m_qml = std::make_unique<QmlHarness>();
        m_router = createRouter(this);
        AppRouter::setCurrent(m_router);
    }

    void cleanupTestCase() { m_qml.reset(); }

    void init()
    {
        // Messages go first, so that what cleanup finds belongs to this test. The route and the
        // device kind are then set back because other tests leave them changed: the play queue
        // test ends on PlayQueueScreen, and the size test ends on whichever device its row names.
        m_qml->clearMessages();
        m_router->goNamed(QStringLiteral("HomeScreen"));
        WindowMetrics::instance().setDeviceType(WindowMetrics::DeviceType::Desktop);
    }

    void cleanup()
    {
        // The view is destroyed before the messages are read, so a warning raised while its
        // bindings are torn down counts too. Deleting null does nothing, which covers the tests
        // that only use a model.
        delete m_root.data();
        const QStringList messages = m_qml->messages();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void bottomButtonSizes_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<WindowMetrics::DeviceType>("device");
        QTest::addColumn<double>("boxWidth");
        QTest::addColumn<double>("boxHeight");
        QTest::addColumn<double>("labelSize");
        QTest::addColumn<double>("gap");
        using D = WindowMetrics::DeviceType;
        // In compact form the box and label sizes are the same on every device, yet the gap still
        // follows the device: 8 on a phone and 12 elsewhere.
        QTest::newRow("compact, phone") << true << D::Mobile << 65.0 << 30.0 << 11.0 << 8.0;
        QTest::newRow("compact, desktop") << true << D::Desktop << 65.0 << 30.0 << 11.0 << 12.0;
        QTest::newRow("compact, tablet") << true << D::Tablet << 65.0 << 30.0 << 11.0 << 12.0;
        QTest::newRow("phone") << false << D::Mobile << 80.0 << 35.0 << 13.0 << 8.0;
        QTest::newRow("desktop") << false << D::Desktop << 120.0 << 40.0 << 14.0 << 12.0;
        QTest::newRow("tablet") << false << D::Tablet << 120.0 << 40.0 << 14.0 << 12.0;
        // Before the device kind is known the button takes the desktop sizes, so that it has a
        // usable layout from the start.
        QTest::newRow("device not known yet") << false << D::Unset << 120.0 << 40.0 << 14.0 << 12.0;
    }
    void bottomButtonSizes()
    {
        QFETCH(bool, compact);
        QFETCH(WindowMetrics::DeviceType, device);
        QFETCH(double, boxWidth);
        QFETCH(double, boxHeight);
        QFETCH(double, labelSize);
        QFETCH(double, gap);
        // The values are given by position: box width, box height, label size, gap. All four are
        // doubles, so a swapped pair would still compile.
        const BottomActionButtonSizes expected{boxWidth, boxHeight, labelSize, gap};
        QCOMPARE(BottomActionButtonItemModel::sizesFor(compact, device), expected);

        // The view draws the sizes of the device kind in force when it is built.
        WindowMetrics::instance().setDeviceType(device);
        QQuickItem *root = show(QByteArrayLiteral("BottomActionButtonItemWidget { objectName: 'button'; label: 'Clear'; compact: ")
                                + (compact ? "true" : "false") + " }");
        QVERIFY2(root, qPrintable(m_qml->messages().join(u'\n')));
        QQuickItem *box = child(root, "bottomActionButtonBox");
        QQuickItem *label = child(root, "bottomActionButtonLabel");
        QCOMPARE(box->width(), boxWidth);
        QCOMPARE(box->height(), boxHeight);
        // The label starts below the box by exactly the gap. For the compact phone row that is 30
        // + 8 = 38.
        QCOMPARE(label->y(), boxHeight + gap);
        // A font's pixel size is an int while the table holds doubles, hence the cast.
        QCOMPARE(label->property("font").value<QFont>().pixelSize(), int(labelSize));
        QCOMPARE(label->property("text").toString(), QStringLiteral("Clear"));
    }

    void bottomButtonTapAsksForHapticsThenCalls()
    {
        // The handler stores the haptic count as it stands when onTap runs. A count already one
        // higher shows that the haptic request came before the call; a check after the click could
        // not tell the order. The start value of -1 cannot be mistaken for a real count.
        QQuickItem *root = show(R"(
    property int taps: 0
    property int impactsAtTap: -1
    BottomActionButtonItemWidget {
        objectName: "button"; label: "Save"
        icon: Component { Rectangle { objectName: "icon"; width: 12; height: 12 } }
        onTap: { taps++; impactsAtTap = HapticFeedback.lightImpactCount }
    })");
        QVERIFY(root);
        QQuickItem *button = child(root, "button");
        QQuickItem *icon = root->findChild<QQuickItem *>(QStringLiteral("icon"));
        QVERIFY(icon);
        // The icon is centred in the box.
        QQuickItem *box = child(root, "bottomActionButtonBox");
        // The icon is 12 by 12, so (6, 6) is its centre. Mapped into the desktop box of 120 by 40
        // it must land on (60, 20).
        QCOMPARE(icon->mapToItem(box, QPointF(6, 6)), QPointF(box->width() / 2, box->height() / 2));
        const int before = HapticFeedback::instance().lightImpactCount();
        // Taps anywhere on the column: the label too.
        QTest::mouseClick(m_qml->window(), Qt::LeftButton, {}, centreOf(child(root, "bottomActionButtonLabel")));
        QCOMPARE(root->property("taps").toInt(), 1);
        QCOMPARE(root->property("impactsAtTap").toInt(), before + 1);
        // init has set the desktop, so the button can be no narrower than its box of 120.
        QVERIFY(button->width() >= 120);
    }

    void gridListLook_data()
    {
        QTest::addColumn<bool>("isListView");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("codePoint");
        QTest::addColumn<double>("iconSize");
        QTest::addColumn<double>("padding");
        QTest::addColumn<double>("labelSize");
        // The label and glyph name the view that a tap would bring, not the one on show. A true
        // isListView therefore gives "Grid", and a false one gives "List".
        QTest::newRow("list shown: offers the grid") << true << false << "Grid" << 0xEDDF << 15.0 << 9.0 << 11.0;
        QTest::newRow("grid shown: offers the list") << false << false << "List" << 0xEEBA << 15.0 << 9.0 << 11.0;
        // The compact form changes only the measures: icon 13, padding 8 and label 10 in place of
        // 15, 9 and 11. Label and glyph stay as they are.
        QTest::newRow("compact list") << true << true << "Grid" << 0xEDDF << 13.0 << 8.0 << 10.0;
        QTest::newRow("compact grid") << false << true << "List" << 0xEEBA << 13.0 << 8.0 << 10.0;
    }
    void gridListLook()
    {
        QFETCH(bool, isListView);
        QFETCH(bool, compact);
        QFETCH(QString, label);
        QFETCH(int, codePoint);
        QFETCH(double, iconSize);
        QFETCH(double, padding);
        QFETCH(double, labelSize);
        // The look is computed by a static function from the two flags alone, so these rows need
        // no view.
        const GridListToggleLook look = GridListToggleButtonItemModel::lookFor(isListView, compact);
        QCOMPARE(look.label, label);
        QCOMPARE(look.iconCodePoint, codePoint);
        QCOMPARE(look.iconText, glyph(codePoint));
        QCOMPARE(look.iconFamily, QStringLiteral("remixicon"));
        QCOMPARE(look.iconSize, iconSize);
        QCOMPARE(look.boxPadding, padding);
        QCOMPARE(look.labelSize, labelSize);
    }

    // The screen owns the flag: the toggle reads "Grid", a tap flips the
    // screen's flag and the toggle then reads "List".
    void gridListToggleFollowsTheScreensFlag()
    {
        // The toggle only reads listView through its binding, and the handler is what changes it.
        // The handler stores the haptic count before it flips the flag, which shows that the
        // feedback came first here too.
        QQuickItem *root = show(R"(
    property bool listView: true
    property int impactsAtToggle: -1
    GridListToggleButtonItemWidget {
        objectName: "toggle"; isListView: listView; alignment: Qt.AlignRight; width: 80
        onToggle: { impactsAtToggle = HapticFeedback.lightImpactCount; listView = !listView }
    })");
        QVERIFY(root);
        QQuickItem *toggle = child(root, "toggle");
        QCOMPARE(toggle->property("label").toString(), QStringLiteral("Grid"));
        QQuickItem *box = child(root, "gridListToggleBox");
        // The box is the icon with its padding on both sides: 15 + 2 * 9 = 33.
        QCOMPARE(box->width(), 15.0 + 18.0);
        // Right alignment: box and label end at the toggle's end edge.
        QCOMPARE(box->x() + box->width(), 80.0);
        QQuickItem *label = child(root, "gridListToggleLabel");
        QCOMPARE(label->x() + label->width(), 80.0);

        const int before = HapticFeedback::instance().lightImpactCount();
        QTest::mouseClick(m_qml->window(), Qt::LeftButton, {}, centreOf(box));
        QCOMPARE(root->property("listView").toBool(), false);
        QCOMPARE(root->property("impactsAtToggle").toInt(), before + 1);
        // Nothing wrote to the toggle itself. Its label changed because the binding passed on the
        // screen's new flag.
        QCOMPARE(toggle->property("label").toString(), QStringLiteral("List"));
        QCOMPARE(child(root, "gridListToggleIcon")->property("text").toString(), glyph(0xEEBA));
        // With the view word the label runs on into "view", no space between.
        toggle->setProperty("viewWord", true);
        QCOMPARE(label->property("text").toString(), QStringLiteral("Listview"));
        // The flag is set from outside this time, with no tap, and the label must follow just the
        // same.
        root->setProperty("listView", true);
        QCOMPARE(label->property("text").toString(), QStringLiteral("Gridview"));
    }

    // What the listing screens do with the toggle: flip their flag, store it.
    void screensStoreTheChoice()
    {
        // waitFor runs the event loop until the store is done, so the starting value is known
        // before the view is built. The setter takes a bool, but the stored mode is read back as
        // the text "listView" or "gridView".
        QCoro::waitFor(Utils::setListingMode(true));
        QQuickItem *root = show(R"(
    property bool listView: true
    GridListToggleButtonItemWidget {
        objectName: "toggle"; isListView: listView
        onToggle: { listView = !listView; Utils.setListingMode(listView) }
    })");
        QVERIFY(root);
        QCOMPARE(QCoro::waitFor(Utils::getListingMode()), QStringLiteral("listView"));
        QTest::mouseClick(m_qml->window(), Qt::LeftButton, {}, centreOf(child(root, "gridListToggleBox")));
        QCOMPARE(child(root, "toggle")->property("label").toString(), QStringLiteral("List"));
        // The handler does not wait for its store to finish, so the value is polled until the new
        // mode appears.
        QTRY_COMPARE(QCoro::waitFor(Utils::getListingMode()), QStringLiteral("gridView"));
        // Empties the store, so that the mode chosen here does not carry over into a later test.
        QCoro::waitFor(SecureStorageService::clearAllData());
    }

    void playQueueButtonOpensTheQueueWithItsAppBar()
    {
        QQuickItem *root = show("GoToPlayQueueButtonItemWidget { objectName: 'button'; width: 150 }");
        QVERIFY(root);
        QQuickItem *label = child(root, "goToPlayQueueLabel");
        QCOMPARE(label->property("text").toString(), QStringLiteral("Go to play queue"));
        QQuickItem *box = child(root, "goToPlayQueueBox");
        // The box is 33 wide and sits at the end edge of the 150 wide button, so it starts at 117.
        // The click below aims at its centre.
        QCOMPARE(box->width(), 33.0);
        QCOMPARE(box->x() + box->width(), 150.0);

        const int before = HapticFeedback::instance().lightImpactCount();
        QTest::mouseClick(m_qml->window(), Qt::LeftButton, {}, centreOf(box));
        QCOMPARE(HapticFeedback::instance().lightImpactCount(), before + 1);
        const RoutePage *top = m_router->topPage();
        QVERIFY(top);
        QCOMPARE(top->routeName, QStringLiteral("PlayQueueScreen"));
        // Query parameters are text, so the flag travels as the string "true" and shows up that
        // way in the location below.
        QCOMPARE(top->queryParameters, (QueryParams{{QStringLiteral("showAppBar"), QStringLiteral("true")}}));
        QCOMPARE(m_router->currentLocation(), QStringLiteral("/PlayQueueScreen?showAppBar=true"));
        // Pushed over the shell: leaving it comes back to where the button was.
        QVERIFY(m_router->canPop());
    }

    void playQueueWithoutARouterGoesNowhere()
    {
        // With no current router the model has nowhere to push the page. It must answer false
        // rather than fail, and the shared router must stay on the home route that init chose.
        AppRouter::setCurrent(nullptr);
        GoToPlayQueueButtonItemModel model;
        QVERIFY(!model.openPlayQueue());
        // The current router is process-wide, so it is put back for the tests that follow.
        AppRouter::setCurrent(m_router);
        QCOMPARE(m_router->location(), QStringLiteral("/HomeScreen"));
    }

    void carouselArrowPassesThePressOnAfterTheFrame()
    {
        CarouselScrollArrowButtonWidgetState state;
        QSignalSpy pressed(&state, &CarouselScrollArrowButtonWidgetState::pressed);
        state.press();
        // press only queues the signal. Nothing may arrive inside the call itself; the flush
        // stands in for the end of the frame and delivers it once.
        QCOMPARE(pressed.count(), 0);
        FrameScheduler::flush();
        QCOMPARE(pressed.count(), 1);

        // Gone before the frame ends: nothing is called.
        auto *gone = new CarouselScrollArrowButtonWidgetState;
        QSignalSpy never(gone, &CarouselScrollArrowButtonWidgetState::pressed);
        gone->press();
        delete gone;
        FrameScheduler::flush();
    }

    void carouselArrowView()
    {
        QQuickItem *root = show(R"(
    property int presses: 0
    CarouselScrollArrowButtonWidgetWidget {
        objectName: "arrow"
        backgroundColor: "white"; backgroundOpacity: 0.5; iconColor: FFTheme.primaryBackground
        icon: "ri-arrow-right-s-line"
        onPressed: presses++
    })");
        QVERIFY(root);
        QQuickItem *arrow = child(root, "arrow");
        QCOMPARE(arrow->width(), 42.0);
        QCOMPARE(arrow->height(), 42.0);
        QQuickItem *box = child(root, "carouselArrowBox");
        const QColor background = box->property("color").value<QColor>();
        // rgb leaves the alpha out, so the colour is compared on its own and the opacity is
        // checked separately below.
        QCOMPARE(background.rgb(), QColor(Qt::white).rgb());
        // A colour stores its alpha in whole steps, so 0.5 may come back slightly off, and a small
        // tolerance is allowed.
        QVERIFY(qAbs(background.alphaF() - 0.5) < 0.01);
        QQuickItem *icon = child(root, "carouselArrowIcon");
        // The view is given an icon name and must turn it into the matching character of the icon
        // font.
        QCOMPARE(icon->property("text").toString(), glyph(0xEA6E));
        QCOMPARE(icon->property("font").value<QFont>().pixelSize(), 16);

        QTest::mouseClick(m_qml->window(), Qt::LeftButton, {}, centreOf(arrow));
        // The press reaches the handler only after the frame, so the count is polled instead of
        // read right after the click.
        QTRY_COMPARE(root->property("presses").toInt(), 1);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
ONDRIX_TEST_MAIN(SharedActionButtonsTest)
#include "tst_shared_action_buttons.moc"
