// Thousands separators while a number is typed, the S key kept inside wrapped
// text fields, the text controllers, the end-of-list test of paged lists and
// the scroll that brings a focused control into view.

#include "support/test_registry.h"
#include "common/utils/comma_input_formatter.h"
#include "common/utils/scroll_utils.h"
#include "common/utils/custom_text_editing_controller.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// QTest runs each private slot as one test and feeds a slot from the function of the same name
// with a _data suffix. There is no shared fixture: every test builds its own engine, view or
// formatter, so the slots do not depend on each other's order.
class TestInputFormatters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commaEdit_data();
    void commaEdit();
    void unreadableTextStaysAsTyped();
    void typingAnAmount();
    void commaFormatterInATextField();
    void sKeyStaysInTheField();
    void controllers();
    void readyForNextPage_data();
    void readyForNextPage();
    void readyForNextPageOfAFlickable();
    void offsetShowingASpan_data();
    void offsetShowingASpan();
    void focusedItemComesIntoView();

private:
    // The caller owns the result, which is null when the QML does not compile or instantiate. The
    // engine has to outlive the object.
    std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &qml);
};

std::unique_ptr<QObject> TestInputFormatters::create(QQmlEngine &engine, const QByteArray &qml)
{
    // The component is only needed for creation and dies on return, while the object it made lives
    // on with the caller.
    QQmlComponent component(&engine);
    component.setData(qml, QUrl());
    std::unique_ptr<QObject> object(component.create());
    // A QML mistake would otherwise show up only as a null pointer, so the component's errors go
    // to the test log first.
    if (!object)
        qWarning() << component.errors();
    return object;
}

// Each row gives the raw text and caret straight after an edit, then the text and caret expected
// once the formatter has run. Commas in the typed column are left over from the previous
// formatting and may sit in the wrong place.
void TestInputFormatters::commaEdit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("shownCaret");
    QTest::newRow("1") << "1" << 1 << "1" << 1;
    QTest::newRow("12") << "12" << 2 << "12" << 2;
    QTest::newRow("123") << "123" << 3 << "123" << 3;
    QTest::newRow("1234") << "1234" << 4 << "1,234" << 5;
    // A 5 typed after "1,234" leaves the old comma one digit too early, so it has to be dropped
    // before the digits are grouped again.
    QTest::newRow("fifth digit") << "1,2345" << 6 << "12,345" << 6;
    // This is "12,345" after a backspace: four digits remain and the comma moves left. The text
    // keeps its length, so the caret stays at 5.
    QTest::newRow("last digit deleted") << "12,34" << 5 << "1,234" << 5;
    // The 2 was typed after "1,". Three characters follow the caret before formatting ("534") and
    // the same three follow it afterwards, which puts it behind the moved comma.
    QTest::newRow("digit typed in the middle") << "1,2534" << 3 << "12,534" << 3;
    QTest::newRow("millions") << "1234567" << 7 << "1,234,567" << 9;
    QTest::newRow("empty") << "" << 0 << "" << 0;
    QTest::newRow("lone point") << "." << 1 << "." << 1;
    QTest::newRow("point then digit") << ".5" << 2 << "0.5" << 3;
    // The trailing point has to survive. If "1." were reduced to "1", no decimal could ever be
    // typed.
    QTest::newRow("point after digits stays") << "1." << 2 << "1." << 2;
    // A typed zero decimal is kept for the same reason: "1.05" passes through "1.0" on its way.
    QTest::newRow("zero decimal stays") << "1.0" << 3 << "1.0" << 3;
    QTest::newRow("two decimals") << "1,234.56" << 8 << "1,234.56" << 8;
    QTest::newRow("grouping before the point") << "1234." << 5 << "1,234." << 6;
    QTest::newRow("third decimal rounds") << "1.234" << 5 << "1.23" << 4;
    // 1.999 rounds to 2.00 and the zeros produced by rounding are dropped, unlike the zero the
    // user typed in "1.0". The caret shrinks with the text, from 5 to 1.
    QTest::newRow("rounding drops zero decimals") << "1.999" << 5 << "2" << 1;
    QTest::newRow("leading zeros") << "0012" << 4 << "12" << 2;
    QTest::newRow("negative") << "-1234" << 5 << "-1,234" << 6;
}

void TestInputFormatters::commaEdit()
{
    QFETCH(QString, typed);
    QFETCH(int, caret);
    QFETCH(QString, shown);
    QFETCH(int, shownCaret);
    CommaInputFormatter formatter;
    // The old value is empty in every row, so the expected result must follow from the new text
    // and caret alone.
    const TextEditingValue result =
        formatter.formatEditUpdate(TextEditingValue{}, TextEditingValue::collapsed(typed, caret));
    QCOMPARE(result.text, shown);
    QCOMPARE(result.selectionBase, shownCaret);
    QCOMPARE(result.selectionExtent, shownCaret);
    QCOMPARE(result.composingStart, -1);

    // The same edit through the entry point that takes plain arguments and returns a map. It must
    // agree with the typed call above on the text and the caret.
    const QVariantMap map = formatter.formatEdit(QString(), typed, caret, caret);
    QCOMPARE(map.value(QStringLiteral("text")).toString(), shown);
    QCOMPARE(map.value(QStringLiteral("selectionEnd")).toInt(), shownCaret);
}

void TestInputFormatters::unreadableTextStaysAsTyped()
{
    CommaInputFormatter formatter;
    // None of these reads as a complete number. The lone minus matters while typing, since a
    // negative amount has to start with it.
    for (const QString &typed : {QStringLiteral("12a"), QStringLiteral("1.2.3"), QStringLiteral("-"),
                                 QStringLiteral("1,2,3x")}) {
        // Selection and composing range included.
        const TextEditingValue typedValue{typed, 1, int(typed.size()), 0, int(typed.size())};
        // The whole value is compared, not just the text. The composing range starts at 0 and, in
        // the longer texts, the selection is a real span, so a formatter that rebuilt the value
        // with a collapsed caret would fail here.
        QCOMPARE(formatter.formatEditUpdate(TextEditingValue{}, typedValue), typedValue);
    }
}

void TestInputFormatters::typingAnAmount()
{
    // Key by key, each edit going through the formatter as a field would.
    CommaInputFormatter formatter;
    // Carries the formatted result of one key into the next, so errors in commas or caret would
    // add up over the seven keys.
    TextEditingValue value;
    for (const QChar c : QStringLiteral("1234.56")) {
        // The caret comes from the formatted text, not from the number of keys pressed. After
        // "1234" the text is "1,234", so the next key lands at 5 and moves the caret to 6.
        const int caret = int(value.text.size());
        value = formatter.formatEditUpdate(value, TextEditingValue::collapsed(value.text + c, caret + 1));
    }
    QCOMPARE(value.text, QStringLiteral("1,234.56"));
    QCOMPARE(value.selectionEnd(), 8);
}

void TestInputFormatters::commaFormatterInATextField()
{
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(view.engine());
    // The textEdited signal fires for user edits only, not when text is set from code. The
    // formatter can therefore rewrite the field from this handler without triggering it again.
    component.setData(R"(
        import QtQuick
        import Ondrix.Kit
        import Ondrix.Common
        TextInput {
            width: 200; height: 30
            CommaInputFormatter { id: formatter }
            onTextEdited: formatter.apply(this)
        })", QUrl());
    // Declared after the view, so it is destroyed first, while the engine that created it still
    // exists.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *input = qobject_cast<QQuickItem *>(object.get());
    // Creating the component gives the item no visual parent. Without this step it would be in no
    // window and could not take focus or keys.
    input->setParentItem(view.contentItem());
    view.resize(220, 40);
    view.show();
    // Key events go to the item with active focus, so the window must be up and the focus settled
    // before the first key is sent.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    input->forceActiveFocus();
    QTRY_VERIFY(input->hasActiveFocus());
    for (const char c : QByteArrayLiteral("12345.5"))
        QTest::keyClick(&view, c);
    QCOMPARE(input->property("text").toString(), QStringLiteral("12,345.5"));
    // The end of "12,345.5", which has eight characters: the caret has moved past the inserted
    // comma as well as the seven typed keys.
    QCOMPARE(input->property("cursorPosition").toInt(), 8);
    // The three deletions give "12,345.", then "12,345", then "12,34", which is regrouped to
    // "1,234".
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Backspace);
    QCOMPARE(input->property("text").toString(), QStringLiteral("1,234"));
}

void TestInputFormatters::sKeyStaysInTheField()
{
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    // The second field claims no keys itself (unlike a text input), so only
    // the wrapper keeps the screen's S shortcut from taking them.
    QQmlComponent component(view.engine());
    // The two counters and the typed string record where each key press ended up: at a screen
    // shortcut or in the field.
    component.setData(R"(
        import QtQuick
        import Ondrix.Kit
        import Ondrix.Common
        Item {
            width: 300; height: 100
            property int shortcutHits: 0
            property int saveHits: 0
            property string typed: ""
            Shortcut { sequence: "S"; onActivated: shortcutHits++ }
            Shortcut { sequence: "Ctrl+S"; onActivated: saveHits++ }
            TextFormFieldWrapper {
                objectName: "wrapper"
                width: 200; height: 30
                Item {
                    objectName: "field"
                    Keys.onPressed: (event) => { typed += event.text; event.accepted = true }
                }
            }
        })", QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *root = qobject_cast<QQuickItem *>(object.get());
    root->setParentItem(view.contentItem());
    view.resize(300, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto *field = root->findChild<QQuickItem *>(QStringLiteral("field"));
    auto *wrapper = root->findChild<QQuickItem *>(QStringLiteral("wrapper"));
    QVERIFY(field && wrapper);
    // The field declares no size of its own. It must become a direct child of the wrapper and take
    // its width of 200 from there.
    QCOMPARE(field->parentItem(), wrapper);
    QCOMPARE(field->width(), 200.0);
    field->forceActiveFocus();
    QTRY_VERIFY(field->hasActiveFocus());

    QTest::keyClick(&view, Qt::Key_S, Qt::NoModifier);
    // An S carrying the keypad modifier still counts as the bare key and must stay in the field
    // too.
    QTest::keyClick(&view, Qt::Key_S, Qt::KeypadModifier);
    QCOMPARE(root->property("shortcutHits").toInt(), 0);
    // Zero shortcut hits would also result if the wrapper swallowed the key. The two letters show
    // that both presses reached the field.
    QCOMPARE(root->property("typed").toString(), QStringLiteral("ss"));
    // Only the bare key is kept: other shortcuts still work from the field.
    QTest::keyClick(&view, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(root->property("saveHits").toInt(), 1);

    // Outside a wrapped field the screen's shortcut takes the key.
    root->forceActiveFocus();
    QTest::keyClick(&view, Qt::Key_S, Qt::NoModifier);
    // This hit also shows that the shortcut was live throughout, so the earlier count of zero was
    // the wrapper's doing.
    QCOMPARE(root->property("shortcutHits").toInt(), 1);
}

void TestInputFormatters::controllers()
{
    CustomTextEditingController controller;
    QCOMPARE(controller.text(), QString());
    // Connected before the first change so that every emission is counted.
    QSignalSpy changed(&controller, &TextEditingController::textChanged);
    controller.setText(QStringLiteral("12.5"));
    // Setting the text it already has must emit nothing, which is why two calls leave the count at
    // 1.
    controller.setText(QStringLiteral("12.5"));
    QCOMPARE(changed.count(), 1);
    controller.clear();
    QCOMPARE(controller.text(), QString());
    QCOMPARE(changed.count(), 2);
    TextEditingController *base = &controller;
    // The cast from the base pointer works at run time only if the derived class has its own
    // meta-object.
    QVERIFY(qobject_cast<CustomTextEditingController *>(base));
}

// The list is ready when at most about a pixel remains: 1000 - 999.2 leaves 0.8 and passes, 1000 -
// 998.9 leaves 1.1 and does not.
void TestInputFormatters::readyForNextPage_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("maxExtent");
    QTest::addColumn<bool>("ready");
    QTest::newRow("within a pixel") << 999.2 << 1000.0 << true;
    QTest::newRow("more than a pixel away") << 998.9 << 1000.0 << false;
    QTest::newRow("at the end") << 1000.0 << 1000.0 << true;
    QTest::newRow("overscrolled") << 1012.0 << 1000.0 << true;
    // Content too short to scroll has an extent of 0 and counts as being at the end. Otherwise
    // such a list could never ask for its next page.
    QTest::newRow("content fits the view") << 0.0 << 0.0 << true;
    QTest::newRow("halfway") << 500.0 << 1000.0 << false;
}

void TestInputFormatters::readyForNextPage()
{
    QFETCH(double, offset);
    QFETCH(double, maxExtent);
    QFETCH(bool, ready);
    QCOMPARE(ScrollUtils::isReadyForInfiniteScroll(offset, maxExtent), ready);
}

void TestInputFormatters::readyForNextPageOfAFlickable()
{
    QQmlEngine engine;
    // Content of 1100 in a view of 100 scrolls as far as 1000, the same extent as in the
    // plain-number rows.
    std::unique_ptr<QObject> vertical =
        create(engine, "import QtQuick\nFlickable { width: 100; height: 100; contentHeight: 1100 }");
    QVERIFY(vertical);
    const ScrollUtils &utils = ScrollUtils::instance();
    // This offset is about 101 short of the end. It would look ready only if the view's height
    // were wrongly added to the offset.
    vertical->setProperty("contentY", 999.2 - 100);
    QVERIFY(!utils.isReadyForInfiniteScroll(vertical.get()));
    vertical->setProperty("contentY", 999.2);
    QVERIFY(utils.isReadyForInfiniteScroll(vertical.get()));
    vertical->setProperty("contentY", 998.9);
    QVERIFY(!utils.isReadyForInfiniteScroll(vertical.get()));
    // The start, where a list laid out bottom to top keeps its older items:
    // within a pixel of it, as the end.
    QVERIFY(!utils.isAtStartForInfiniteScroll(vertical.get()));
    // Exactly one pixel from the start still counts; 1.5 no longer does.
    vertical->setProperty("contentY", 1.0);
    QVERIFY(utils.isAtStartForInfiniteScroll(vertical.get()));
    vertical->setProperty("contentY", 1.5);
    QVERIFY(!utils.isAtStartForInfiniteScroll(vertical.get()));
    vertical->setProperty("contentY", 0.0);
    QVERIFY(utils.isAtStartForInfiniteScroll(vertical.get()));

    // Margins are part of the scrolled extent: the end lies 50 further on.
    std::unique_ptr<QObject> margins = create(engine,
        "import QtQuick\nFlickable { width: 100; height: 100; contentHeight: 1100; topMargin: 50; bottomMargin: 50 }");
    // With the margins contentY runs from -50 to 1100 + 50 - 100 = 1050. So 1000 is still 50
    // short, 1049.2 is within a pixel of the end, and 0 is already 50 past the start.
    margins->setProperty("contentY", 1000.0);
    QVERIFY(!utils.isReadyForInfiniteScroll(margins.get()));
    margins->setProperty("contentY", 1049.2);
    QVERIFY(utils.isReadyForInfiniteScroll(margins.get()));
    margins->setProperty("contentY", -49.5);
    QVERIFY(utils.isAtStartForInfiniteScroll(margins.get()));
    margins->setProperty("contentY", 0.0);
    QVERIFY(!utils.isAtStartForInfiniteScroll(margins.get()));

    // Nothing scrolls vertically here, so judged by height this view would always be at its end.
    // The false result at contentX 500 shows that the horizontal axis is the one measured.
    std::unique_ptr<QObject> horizontal = create(engine,
        "import QtQuick\nFlickable { width: 100; height: 100; contentWidth: 1100; contentHeight: 100;"
        " flickableDirection: Flickable.HorizontalFlick }");
    horizontal->setProperty("contentX", 999.5);
    QVERIFY(utils.isReadyForInfiniteScroll(horizontal.get()));
    horizontal->setProperty("contentX", 500.0);
    QVERIFY(!utils.isReadyForInfiniteScroll(horizontal.get()));

    // Without an object there is no list to extend, so both questions answer false.
    QVERIFY(!utils.isReadyForInfiniteScroll(static_cast<QObject *>(nullptr)));
    QVERIFY(!utils.isAtStartForInfiniteScroll(static_cast<QObject *>(nullptr)));
}

void TestInputFormatters::offsetShowingASpan_data()
{
    // A view of 100 over 1000 of content, a margin of 10.
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("shown");
    QTest::newRow("in view stays") << 200.0 << 230.0 << 260.0 << 200.0;
    // The bottom edge plus margin must meet the end of the view: 340 + 10 - 100 = 250.
    QTest::newRow("below comes up to the bottom edge") << 0.0 << 300.0 << 340.0 << 250.0;
    // Coming from below, the top edge less the margin becomes the offset: 300 - 10 = 290.
    QTest::newRow("above comes down to the top edge") << 500.0 << 300.0 << 340.0 << 290.0;
    QTest::newRow("cut at the bottom") << 0.0 << 80.0 << 120.0 << 30.0;
    // Aligning the bottom would give 600 + 10 - 100 = 510 and hide the start of the span, so the
    // top wins: 300 - 10 = 290.
    QTest::newRow("taller than the view shows its top") << 0.0 << 300.0 << 600.0 << 290.0;
    // The margin alone would ask for 995 + 10 - 100 = 905, but the content ends at an offset of
    // 1000 - 100 = 900. The next row is held at 0 in the same way, where 4 - 10 would give -6.
    QTest::newRow("near the end stops at the end") << 0.0 << 960.0 << 995.0 << 900.0;
    QTest::newRow("near the start stops at the start") << 400.0 << 4.0 << 20.0 << 0.0;
}

void TestInputFormatters::offsetShowingASpan()
{
    QFETCH(double, offset);
    QFETCH(double, top);
    QFETCH(double, bottom);
    QFETCH(double, shown);
    QCOMPARE(ScrollUtils::offsetShowing(offset, 100, 1000, top, bottom, 10), shown);
}

void TestInputFormatters::focusedItemComesIntoView()
{
    QQmlEngine engine;
    // The target sits inside another item, so its own y of 100 is not its place in the content. It
    // covers 600 + 100 = 700 to 740 there.
    std::unique_ptr<QObject> flick = create(engine,
        "import QtQuick\nFlickable { width: 100; height: 100; contentHeight: 1000\n"
        " Item { y: 600; width: 100; height: 300; Rectangle { objectName: 'deep'; y: 100; width: 50; height: 40 } } }");
    QVERIFY(flick);
    auto *deep = flick->findChild<QQuickItem *>(QStringLiteral("deep"));
    QVERIFY(deep);
    const ScrollUtils &utils = ScrollUtils::instance();
    utils.keepInView(flick.get(), deep);
    // Its bottom (740) and the margin of 16 at the view's bottom edge.
    QCOMPARE(flick->property("contentY").toDouble(), 656.0);
    // A second call finds the item already in view and must not move it, so repeated focus changes
    // cause no drift.
    utils.keepInView(flick.get(), deep);
    QCOMPARE(flick->property("contentY").toDouble(), 656.0);
    // An item that is not in the content moves nothing.
    QQuickItem stranger;
    // A non-zero start makes an unwanted reset to 0 visible as well as an unwanted scroll.
    flick->setProperty("contentY", 10.0);
    utils.keepInView(flick.get(), &stranger);
    utils.keepInView(flick.get(), nullptr);
    utils.keepInView(nullptr, deep);
    QCOMPARE(flick->property("contentY").toDouble(), 10.0);
}

ONDRIX_TEST_MAIN(TestInputFormatters)
#include "tst_input_formatters.moc"
