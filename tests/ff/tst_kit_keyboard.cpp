// Keyboard use of the kit's controls in a window: Tab and Shift+Tab go
// through the controls in reading order (hidden and skipped ones left out),
// the focused one shows its ring only while the keyboard leads, Enter and
// Space press it, an open focus trap keeps Tab inside it, a field taking the
// focus below the fold scrolls into view, and Escape reaches the open target
// shown on top; a field pushed down by content laid out as it takes the focus
// stays in view; a drop-down opens, moves its mark, chooses and closes by keys;
// the date and time pickers move, pick and dismiss by keys.

#include "support/test_registry.h"
#include "ff/ff_keyboard.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using testsupport::centreOf;

namespace {

const QByteArray kControls = R"(
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
Column {
    property var log: []
    function note(what) { log = log.concat([what]) }
    FFButtonWidget { objectName: "firstButton"; width: 120; height: 40; text: "One"
                     action: function() { parent.note("button") } }
    TextField { objectName: "field"; width: 120; FFFocusRing {} }
    Item {
        width: 40; height: 40
        FFTapArea { objectName: "tap"; anchors.fill: parent; onActivated: parent.parent.note("tap") }
    }
    Item {
        width: 40; height: 40
        FFTapArea { objectName: "hiddenTap"; visible: false; anchors.fill: parent }
    }
    Item {
        width: 40; height: 40
        FFTapArea { objectName: "skippedTap"; focusable: false; anchors.fill: parent }
    }
    Item {
        width: 40; height: 40
        FFTapArea { objectName: "disabledTap"; enabled: false; anchors.fill: parent }
    }
    FFButtonWidget { objectName: "lastButton"; width: 120; height: 40; text: "Two"; showLoadingIndicator: false
                     action: function() { parent.note("last") } }
}
)";

// The item that takes the keys of a control: a button's tap area, a field itself.
QQuickItem *focusTarget(QQuickItem *root, const QString &name)
{
    QQuickItem *control = testsupport::findItem(root, name);
    if (!control)
        return nullptr;
    if (QQuickItem *area = testsupport::findItem(control, QStringLiteral("buttonTapArea")))
        return area;
    return control;
}

bool ringShown(QQuickItem *control)
{
    QQuickItem *ring = control ? testsupport::findItem(control, QStringLiteral("focusRing")) : nullptr;
    return ring && ring->isVisible();
}

// How many marks of a drop-down's menu show (the menu lies in the window's overlay).
int marksShown(QQuickItem *item)
{
    int n = item->objectName() == QLatin1String("dropDownMark") && item->isVisible() ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        n += marksShown(child);
    return n;
}

// Fields above, below and beyond the fold of a 200-pixel view, one inside a
// flickable of its own, one at the far end of a row that scrolls sideways:
// 820 pixels of content, the inner view 100 of 400, the row 200 of 600.
const QByteArray kScrolled = R"(
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
Item {
    width: 200; height: 200
    FFFocusReveal { objectName: "reveal"; active: true }
    Flickable {
        objectName: "outer"
        anchors.fill: parent
        contentHeight: column.height
        Column {
            id: column
            width: 200
            TextField { objectName: "top"; width: 200; height: 40 }
            Item { width: 1; height: 300 }
            TextField { objectName: "below"; width: 200; height: 40 }
            Flickable {
                objectName: "inner"
                width: 200; height: 100
                contentHeight: 400
                Column {
                    Item { width: 1; height: 300 }
                    TextField { objectName: "deep"; width: 200; height: 40 }
                }
            }
            Item { width: 1; height: 300 }
            Flickable {
                objectName: "sideways"
                width: 200; height: 40
                contentWidth: 600
                Row {
                    Item { width: 450; height: 1 }
                    TextField { objectName: "side"; width: 100; height: 40 }
                }
            }
        }
    }
}
)";

// A drop-down between two buttons, plain or with its search box.
const QByteArray kDropDown = R"(
import QtQuick
import Ondrix.Kit
Column {
    property alias searchable: dropDown.isSearchable
    property alias value: choice.value
    property alias filterDelay: dropDown.filterDelayMs
    FFButtonWidget { objectName: "before"; width: 120; height: 40; text: "Before" }
    FFDropDown {
        id: dropDown
        objectName: "dropDown"
        width: 200
        hintText: "Token"
        options: ["PLIM", "HBAR", "USDC", "SAUCE"]
        controller: FormFieldController { id: choice }
    }
    FFButtonWidget { objectName: "after"; width: 120; height: 40; text: "After" }
}
)";

} // namespace

class TestKitKeyboard : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    QPointer<QQuickItem> m_root;

    QQuickWindow *window() const { return m_h->window(); }
    QQuickItem *focused() const { return window()->activeFocusItem(); }

private Q_SLOTS:
    void initTestCase() { m_h = std::make_unique<QmlHarness>(); }
    void init()
    {
        m_h->clearMessages();
        m_root = m_h->createInWindow(kControls, QSize(300, 400));
        QVERIFY(m_root);
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }
    void cleanup()
    {
        CHECK_NO_MESSAGES(*m_h);
        delete m_root.data();
        QCoreApplication::processEvents();
    }
    void cleanupTestCase() { m_h.reset(); }

    void tabGoesThroughTheControlsInReadingOrder()
    {
        const QStringList order = {"firstButton", "field", "tap", "lastButton"};
        for (const QString &name : order) {
            QTest::keyClick(window(), Qt::Key_Tab);
            QQuickItem *expected = focusTarget(m_root, name);
            QVERIFY(expected);
            QTRY_COMPARE(focused(), expected);
            QVERIFY2(ringShown(expected), qPrintable(name));
            // Only the focused control shows a ring.
            for (const QString &other : order) {
                if (other != name)
                    QVERIFY2(!ringShown(focusTarget(m_root, other)), qPrintable(other));
            }
        }
        // Round again from the first, and back with Shift+Tab.
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_COMPARE(focused(), focusTarget(m_root, "firstButton"));
        QTest::keyClick(window(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(focused(), focusTarget(m_root, "lastButton"));
        QTest::keyClick(window(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(focused(), focusTarget(m_root, "tap"));
    }

    void theRingShowsOnlyWhileTheKeyboardLeads()
    {
        QTest::keyClick(window(), Qt::Key_Tab);
        QQuickItem *first = focusTarget(m_root, "firstButton");
        QTRY_COMPARE(focused(), first);
        QVERIFY(ringShown(first));
        // A click elsewhere keeps the focus where it is but hides the ring.
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(250, 380));
        QTRY_VERIFY(!ringShown(first));
        QVERIFY(!FFKeyboard::instance().focusVisible());
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_COMPARE(focused(), focusTarget(m_root, "field"));
        QVERIFY(ringShown(focusTarget(m_root, "field")));
        // A field clicked into shows no ring.
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(focusTarget(m_root, "field")));
        QVERIFY(focusTarget(m_root, "field")->hasActiveFocus());
        QTRY_VERIFY(!ringShown(focusTarget(m_root, "field")));
    }

    void keysPressTheFocusedControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("Enter on a button") << "firstButton" << int(Qt::Key_Return) << 0 << QStringList{"button"};
        QTest::newRow("keypad Enter on a button") << "firstButton" << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                                  << QStringList{"button"};
        QTest::newRow("Space on a button") << "lastButton" << int(Qt::Key_Space) << 0 << QStringList{"last"};
        QTest::newRow("Enter on a tap area") << "tap" << int(Qt::Key_Return) << 0 << QStringList{"tap"};
        QTest::newRow("Space on a tap area") << "tap" << int(Qt::Key_Space) << 0 << QStringList{"tap"};
        QTest::newRow("a letter does nothing") << "tap" << int(Qt::Key_A) << 0 << QStringList{};
        QTest::newRow("Ctrl+Enter does nothing") << "tap" << int(Qt::Key_Return) << int(Qt::ControlModifier)
                                                 << QStringList{};
    }
    void keysPressTheFocusedControl()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, log);
        QQuickItem *target = focusTarget(m_root, control);
        QVERIFY(target);
        target->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(m_root->property("log").toStringList(), log);
        // A held key presses once.
        m_root->setProperty("log", QVariant(QStringList()));
        QTest::keyPress(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), true);
        QCoreApplication::sendEvent(window(), &repeat);
        QTest::keyRelease(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(m_root->property("log").toStringList(), log);
        QCOMPARE(focused(), target);
    }

    // An open trap keeps Tab and Shift+Tab among its own controls, wrapping
    // at both ends; the one opened last holds; closed, the window's whole
    // order comes back.
    void aTrapHoldsTheFocusInside_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << QStringList{"inA", "inB", "inA", "inB"};
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << QStringList{"inB", "inA", "inB", "inA"};
    }
    void aTrapHoldsTheFocusInside()
    {
        QFETCH(int, key);
        QFETCH(QStringList, order);
        QQuickItem *page = m_h->createInWindow(R"(
import QtQuick
import Ondrix.Kit
Item {
    Column {
        Item { width: 40; height: 40; FFTapArea { objectName: "before"; anchors.fill: parent } }
        Item {
            objectName: "panel"
            width: 40; height: 80
            FFFocusTrap { objectName: "trap" }
            Column {
                Item { width: 40; height: 40; FFTapArea { objectName: "inA"; anchors.fill: parent } }
                Item { width: 40; height: 40; FFTapArea { objectName: "inB"; anchors.fill: parent } }
            }
        }
        Item { width: 40; height: 40; FFTapArea { objectName: "after"; anchors.fill: parent } }
        Item {
            width: 40; height: 40
            FFFocusTrap { objectName: "emptyTrap" }
        }
    }
}
)", QSize(100, 300));
        QVERIFY(page);
        const auto find = [page](const char *name) { return testsupport::findItem(page, QLatin1String(name)); };
        const Qt::KeyboardModifiers mods = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        find("trap")->setProperty("active", true);
        // From outside the trap the first press comes into it.
        find("before")->forceActiveFocus(Qt::TabFocusReason);
        for (const QString &name : order) {
            QTest::keyClick(window(), Qt::Key(key), mods);
            QCOMPARE(focused()->objectName(), name);
        }
        // A trap opened later holds, even one without controls: the focus stays.
        find("emptyTrap")->setProperty("active", true);
        QQuickItem *before = focused();
        QTest::keyClick(window(), Qt::Key(key), mods);
        QCOMPARE(focused(), before);
        find("emptyTrap")->setProperty("active", false);
        // Closed, Tab leaves the panel again.
        find("trap")->setProperty("active", false);
        find("inB")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(focused()->objectName(), QStringLiteral("after"));
        delete page;
    }

    void aFocusedFieldScrollsIntoView_data()
    {
        QTest::addColumn<QStringList>("focusOrder");
        QTest::addColumn<bool>("active");
        QTest::addColumn<qreal>("outerY");
        QTest::addColumn<qreal>("innerY");
        QTest::addColumn<qreal>("sideX");
        // Just far enough to show the field whole with 8 pixels to spare.
        QTest::newRow("below the fold") << QStringList{"below"} << true << 188.0 << 0.0 << 0.0;
        // The inner view first, then the outer one around it.
        QTest::newRow("inside a nested view") << QStringList{"deep"} << true << 280.0 << 248.0 << 0.0;
        // The row sideways, the page down to its end and no further.
        QTest::newRow("at the end of a row") << QStringList{"side"} << true << 620.0 << 0.0 << 358.0;
        // Back at the top: no further than the content's start.
        QTest::newRow("back above") << QStringList{"below", "top"} << true << 0.0 << 0.0 << 0.0;
        // A field already in view moves nothing.
        QTest::newRow("in view") << QStringList{"top"} << true << 0.0 << 0.0 << 0.0;
        QTest::newRow("not active") << QStringList{"below", "deep", "side"} << false << 0.0 << 0.0 << 0.0;
    }
    void aFocusedFieldScrollsIntoView()
    {
        QFETCH(QStringList, focusOrder);
        QFETCH(bool, active);
        QFETCH(qreal, outerY);
        QFETCH(qreal, innerY);
        QFETCH(qreal, sideX);
        QQuickItem *root = m_h->createInWindow(kScrolled, QSize(200, 200));
        QVERIFY(root);
        testsupport::findItem(root, "reveal")->setProperty("active", active);
        for (const QString &name : focusOrder) {
            QQuickItem *field = testsupport::findItem(root, name);
            QVERIFY(field);
            field->forceActiveFocus(Qt::TabFocusReason);
            QVERIFY(field->hasActiveFocus());
        }
        QCOMPARE(testsupport::findItem(root, "outer")->property("contentY").toReal(), outerY);
        QCOMPARE(testsupport::findItem(root, "inner")->property("contentY").toReal(), innerY);
        QCOMPARE(testsupport::findItem(root, "sideways")->property("contentX").toReal(), sideX);
        delete root;
    }

    // A card shown above a field in the same turn as the field takes the
    // focus is laid out only in the next frame, pushing the field below the
    // fold: the view follows it there. A scroll after that frame stays.
    void aFieldPushedDownAsItTakesTheFocusStaysInView()
    {
        QQuickItem *root = m_h->createInWindow(R"(
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
Item {
    width: 200; height: 200
    FFFocusReveal { active: true }
    Flickable {
        objectName: "view"
        anchors.fill: parent
        contentHeight: column.height
        Column {
            id: column
            width: 200
            Item { width: 1; height: 120 }
            Rectangle { objectName: "card"; visible: false; width: 200; height: 150 }
            TextField { objectName: "field"; width: 200; height: 40 }
        }
    }
}
)", QSize(200, 200));
        QVERIFY(root);
        QQuickItem *view = testsupport::findItem(root, "view");
        QQuickItem *field = testsupport::findItem(root, "field");
        QVERIFY(view && field);
        QTRY_COMPARE(field->y(), 120.0);
        testsupport::findItem(root, "card")->setVisible(true);
        field->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(field->hasActiveFocus());
        // The content's end: 120 + 150 + 40, less the 200 of the view.
        QTRY_COMPARE(view->property("contentY").toReal(), 110.0);
        QCOMPARE(field->y(), 270.0);
        // Scrolled back by the user, the view stays there through the next frame.
        QSignalSpy laidOut(window(), &QQuickWindow::afterAnimating);
        view->setProperty("contentY", 0.0);
        window()->update();
        QTRY_VERIFY(laidOut.count() >= 1);
        QCOMPARE(view->property("contentY").toReal(), 0.0);
        delete root;
    }

    // Tab reaches the button with its ring showing; Enter or Space opens the
    // menu on the chosen option; the keys move the mark, shown by its ring;
    // Enter chooses, Escape closes without choosing; the focus comes back to
    // the button either way.
    void aDropDownIsUsedByKeys_data()
    {
        QTest::addColumn<bool>("searchable");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("filterDelayMs");
        const int down = Qt::Key_Down;
        QTest::newRow("Enter on the first") << false << QList<int>{Qt::Key_Return} << "" << "PLIM" << 0;
        QTest::newRow("down twice, Space") << false << QList<int>{down, down, Qt::Key_Space} << "" << "USDC" << 0;
        QTest::newRow("End, up, Enter") << false << QList<int>{Qt::Key_End, Qt::Key_Up, Qt::Key_Return} << "" << "USDC" << 0;
        QTest::newRow("past the end stays on the last") << false << QList<int>{Qt::Key_PageDown, down, down, Qt::Key_Return}
                                                      << "" << "SAUCE" << 0;
        QTest::newRow("Escape chooses nothing") << false << QList<int>{down, Qt::Key_Escape} << "" << "" << 0;
        QTest::newRow("typed, Enter takes the first left") << true << QList<int>{Qt::Key_Return} << "a" << "HBAR" << 0;
        QTest::newRow("typed, down into the options") << true << QList<int>{down, down, Qt::Key_Return} << "u" << "SAUCE" << 0;
        // Enter in the search box before the typing has rested filters at once.
        QTest::newRow("typed, Enter before the filter's delay") << true << QList<int>{Qt::Key_Return} << "u" << "USDC" << 600000;
    }
    void aDropDownIsUsedByKeys()
    {
        QFETCH(bool, searchable);
        QFETCH(QList<int>, keys);
        QFETCH(QString, typed);
        QFETCH(QString, value);
        QFETCH(int, filterDelayMs);
        QPointer<QQuickItem> root = m_h->createInWindow(kDropDown, QSize(300, 400));
        QVERIFY(root);
        root->setProperty("searchable", searchable);
        root->setProperty("filterDelay", filterDelayMs);
        QQuickItem *dropDown = testsupport::findItem(root, "dropDown");
        QQuickItem *button = testsupport::findItem(dropDown, "dropDownButton");
        QVERIFY(button);
        focusTarget(root, "before")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_COMPARE(focused(), button);
        QVERIFY(ringShown(button));

        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(dropDown->property("menuOpen").toBool());
        QCOMPARE(dropDown->property("markedIndex").toInt(), 0);
        // The mark shows while the keys are in the options, not in the search box.
        QTRY_COMPARE(marksShown(window()->contentItem()), searchable ? 0 : 1);
        for (const QChar c : typed)
            QTest::keyClick(window(), c.toLatin1());
        if (!typed.isEmpty())
            QTRY_COMPARE(dropDown->property("searchText").toString(), typed);
        for (int key : keys)
            QTest::keyClick(window(), Qt::Key(key));
        QTRY_VERIFY(!dropDown->property("menuOpen").toBool());
        QCOMPARE(root->property("value").toString(), value);
        QCOMPARE(marksShown(window()->contentItem()), 0);
        QTRY_COMPARE(focused(), button);
        QVERIFY(ringShown(button));
        // Opened again, the mark starts on the chosen option.
        if (!value.isEmpty() && !searchable) {
            QTest::keyClick(window(), Qt::Key_Space);
            QTRY_VERIFY(dropDown->property("menuOpen").toBool());
            QCOMPARE(dropDown->property("markedIndex").toInt(), QStringList({"PLIM", "HBAR", "USDC", "SAUCE"}).indexOf(value));
            QTest::keyClick(window(), Qt::Key_Escape);
            QTRY_VERIFY(!dropDown->property("menuOpen").toBool());
            QCOMPARE(root->property("value").toString(), value);
        }
        delete root.data();
    }

    // The date picker moves its marked day by keys within its bounds and picks
    // it; the time picker steps its hour and minute; Escape dismisses either.
    void thePickersAreUsedByKeys_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("dismissals");
        QTest::newRow("the initial day") << "date" << QList<int>{Qt::Key_Return} << "2024-5-15" << 0;
        QTest::newRow("a day and a week back") << "date" << QList<int>{Qt::Key_Left, Qt::Key_Up, Qt::Key_Space} << "2024-5-7" << 0;
        QTest::newRow("a month on, held to the last day") << "date" << QList<int>{Qt::Key_PageDown, Qt::Key_Return} << "2024-6-10" << 0;
        QTest::newRow("two months back, held to the first day")
            << "date" << QList<int>{Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Return} << "2024-4-1" << 0;
        QTest::newRow("the month's end") << "date" << QList<int>{Qt::Key_End, Qt::Key_Return} << "2024-5-31" << 0;
        QTest::newRow("a date dismissed") << "date" << QList<int>{Qt::Key_Down, Qt::Key_Escape} << "" << 1;
        QTest::newRow("the initial time") << "time" << QList<int>{Qt::Key_Return} << "9:5" << 0;
        QTest::newRow("two hours on") << "time" << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Return} << "11:5" << 0;
        QTest::newRow("a minute back") << "time" << QList<int>{Qt::Key_Tab, Qt::Key_Down, Qt::Key_Return} << "9:4" << 0;
        QTest::newRow("a time dismissed") << "time" << QList<int>{Qt::Key_Up, Qt::Key_Escape} << "" << 1;
    }
    void thePickersAreUsedByKeys()
    {
        QFETCH(QString, picker);
        QFETCH(QList<int>, keys);
        QFETCH(QString, result);
        QFETCH(int, dismissals);
        QPointer<QQuickItem> root = m_h->createInWindow(R"(
import QtQuick
import Ondrix.Kit
Item {
    id: root
    property string result: ""
    property int dismissals: 0
    FFDatePicker {
        objectName: "date"
        initialDate: new Date(2024, 4, 15)
        firstDate: new Date(2024, 3, 1)
        lastDate: new Date(2024, 5, 10)
        onPicked: (day) => root.result = day.getFullYear() + "-" + (day.getMonth() + 1) + "-" + day.getDate()
        onDismissed: root.dismissals += 1
    }
    FFTimePicker {
        objectName: "time"
        initialHour: 9
        initialMinute: 5
        onPicked: (hour, minute) => root.result = hour + ":" + minute
        onDismissed: root.dismissals += 1
    }
}
)", QSize(500, 600));
        QVERIFY(root);
        QObject *popup = root->findChild<QObject *>(picker);
        QVERIFY(popup);
        QMetaObject::invokeMethod(popup, "open");
        QTRY_VERIFY(popup->property("opened").toBool());
        QTRY_VERIFY(focused() != nullptr);
        for (int key : keys)
            QTest::keyClick(window(), Qt::Key(key));
        QTRY_VERIFY(!popup->property("visible").toBool());
        QCOMPARE(root->property("result").toString(), result);
        QCOMPARE(root->property("dismissals").toInt(), dismissals);
        delete root.data();
    }

    void escapeReachesTheTargetOpenedLastThatShows()
    {
        QQuickItem *targets = m_h->createInWindow(R"(
import QtQuick
import Ondrix.Kit
Item {
    property var log: []
    FFEscapeTarget { objectName: "below"; active: true; onDismissRequested: { parent.log = parent.log.concat(["below"]); active = false } }
    FFEscapeTarget { objectName: "above"; onDismissRequested: { parent.log = parent.log.concat(["above"]); active = false } }
    Item {
        objectName: "hiddenPage"
        visible: false
        FFEscapeTarget { objectName: "hidden"; onDismissRequested: parent.parent.log = parent.parent.log.concat(["hidden"]) }
    }
}
)", QSize(100, 100));
        QVERIFY(targets);
        // Opened last, but on a page that does not show: passed over.
        testsupport::findItem(targets, "above")->setProperty("active", true);
        testsupport::findItem(targets, "hidden")->setProperty("active", true);
        QVERIFY(FFKeyboard::dismissTop());
        QCOMPARE(targets->property("log").toStringList(), QStringList{"above"});
        QVERIFY(FFKeyboard::dismissTop());
        QCOMPARE(targets->property("log").toStringList(), (QStringList{"above", "below"}));
        QVERIFY(!FFKeyboard::dismissTop());
        // Shown again, the page's target is the one open.
        testsupport::findItem(targets, "hiddenPage")->setVisible(true);
        QVERIFY(FFKeyboard::dismissTop());
        QCOMPARE(targets->property("log").toStringList(), (QStringList{"above", "below", "hidden"}));
        delete targets;
        // A target gone while open is forgotten.
        QVERIFY(!FFKeyboard::dismissTop());
    }
};

ONDRIX_TEST_MAIN(TestKitKeyboard)
#include "tst_kit_keyboard.moc"
