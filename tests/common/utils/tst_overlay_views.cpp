// The toast and sheet host views, loaded with the application's QML module in
// an offscreen window: what they draw from their presenters, taps on them, and
// no QML warning along the way.

#include "support/test_registry.h"
#include "common/utils/ui_timing.h"
#include "support/test_views.h"
#include "support/quick_items.h"
#include "common/notifiers/app_state.h"
#include "ff/window_metrics.h"
#include "ff/frame_scheduler.h"
#include "common/utils/sheet_presenter.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/toast_presenter.h"
#include "ff/nav/view_registry.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QFuture>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using testsupport::findItem;

namespace {

// The page controls come before the two hosts, so sheets and toasts lie above them, and pageTaps
// and headerTaps count the clicks that get through. openSheet() shows the inline content when the
// widget is an empty name, and swaps the unfocus flag for the unfocusTarget item, which the C++
// options do not carry. Its callback stores the sheet's result: "unset" means no sheet has
// finished, while a dismissal stores undefined. The choose button closes with its label, so a test
// picks the result through the label property.
const char *kProbe = R"(
import QtQuick
import Ondrix.Common

Window {
    id: win
    width: 1280
    height: 720
    visible: true

    property var result: "unset"
    property int resultCount: 0

    Item { id: unfocusTarget; objectName: "unfocusTarget" }
    TextInput { objectName: "pageField"; width: 200; height: 30 }
    // A page control where a side sheet's choose button lies.
    property int pageTaps: 0
    MouseArea { x: 1200; y: 144; width: 80; height: 60; onClicked: win.pageTaps += 1 }
    // The header's buttons, where a toast card lies at the top of the window.
    property int headerTaps: 0
    MouseArea { objectName: "headerControls"; x: 0; y: 0; width: 1280; height: 100; onClicked: win.headerTaps += 1 }

    SheetHost { anchors.fill: parent }
    ToastHost { anchors.fill: parent }

    property Component content: Component {
        Rectangle {
            id: panelContent
            objectName: "testContent"
            property string label: ""
            color: "transparent"
            Rectangle {
                objectName: "choose"
                width: 80; height: 40
                anchors.top: parent.top
                anchors.right: parent.right
                MouseArea { anchors.fill: parent; onClicked: Dropup.close(panelContent.label) }
            }
        }
    }

    function openSheet(widget, height, options) {
        if (options.unfocus)
            options.unfocusNode = unfocusTarget
        DropupUtils.showDropup(widget === "" ? content : widget, win, height, options).then(function (r) {
            win.result = r
            win.resultCount += 1
        })
    }

    function closeFromOutside() { Dropup.close("outside") }

    function toastFromView() { SnackBarHelper.showTemplatedSnackbar(SnackBarType.typeSuccess, "Success", null, 3000) }
}
)";

// Every sheet panel has slid in to `x`.
bool allSettled(QQuickItem *root, double x)
{
    // The walk covers the whole tree, so with stacked sheets all panels must have arrived. With no
    // panel in the tree it returns true as well, so call it after a sheet has been opened.
    if (root->objectName() == QLatin1String("sheetPanel") && root->x() != x)
        return false;
    for (QQuickItem *child : root->childItems()) {
        if (!allSettled(child, x))
            return false;
    }
    return true;
}

} // namespace

// One engine and one window serve the whole run, and the presenters, the metrics and the view
// registry are shared singletons, so a test leaves its traces in them. init() puts the sheets, the
// toast, the size and the result properties back before each test; other values, such as the tap
// counters, are reset by the tests that read them.
class TestOverlayViews : public QObject {
    Q_OBJECT

private:
    // Declared before the window, so that the window, whose items belong to this engine, is
    // destroyed first; cleanupTestCase() keeps the same order.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;

    // The lookup is repeated on each call, because sheet panels come and go. A null result is used
    // by the tests as the sign that a panel has left.
    QQuickItem *item(const QString &name) { return findItem(m_window->contentItem(), name); }

    // The real window and WindowMetrics are given the same size separately, so change both
    // together. The wait at the end is needed because a window resize reaches the content item
    // through the event loop.
    void resize(int width, int height, double pageContainer)
    {
        m_window->resize(width, height);
        WindowMetrics::instance().setWindowSize(QSizeF(width, height));
        WindowMetrics::instance().setPageContainerHeight(pageContainer);
        WindowMetrics::instance().setDesktopBottomPlayerHeight(0);
        FrameScheduler::flush();
        QTRY_COMPARE(m_window->contentItem()->width(), double(width));
    }

    void openSheet(const QVariant &widget, double height, const QVariantMap &options = {})
    {
        // Functions declared in QML without parameter types take QVariant arguments, so the call
        // has to wrap them like this to be found.
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "openSheet", Q_ARG(QVariant, widget),
                                          Q_ARG(QVariant, height), Q_ARG(QVariant, options)));
    }

    void click(QQuickItem *target, QPointF at = QPointF(-1, -1))
    {
        QVERIFY(target);
        // A negative x, the default, stands for the centre of the item.
        if (at.x() < 0)
            at = QPointF(target->width() / 2, target->height() / 2);
        // The click goes to the window at the item's scene position, not to the item itself, so
        // whatever lies on top there receives it. The tests on clicks passing through depend on
        // this.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, target->mapToScene(at).toPoint());
    }

    void showToast(const QVariant &title, const QVariant &message)
    {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), title, message, 5000);
        FrameScheduler::flush();
        QVERIFY(ToastPresenter::instance().isVisible());
        QQuickItem *bar = item(QStringLiteral("toastBar"));
        QVERIFY(bar);
        // The bar slides in, and it rests 16 below the top of its lane. Waiting for that here lets
        // callers measure and click without the card moving.
        QTRY_COMPARE(bar->y(), 16.0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sheets open and close in a tenth of their time.
        UiTiming::setScale(0.1);
        TestViews::setRootNavigatorShown(true);
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 720));
        WindowMetrics::instance().setPageContainerHeight(720);
        FrameScheduler::flush();

        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        // Turns a warning of whatever text into a failure, here for the loading of the QML. QtTest
        // drops the setting after each test function, so init() makes it again.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QQmlComponent component(m_engine.get());
        component.setData(kProbe, QUrl());
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(m_window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        resize(1280, 720, 720);
        ToastPresenter::instance().dismiss();
        while (SheetPresenter::instance().anyOpen())
            SheetPresenter::instance().pop();
        // A popped panel stays in the tree while it slides out, and item() in the next test could
        // find it instead of the new one.
        QTRY_VERIFY(!item(QStringLiteral("sheetPanel")));
        // These come last, since popping a sheet runs the callback in the probe and writes both.
        m_window->setProperty("result", QStringLiteral("unset"));
        m_window->setProperty("resultCount", 0);
    }

    void cleanupTestCase()
    {
        m_window.reset();
        m_engine.reset();
    }

    void toastCard_data()
    {
        // From 1080 up the card takes 40% of the width and keeps 20 to the right: 1280 × 0.4 = 512
        // and 1280 - 512 - 20 = 748. Below that it fills the window less 20 on both sides: 1079 -
        // 40 = 1039.
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<double>("cardX");
        QTest::addColumn<double>("cardWidth");
        QTest::newRow("large: right, 40% wide") << 1280 << 748.0 << 512.0;
        QTest::newRow("1080: right") << 1080 << 628.0 << 432.0;
        QTest::newRow("1079: centred, less the margins") << 1079 << 20.0 << 1039.0;
    }

    void toastCard()
    {
        QFETCH(int, windowWidth);
        QFETCH(double, cardX);
        QFETCH(double, cardWidth);
        resize(windowWidth, 720, 720);
        showToast(QStringLiteral("Oops"), QStringLiteral("Bad request"));

        QQuickItem *card = item(QStringLiteral("toastCard"));
        QVERIFY(card);
        QCOMPARE(card->x(), cardX);
        QCOMPARE(card->width(), cardWidth);
        QCOMPARE(card->property("color").value<QColor>().rgba(), QRgb(0xFFB03A2E));

        QQuickItem *first = item(QStringLiteral("toastFirstLine"));
        QQuickItem *second = item(QStringLiteral("toastSecondLine"));
        QCOMPARE(first->property("text").toString(), QStringLiteral("Oops"));
        QCOMPARE(first->property("font").value<QFont>().pixelSize(), 16);
        QCOMPARE(first->property("font").value<QFont>().weight(), QFont::DemiBold);
        QVERIFY(second->isVisible());
        QCOMPARE(second->property("text").toString(), QStringLiteral("Bad request"));
        QCOMPARE(second->property("font").value<QFont>().pixelSize(), 13);
        QCOMPARE(second->property("font").value<QFont>().weight(), QFont::Light);
        QVERIFY(second->width() <= windowWidth * 0.6);
        QVERIFY(card->height() >= first->height() + second->height() + 10 + 32);
    }

    void oneLineToast()
    {
        showToast(QStringLiteral("Copied"), QVariant());
        QQuickItem *first = item(QStringLiteral("toastFirstLine"));
        // Without a message the single line takes the small light font that the message has in a
        // two-line toast.
        QCOMPARE(first->property("font").value<QFont>().pixelSize(), 13);
        QCOMPARE(first->property("font").value<QFont>().weight(), QFont::Light);
        QVERIFY(!item(QStringLiteral("toastSecondLine"))->isVisible());
    }

    void longTextsAreCut()
    {
        // 3000 characters, enough to overflow both texts: the title stops at 2 lines and the
        // message at 10, and both report being cut.
        const QString longText = QStringLiteral("word ").repeated(600);
        showToast(longText, longText);
        QQuickItem *first = item(QStringLiteral("toastFirstLine"));
        QQuickItem *second = item(QStringLiteral("toastSecondLine"));
        QCOMPARE(first->property("lineCount").toInt(), 2);
        QVERIFY(first->property("truncated").toBool());
        QCOMPARE(second->property("lineCount").toInt(), 10);
        QVERIFY(second->property("truncated").toBool());
    }

    void toastFromAView()
    {
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "toastFromView"));
        FrameScheduler::flush();
        ToastPresenter &p = ToastPresenter::instance();
        QVERIFY(p.isVisible());
        QCOMPARE(p.backgroundColor().rgba(), QRgb(0xFF17202A));
        QCOMPARE(p.title(), QStringLiteral("Success"));
        // The null passed from QML counts as no message.
        QVERIFY(!p.hasMessage());
        QCOMPARE(p.durationMs(), 3000);
        QCOMPARE(item(QStringLiteral("toastFirstLine"))->property("text").toString(), QStringLiteral("Success"));
    }

    void closeIconRemovesTheToast()
    {
        m_window->setProperty("headerTaps", 0);
        showToast(QStringLiteral("Oops"), QStringLiteral("m"));
        click(item(QStringLiteral("toastClose")));
        QVERIFY(!ToastPresenter::instance().isVisible());
        // The close icon takes its click, unlike the rest of the card, so the header control under
        // it must not count one.
        QCOMPARE(m_window->property("headerTaps").toInt(), 0);
        QQuickItem *bar = item(QStringLiteral("toastBar"));
        // The presenter drops the toast at once, but the bar still has to slide out above the
        // window before it is hidden.
        QTRY_VERIFY(!bar->isVisible());
        QVERIFY(bar->y() < 0);
    }

    // A click on the card, wide or narrow, reaches the control under it and
    // leaves the toast shown.
    void cardLetsClicksThrough_data()
    {
        // The two widths fall on either side of 1080, where the card changes from the right-hand
        // to the full-width layout.
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("large") << 1280;
        QTest::newRow("narrow") << 800;
    }

    void cardLetsClicksThrough()
    {
        QFETCH(int, windowWidth);
        resize(windowWidth, 720, 720);
        m_window->setProperty("headerTaps", 0);
        showToast(QStringLiteral("Saved"), QStringLiteral("Your changes are saved"));
        QQuickItem *card = item(QStringLiteral("toastCard"));
        QVERIFY(card);
        for (const char *part : {"toastCard", "toastIcon", "toastFirstLine", "toastSecondLine"}) {
            const int before = m_window->property("headerTaps").toInt();
            click(item(QString::fromLatin1(part)));
            QVERIFY2(m_window->property("headerTaps").toInt() == before + 1, part);
        }
        QVERIFY(ToastPresenter::instance().isVisible());
    }

    // Under a header bar the card comes to rest below it, slides in from
    // under its edge (nothing of it is drawn or hit over the header, even on
    // the way), and follows it when the header goes while the toast shows.
    void cardRestsBelowTheHeader()
    {
        ToastPresenter &presenter = ToastPresenter::instance();
        // The inset lives in a shared presenter, so it is put back even when a check returns
        // early.
        const auto restore = qScopeGuard([&] { presenter.setTopInset(0); });
        presenter.setTopInset(80);
        m_window->setProperty("headerTaps", 0);
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Saved"), QVariant(), 5000);
        FrameScheduler::flush();
        QQuickItem *lane = item(QStringLiteral("toastLane"));
        QQuickItem *card = item(QStringLiteral("toastCard"));
        QVERIFY(lane && card);
        QVERIFY(lane->clip());
        QCOMPARE(lane->y(), 80.0);
        // The lane starts at the header's edge, 80, and the bar rests 16 lower: 96 in the window.
        QTRY_COMPARE(card->mapToScene(QPointF(0, 0)).y(), 96.0);
        // Half way in, the close icon lies over the header: a click there is the header's.
        QQuickItem *bar = item(QStringLiteral("toastBar"));
        // Set by hand, the bar's top is at 80 - 40 = 40 in the window. The lane clips, and a
        // clipping item passes no clicks outside its bounds to its children, so the click reaches
        // the header and the toast stays.
        bar->setY(-40);
        const QPointF closeAt = item(QStringLiteral("toastClose"))->mapToScene(QPointF(12, 12));
        QVERIFY(closeAt.y() < 80);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, closeAt.toPoint());
        QCOMPARE(m_window->property("headerTaps").toInt(), 1);
        QVERIFY(presenter.isVisible());
        bar->setY(16);
        presenter.setTopInset(0);
        QCOMPARE(card->mapToScene(QPointF(0, 0)).y(), 16.0);
        // A NaN inset is taken as 0.
        presenter.setTopInset(qQNaN());
        QCOMPARE(presenter.topInset(), 0.0);
    }

    void sideSheetReturnsItsValue()
    {
        openSheet(QString(), 300, {{QStringLiteral("properties"), QVariantMap{{QStringLiteral("label"), QStringLiteral("picked")}}}});
        QQuickItem *panel = item(QStringLiteral("sheetPanel"));
        QVERIFY(panel);
        // 300 of 720 is 42%: the panel gets 80% of the page area.
        QCOMPARE(panel->width(), 512.0);
        QCOMPARE(panel->height(), 576.0);
        // Flush with the right and bottom edges: 1280 - 512 = 768 and 720 - 576 = 144.
        QTRY_COMPARE(panel->x(), 768.0);
        QCOMPARE(panel->y(), 144.0);
        QQuickItem *content = item(QStringLiteral("testContent"));
        QVERIFY(content);
        QCOMPARE(content->width(), 512.0);
        QCOMPARE(content->height(), 576.0);

        click(item(QStringLiteral("choose")));
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QCOMPARE(m_window->property("result").toString(), QStringLiteral("picked"));
        QVERIFY(!SheetPresenter::instance().anyOpen());
        QTRY_VERIFY(!item(QStringLiteral("sheetPanel")));
    }

    void barrierTapDismisses()
    {
        openSheet(QString(), 300);
        QQuickItem *panel = item(QStringLiteral("sheetPanel"));
        QTRY_COMPARE(panel->x(), 768.0);
        // This point is left of the panel, which starts at 768, so it lands on the barrier.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        // undefined from QML arrives as an invalid QVariant, which is distinct from the "unset"
        // text of a sheet still open.
        QVERIFY(!m_window->property("result").isValid());
        QTRY_VERIFY(!item(QStringLiteral("sheetPanel")));
    }

    void leavingSheetTakesNoTaps()
    {
        m_window->setProperty("pageTaps", 0);
        openSheet(QString(), 300, {{QStringLiteral("properties"), QVariantMap{{QStringLiteral("label"), QStringLiteral("picked")}}}});
        QTRY_VERIFY(allSettled(m_window->contentItem(), 768.0));
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(m_window->property("resultCount").toInt(), 1);
        // Still over the page while it slides away, the panel lets a tap through.
        QQuickItem *panel = item(QStringLiteral("sheetPanel"));
        QVERIFY(panel);
        // If the panel had already slid past 1200, the tap below could miss it and prove nothing.
        // The tapped point, 1240 by 164, lies on the page control and, with the panel at rest, on
        // the sheet's choose button.
        QVERIFY(panel->x() < 1200);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(1240, 164));
        QCOMPARE(m_window->property("pageTaps").toInt(), 1);
        QVERIFY(!m_window->property("result").isValid());
        QTRY_VERIFY(!item(QStringLiteral("sheetPanel")));
    }

    void bottomSheetOnNarrowWindows()
    {
        resize(800, 720, 720);
        QVERIFY(!AppState::instance().showingMobileDropup());
        openSheet(QString(), 200, {{QStringLiteral("unfocus"), true}});
        QQuickItem *panel = item(QStringLiteral("sheetPanel"));
        QVERIFY(panel);
        // Below the wide layout a sheet spans the window width, keeps the height asked for and
        // rests on the bottom edge: 720 - 200 = 520.
        QCOMPARE(panel->width(), 800.0);
        QCOMPARE(panel->height(), 200.0);
        QTRY_COMPARE(panel->y(), 520.0);
        QCOMPARE(panel->x(), 0.0);
        QTRY_VERIFY(AppState::instance().showingMobileDropup());

        // A tap on the sheet outside its controls moves the focus to the given node.
        QQuickItem *target = item(QStringLiteral("unfocusTarget"));
        QVERIFY(!target->hasActiveFocus());
        click(panel, QPointF(20, 150));
        QVERIFY(target->hasActiveFocus());
        QVERIFY(SheetPresenter::instance().anyOpen());

        QTest::keyClick(m_window.get(), Qt::Key_Escape); // focus is outside the sheet now
        // Escape works through the focus, so with the focus elsewhere it leaves the sheet open;
        // the button still closes it.
        QVERIFY(SheetPresenter::instance().anyOpen());
        click(item(QStringLiteral("choose")));
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QTRY_VERIFY(!AppState::instance().showingMobileDropup());
    }

    void escapeDismissesAndFocusReturns()
    {
        QQuickItem *field = item(QStringLiteral("pageField"));
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());
        openSheet(QString(), 300);
        QTRY_VERIFY(item(QStringLiteral("sheetPanel")));
        QVERIFY(!field->hasActiveFocus()); // the page's keys do not reach under the sheet
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QVERIFY(!m_window->property("result").isValid());
        // The field had the focus when the sheet opened and gets it back without being asked, so
        // typing can go on.
        QVERIFY(field->hasActiveFocus());
    }

    void stackedSheets()
    {
        openSheet(QString(), 300, {{QStringLiteral("properties"), QVariantMap{{QStringLiteral("label"), QStringLiteral("below")}}}});
        openSheet(QString(), 300, {{QStringLiteral("properties"), QVariantMap{{QStringLiteral("label"), QStringLiteral("above")}}}});
        QCOMPARE(SheetPresenter::instance().count(), 2);
        // The topmost choose button belongs to the upper sheet.
        QTRY_VERIFY(allSettled(m_window->contentItem(), 768.0));
        // Both sheets have the same size and place, so the point is on both choose buttons; one
        // result, from the upper sheet, shows that the click went no deeper.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(1240, 164));
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QCOMPARE(m_window->property("result").toString(), QStringLiteral("above"));
        QCOMPARE(SheetPresenter::instance().count(), 1);

        // Outside any sheet, Dropup.close does nothing.
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "closeFromOutside"));
        QCOMPARE(SheetPresenter::instance().count(), 1);
    }

    void contentFromAFile()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("ProbeDropupWidget.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nimport Ondrix.Common\n"
                   "Item { objectName: \"fileContent\"; property string word: \"\"\n"
                   "  function finish() { Dropup.close(word + \"!\") } }\n");
        // Closing writes the buffered text to disk before the engine loads the file.
        file.close();
        openSheet(QUrl::fromLocalFile(file.fileName()), 300,
                  {{QStringLiteral("properties"), QVariantMap{{QStringLiteral("word"), QStringLiteral("done")}}}});
        QQuickItem *content = item(QStringLiteral("fileContent"));
        QVERIFY(content);
        // finish() calls Dropup.close from inside the loaded content, so it closes the sheet that
        // holds it.
        QVERIFY(QMetaObject::invokeMethod(content, "finish"));
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QCOMPARE(m_window->property("result").toString(), QStringLiteral("done!"));
    }

    // A sheet asked for by name shows the view registered under it; a name
    // nobody registered is refused, reported and dismissed without a value.
    void sheetsByName_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::newRow("registered") << true;
        QTest::newRow("unknown") << false;
    }
    void sheetsByName()
    {
        QFETCH(bool, registered);
        ViewRegistry &views = ViewRegistry::instance();
        const QString name = QStringLiteral("ProbeSheetWidget");
        if (registered)
            views.registerView(name, QStringLiteral("RoutePlaceholderPage"), QmlModule::kKit);
        // The registry is shared, so the name is removed again however the row ends; otherwise the
        // unknown row could find it.
        auto cleanup = qScopeGuard([&] { views.unregisterView(name); });
        QSignalSpy refused(&views, &ViewRegistry::viewRefused);
        // Announced ahead, this warning does not fail the test; if it never came, QtTest would
        // report that as a failure.
        if (!registered)
            QTest::ignoreMessage(QtWarningMsg, "View ProbeSheetWidget refused: no view of this name is registered");

        // The presenter is called directly here, past the probe, so the result is read from the
        // future and not from the window's properties.
        DropupRoute *sheet = SheetPresenter::instance().open(
            DropupWidget::named(name, {{QStringLiteral("routeName"), QStringLiteral("Picked")}}), 300);
        QCOMPARE(sheet->view(), name);
        // The host may dismiss it while it opens.
        const QFuture<QVariant> result = sheet->result();
        if (!registered) {
            QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
            QVERIFY(result.isFinished());
            QVERIFY(!result.result().isValid());
            QCOMPARE(refused.count(), 1);
            return;
        }
        QQuickItem *content = item(QStringLiteral("sheetContent"));
        QVERIFY(content);
        QTRY_VERIFY(!content->childItems().isEmpty());
        QCOMPARE(content->childItems().first()->property("routeName").toString(), QStringLiteral("Picked"));
        QCOMPARE(refused.count(), 0);
        QVERIFY(!result.isFinished());
        // pop() completes the future before it returns, so there is no wait.
        SheetPresenter::instance().pop(QStringLiteral("chosen"));
        QVERIFY(result.isFinished());
        QCOMPARE(result.result(), QVariant(QStringLiteral("chosen")));
    }

    void contentThatCannotLoadIsDismissed()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Sheet content cannot be shown")));
        openSheet(QUrl::fromLocalFile(QStringLiteral("/nonexistent/MissingDropupWidget.qml")), 300);
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QVERIFY(!m_window->property("result").isValid());
        QVERIFY(!SheetPresenter::instance().anyOpen());
    }
};

ONDRIX_TEST_MAIN(TestOverlayViews)
#include "tst_overlay_views.moc"
