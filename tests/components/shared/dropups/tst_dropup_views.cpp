// The kit's sheets as users meet them: opened through the sheet presenter in
// an offscreen window, each loads without a QML warning on both layouts, and
// its buttons, glyphs and texts do what the sheet promises.

#include "support/test_registry.h"
#include "common/utils/ui_timing.h"
#include "support/test_views.h"
#include "common/notifiers/app_state.h"
#include "common/upload/upload_data.h"
#include "components/shared/dropups/dropup_views.h"
#include "ff/window_metrics.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "ff/frame_scheduler.h"
#include "support/api_test_support.h"
#include "common/utils/sheet_presenter.h"
#include "common/utils/toast_presenter.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using testsupport::findLastItem;
using testsupport::joined;

using namespace ApiTestSupport;

namespace {

// The window the tests drive. open() sets result to "unset" and replaces it when the sheet's
// promise resolves, turning undefined into null so that a test can ask isNull(). The callback
// functions are factories: calling pendingCallback() returns the function to hand to a sheet. Each
// run of that function counts one call and parks its promise in pending, and settle() then
// resolves or rejects the oldest one.
const char *kProbe = R"(
import QtQuick
import Ondrix.Common
import Ondrix.Components

Window {
    id: win
    width: 1280
    height: 720
    visible: true

    property var result: "unset"
    property int resultCount: 0
    property int calls: 0
    property var pending: []
    property bool failNext: false

    SheetHost { anchors.fill: parent }
    ToastHost { anchors.fill: parent }

    property Component icon: Component { Text { objectName: "actionIcon"; text: "*"; color: "white" } }

    function open(source, properties, height) {
        win.result = "unset"
        DropupUtils.showDropup(source, win, height, { properties: properties }).then(function (r) {
            win.result = r === undefined ? null : r
            win.resultCount += 1
        })
    }

    // A callback that finishes when the test says so.
    function pendingCallback() {
        return function () {
            win.calls += 1
            return new Promise(function (resolve, reject) { win.pending.push({ resolve: resolve, reject: reject }) })
        }
    }
    function settle(ok) {
        const p = win.pending.shift()
        if (ok) p.resolve(); else p.reject("no")
    }
    function reset() { win.pending = [] }
    function countingCallback() { return function () { win.calls += 1 } }
    function throwingCallback() { return function () { win.calls += 1; throw new Error("refused") } }
}
)";

// Tests name a sheet by its file name only, and open() puts this in front.
const QString kDropups = QStringLiteral("qrc:/Ondrix/Components/shared/dropups/");

// outcome keeps its first value throughout these tests, so sharing never falls back to a copy here
// and the only "copied" toasts come from the copy button.
class RecordingShareSheetPlugin : public SharePlugin {
public:
    QList<QPair<QString, QString>> shared;
    // What this desktop's share service answers.
    Outcome outcome = Outcome::SheetOpened;
    Outcome share(const QString &text, const QString &subject) override
    {
        // plainLinkShareSheet relies on this: pressing share with an empty address must leave the
        // list empty.
        if (text.isEmpty())
            return Outcome::Refused;
        shared.append({text, subject});
        return outcome;
    }
};

} // namespace

// Sheets are opened from QML and pressed with real mouse events, while the results are read from
// the probe window's properties. A failed check inside one of the helpers ends that helper only,
// not the test that called it.
class TestDropupViews : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    QQuickWindow *m_window = nullptr;
    FakePlatform m_platform;
    PluginRegistry m_registry;
    RecordingShareSheetPlugin *m_share = nullptr;
    AppRouter *m_router = nullptr;

    // Takes the last match, since item names repeat when sheets are stacked: in
    // closedWhileConfirmRuns both sheets have a "sheetPanel", and the one wanted is the upper.
    QQuickItem *item(const QString &name) const
    {
        return findLastItem(m_window->contentItem(), name);
    }
    // The root item of the sheet's view, or null as long as the view has not been loaded into its
    // area. open() waits on exactly that change.
    QQuickItem *content() const
    {
        QQuickItem *area = item(QStringLiteral("sheetContent"));
        return area && !area->childItems().isEmpty() ? area->childItems().constFirst() : nullptr;
    }
    QVariant eval(QObject *scope, const QString &expression)
    {
        QQmlExpression e(qmlContext(scope), scope, expression);
        return e.evaluate();
    }

    // The window and WindowMetrics are set together because the layout choice follows the metrics
    // while the items follow the window; with only one changed, a sheet would be laid out for a
    // size it does not have.
    void resize(int width, int height = 720)
    {
        m_window->resize(width, height);
        WindowMetrics::instance().setWindowSize(QSizeF(width, height));
        WindowMetrics::instance().setPageContainerHeight(height);
        WindowMetrics::instance().setDesktopBottomPlayerHeight(0);
        FrameScheduler::flush();
        // The resize reaches the scene through the event loop, so the new width is waited for
        // before anything is measured.
        QTRY_COMPARE(m_window->contentItem()->width(), double(width));
    }

    // Opens a sheet from the view and waits until it has slid in.
    void open(const QString &file, const QVariantMap &properties, double height = 360)
    {
        // Goes through the probe's open() and not straight to the presenter, so the opener's
        // promise is part of what is tested. result and resultCount follow from this call.
        QVERIFY(QMetaObject::invokeMethod(m_window, "open", Q_ARG(QVariant, kDropups + file),
                                          Q_ARG(QVariant, properties), Q_ARG(QVariant, height)));
        // If the view does not load, the QML messages collected so far become the failure text,
        // which names the faulty line instead of just reporting a timeout.
        QTRY_VERIFY2(content(), qPrintable(joined(m_h->messages())));
        QQuickItem *panel = item(QStringLiteral("sheetPanel"));
        QVERIFY(panel);
        // A side sheet slides in from the right and a bottom sheet from below, so each is at rest
        // when its far edge meets the window's. Waiting for this keeps later clicks from landing
        // where a button has not arrived yet.
        const bool side = SheetPresenter::instance().top()->isSideSheet();
        if (side)
            QTRY_COMPARE(panel->x() + panel->width(), double(m_window->width()));
        else
            QTRY_COMPARE(panel->y() + panel->height(), double(m_window->height()));
    }

    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(target->isVisible());
        // The centre is mapped to window coordinates and clicked there, so the press passes
        // through the scene as a user's would; an item lying on top would catch it.
        const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, at.toPoint());
    }
    // Reads an alias that the view's root item offers for its button. It needs a sheet whose view
    // is loaded, because content() is used without a check.
    QQuickItem *button(const char *alias) { return content()->property(alias).value<QQuickItem *>(); }

    // Popping only starts the closing movement. Waiting until no panel is left keeps item() from
    // finding parts of the old sheet in the next test.
    void closeAll()
    {
        while (SheetPresenter::instance().anyOpen())
            SheetPresenter::instance().pop();
        QTRY_VERIFY(!item(QStringLiteral("sheetPanel")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sheets open and close in a tenth of their time.
        UiTiming::setScale(0.1);
        // Comes before any sheet is opened, and the registry and the router below are in place
        // before the QML window is created, so the views find them from the start.
        DropupViews::install();
        QVERIFY(startPlatform(m_platform));
        m_share = new RecordingShareSheetPlugin;
        m_registry.registerPlugin(QString::fromLatin1(NativePluginNames::kShare), m_share);
        PluginRegistry::setInstance(&m_registry);
        m_router = createRouter(this);
        AppRouter::setCurrent(m_router);
        TestViews::setRootNavigatorShown(true);

        m_h = std::make_unique<QmlHarness>();
        m_window = qobject_cast<QQuickWindow *>(m_h->create(kProbe));
        QVERIFY2(m_window, qPrintable(joined(m_h->messages())));
        // Mouse events are of use only once the window is exposed, so the first test must not
        // start sooner.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    // The size comes first because every test without a width of its own counts on 1280, which
    // gives side sheets.
    void init()
    {
        resetSession(m_platform);
        storeTokens(validJwt(), validJwt());
        TestViews::setRootNavigatorShown(true);
        resize(1280);
        closeAll();
        ToastPresenter::instance().dismiss();
        m_share->shared.clear();
        m_window->setProperty("calls", 0);
        // Drops promises that an earlier test left unsettled, since settle() takes the oldest one
        // and would otherwise answer the wrong callback.
        QVERIFY(QMetaObject::invokeMethod(m_window, "reset"));
        m_window->setProperty("resultCount", 0);
        // Last, so that a warning raised while the leftovers above are cleared away is not held
        // against the coming test.
        m_h->clearMessages();
    }

    // The sheets are closed before the messages are checked, so warnings that appear only while a
    // view is torn down count as failures too. This check is also what makes everySheetLoads a
    // test for warnings.
    void cleanup()
    {
        closeAll();
        CHECK_NO_MESSAGES(*m_h);
    }

    // Members are destroyed in reverse order, which would leave m_h, the first one, until after
    // the platform and the registry. Resetting it here ends the QML engine while both still exist.
    void cleanupTestCase()
    {
        closeAll();
        m_h.reset();
    }

    // ---- every sheet, both layouts ----

    void everySheetLoads_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<int>("width");
        // One width on each side of the 1080 limit. Eight sheets at two widths make sixteen rows,
        // and the suffix keeps their names apart.
        for (int width : {1280, 800}) {
            const QByteArray suffix = width >= 1080 ? " (side sheet)" : " (bottom sheet)";
            QTest::newRow("confirmation" + suffix) << "ConfirmationDropupWidget.qml"
                << QVariantMap{{"title", "Delete Song?"}, {"message", "It goes for good."}, {"confirmButtonText", "Delete Song"}}
                << width;
            QTest::newRow("two actions" + suffix) << "TwoActionsDropupWidget.qml"
                << QVariantMap{{"title", "Choose action"}, {"firstActionText", "Copy"}, {"secondActionText", "Delete"}}
                << width;
            QTest::newRow("share" + suffix) << "ShareDropupWidget.qml"
                << QVariantMap{{"entityType", "song"}, {"entityName", "Song by Artist"}, {"link", "https://x.example/s/1"}}
                << width;
            QTest::newRow("plain link share" + suffix) << "WhatsAppSmsShareDropupWidget.qml"
                << QVariantMap{{"title", "Share ticket scan url"}, {"message", ""}, {"url", "https://x.example/t/1"}}
                << width;
            QTest::newRow("verification" + suffix) << "KYCRequiredDropupWidget.qml"
                << QVariantMap{{"isErrorAlert", true}} << width;
            QTest::newRow("playlist delete" + suffix) << "PlaylistDeleteDropupWidget.qml"
                << QVariantMap{{"playlistId", 42}} << width;
            QTest::newRow("logout" + suffix) << "LogoutDropupWidget.qml" << QVariantMap{} << width;
            QTest::newRow("choose source" + suffix) << "UploadOptionSelectionWidget.qml" << QVariantMap{} << width;
        }
    }

    // Each sheet is opened with the least it needs and only its frame is measured; its own texts
    // and buttons are left to the tests below.
    void everySheetLoads()
    {
        QFETCH(QString, file);
        QFETCH(QVariantMap, properties);
        QFETCH(int, width);
        resize(width);
        open(file, properties);

        // The frame: full width of its panel, bottom aligned, the dismiss handle first.
        QQuickItem *box = item(QStringLiteral("sheetFrameBox"));
        QVERIFY(box);
        QQuickItem *panel = item(QStringLiteral("sheetPanel"));
        // The box has to match the panel in both directions. A frame sized by its content would
        // leave part of the panel bare.
        QCOMPARE(box->width(), panel->width());
        QCOMPARE(box->height(), panel->height());
        QQuickItem *frameContent = item(QStringLiteral("sheetFrameContent"));
        QQuickItem *chevron = item(QStringLiteral("dismissChevron"));
        // Both positions are taken in scene coordinates, because the two items need not share a
        // parent and their own y values could not be compared.
        QVERIFY(chevron->mapToScene(QPointF()).y() < frameContent->mapToScene(QPointF()).y());
        QCOMPARE(item(QStringLiteral("sheetFrameBackground"))->property("color").value<QColor>().rgba(),
                 QRgb(0xFF111111));
    }

    // "Choose Source": its one option closes the sheet with the gallery; the
    // pick then opens the file dialog. Dismissed, nothing is picked and a
    // narrow window's dropup flag goes back to false.
    void chooseSourcePicksFromTheGallery_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("choose");
        QTest::newRow("large, gallery") << 1280 << true;
        QTest::newRow("narrow, gallery") << 800 << true;
        QTest::newRow("narrow, dismissed") << 800 << false;
    }
    void chooseSourcePicksFromTheGallery()
    {
        QFETCH(int, width);
        QFETCH(bool, choose);
        resize(width);
        // Stands in for the system's file dialog: it counts the calls, keeps the last request and
        // answers with no file, as a user who cancels would. With a real dialog the test would
        // wait for input.
        struct Dialog : FileDialogPort {
            int asked = 0;
            FileDialogRequest last;
            QCoro::Task<QStringList> choose(QObject *, FileDialogRequest request) override
            {
                ++asked;
                last = request;
                co_return QStringList{};
            }
        };
        auto dialog = std::make_shared<Dialog>();
        // The setter returns the port used until now. It is kept so that the last line can put it
        // back, as the setting is global and outlives this test.
        const std::shared_ptr<FileDialogPort> before = UploadData::setFileDialog(dialog);
        bool done = false;
        // Starts with one entry, so the later isEmpty() proves that the awaited result was really
        // assigned and not that nothing happened.
        QList<SelectedFile> picked{SelectedFile{}};
        // Started without waiting, because the sheet has to be pressed while the pick is pending.
        // The locals are passed as pointers and not captured, since captures would be gone once
        // this statement ends.
        [](QObject *requester, bool *done, QList<SelectedFile> *picked) -> QCoro::Task<void> {
            *picked = co_await UploadData::selectMediaWithSourceBottomSheet(requester, QColor(0x30, 0x30, 0x30));
            *done = true;
        }(m_window, &done, &picked);
        QTRY_VERIFY(content());
        QCOMPARE(content()->property("galleryOption").value<QQuickItem *>() != nullptr, true);
        QQuickItem *frame = item(QStringLiteral("sheetFrameBackground"));
        // The colour handed in by the caller must reach the frame in place of the standard dark
        // one checked in everySheetLoads.
        QCOMPARE(frame->property("color").value<QColor>(), QColor(0x30, 0x30, 0x30));
        // A side sheet of 30% of the window each way, its left corners rounded by
        // 28 and those at the window's edge square; a bottom sheet rounds its top.
        const bool side = SheetPresenter::instance().top()->isSideSheet();
        QCOMPARE(side, width >= 1080);
        const QList<double> corners{frame->property("tl").toDouble(), frame->property("tr").toDouble(),
                                    frame->property("bl").toDouble(), frame->property("br").toDouble()};
        QCOMPARE(corners, side ? (QList<double>{28, 0, 28, 0}) : (QList<double>{32, 32, 0, 0}));
        if (side) {
            QQuickItem *sidePanel = item(QStringLiteral("sheetPanel"));
            // At 1280 by 720 this comes to 384 by 216. This sheet is smaller than the window in
            // height too, which is why its left corners can be seen and are rounded.
            QCOMPARE(sidePanel->width(), 0.3 * m_window->width());
            QCOMPARE(sidePanel->height(), 0.3 * m_window->height());
            QCOMPARE(frame->width(), sidePanel->width());
            QCOMPARE(frame->height(), sidePanel->height());
        }
        QVERIFY(findLastItem(m_window->contentItem(), "chooseSourceTitle"));
        QCOMPARE(findLastItem(m_window->contentItem(), "chooseSourceTitle")->property("text").toString(), QStringLiteral("Choose Source"));
        // The flag is checked for a narrow window only; it is set while the sheet is up and has to
        // be down again by the end in every row.
        if (width < 1080)
            QTRY_VERIFY(AppState::instance().showingMobileDropup());
        if (choose) {
            // Once slid in.
            QQuickItem *panel = item(QStringLiteral("sheetPanel"));
            QVERIFY(panel);
            if (SheetPresenter::instance().top()->isSideSheet())
                QTRY_COMPARE(panel->x() + panel->width(), double(m_window->width()));
            else
                QTRY_COMPARE(panel->y() + panel->height(), double(m_window->height()));
            click(button("galleryOption"));
        } else {
            // Closes without a choice. The pick must then end by itself with an empty list and
            // without ever asking the dialog.
            SheetPresenter::instance().pop();
        }
        QTRY_VERIFY(done);
        QVERIFY(picked.isEmpty());
        QCOMPARE(dialog->asked, choose ? 1 : 0);
        // The request has to be for a single file, limited to the image extensions.
        if (choose)
            QVERIFY(!dialog->last.multiple && dialog->last.extensions == UploadData::imageExtensions());
        // Waited for and not read at once, because the flag may fall only after the pick has
        // returned.
        QTRY_VERIFY(!AppState::instance().showingMobileDropup());
        UploadData::setFileDialog(before);
    }

    // ---- the dismiss handle ----

    void dismissHandle_data()
    {
        // The two widths are neighbours on the limit: 1080 is already a side sheet and 1079 is
        // still a bottom sheet. The grab bar belongs to the bottom sheet alone, and the two
        // layouts use different glyphs.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("grabBar");
        QTest::addColumn<uint>("chevron");
        QTest::newRow("1080: side sheet") << 1080 << false << 0xEA6Eu;
        QTest::newRow("1079: bottom sheet") << 1079 << true << 0xEA4Eu;
    }

    void dismissHandle()
    {
        QFETCH(int, width);
        QFETCH(bool, grabBar);
        QFETCH(uint, chevron);
        resize(width);
        open(QStringLiteral("KYCRequiredDropupWidget.qml"), {});
        QQuickItem *bar = item(QStringLiteral("grabBar"));
        QCOMPARE(bar->isVisible(), grabBar);
        if (grabBar) {
            // A quarter of the window, fractions included: 1079 gives 269.75, so the expected
            // value must be a double and not an integer division.
            QCOMPARE(bar->width(), width / 4.0);
            QCOMPARE(bar->height(), 5.0);
        }
        QQuickItem *glyph = item(QStringLiteral("dismissChevron"));
        // Compares the first code point. An empty text gives 0 here and fails the check instead of
        // reading past the end.
        QCOMPARE(glyph->property("text").toString().toUcs4().value(0), chevron);
        QCOMPARE(glyph->property("font").value<QFont>().family(), QStringLiteral("remixicon"));
        QCOMPARE(glyph->property("font").value<QFont>().pixelSize(), 26);

        click(glyph);
        // Closing by the handle resolves the opener's promise once, with null as its result.
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QVERIFY(m_window->property("result").isNull());
        QVERIFY(!SheetPresenter::instance().anyOpen());
    }

    // A handle with its own handler leaves the closing to it.
    void dismissHandleWithOwnHandler()
    {
        // Built in the harness's own engine, because the component is instantiated inside that
        // engine's scene. The frame's callback counts on the parent item, which content() then
        // returns.
        QQmlComponent component(&m_h->engine());
        component.setData(R"(
            import QtQuick
            import Ondrix.Common
            import Ondrix.Components
            Item {
                property int clicks: 0
                DropupSheetFrame { dismissIconClickCallback: () => parent.clicks++ }
            })", QUrl(QStringLiteral("qrc:/tests/OwnHandler.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // Calls the probe directly, since the open() helper takes a file name and here the source
        // is a component object.
        QVERIFY(QMetaObject::invokeMethod(m_window, "open", Q_ARG(QVariant, QVariant::fromValue<QObject *>(&component)),
                                          Q_ARG(QVariant, QVariantMap()), Q_ARG(QVariant, 360.0)));
        QTRY_VERIFY(content());
        // The helper's wait for the slide is missing on this path, so it is done by hand; 1280 is
        // the width that init() has set.
        QTRY_COMPARE(item(QStringLiteral("sheetPanel"))->x() + item(QStringLiteral("sheetPanel"))->width(), 1280.0);
        click(item(QStringLiteral("dismissChevron")));
        QCOMPARE(content()->property("clicks").toInt(), 1);
        // With a handler of its own the handle must do nothing besides calling it, so the sheet
        // stays up and the promise stays open.
        QVERIFY(SheetPresenter::instance().anyOpen());
        QCOMPARE(m_window->property("resultCount").toInt(), 0);
    }

    // ---- confirmation ----

    void confirmationMessage_data()
    {
        QTest::addColumn<QVariant>("message");
        QTest::addColumn<bool>("shown");
        // Null hides the message line, but an empty string does not. The same difference is kept
        // by ConfirmationDropupModel::widget, which leaves the property out for a missing message.
        QTest::newRow("none") << QVariant::fromValue(nullptr) << false;
        QTest::newRow("empty") << QVariant(QString()) << true;
        QTest::newRow("text") << QVariant(QStringLiteral("It goes for good.")) << true;
    }

    void confirmationMessage()
    {
        QFETCH(QVariant, message);
        QFETCH(bool, shown);
        open(QStringLiteral("ConfirmationDropupWidget.qml"),
             {{"title", "Delete Song?"}, {"message", message}, {"confirmButtonText", "Delete Song"}});
        QQuickItem *title = item(QStringLiteral("confirmationTitle"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Delete Song?"));
        QCOMPARE(title->property("font").value<QFont>().pixelSize(), 18);
        QQuickItem *text = item(QStringLiteral("confirmationMessage"));
        QCOMPARE(text->isVisible(), shown);
        if (shown) {
            QCOMPARE(text->property("font").value<QFont>().pixelSize(), 13);
            // Holds for the empty message as well: the line keeps its height although there is
            // nothing to read in it.
            QVERIFY(text->height() > 0);
        }
        QCOMPARE(button("confirmButton")->property("text").toString(), QStringLiteral("Delete Song"));
    }

    // The action runs while the sheet shows its spinner; a second press does
    // nothing; the sheet closes itself once the action is done.
    void confirmRunsOnceThenCloses()
    {
        // Reads the factory from the window and calls it, which yields the function given to the
        // sheet. That function returns a promise nobody settles until the test does, so the sheet
        // stays busy for as long as needed.
        const QJSValue callback = m_h->engine().toScriptValue(m_window).property("pendingCallback").call();
        open(QStringLiteral("ConfirmationDropupWidget.qml"),
             {{"title", "Clear queue?"}, {"confirmButtonText", "Clear"}, {"confirmCallback", QVariant::fromValue(callback)}});
        // The haptic counter belongs to the whole process, so only the difference from this value
        // can be compared.
        const int impacts = HapticFeedback::instance().lightImpactCount();
        QQuickItem *confirm = button("confirmButton");
        click(confirm);
        // The second press comes while the first action is still pending. It may neither run the
        // action nor give another haptic tap, so both counters go up by one.
        click(confirm);
        QCOMPARE(m_window->property("calls").toInt(), 1);
        QCOMPARE(HapticFeedback::instance().lightImpactCount(), impacts + 1);
        QVERIFY(confirm->property("loading").toBool());
        QVERIFY(SheetPresenter::instance().anyOpen());

        // Resolves the parked promise; only after this may the sheet close and give its opener the
        // null result.
        QVERIFY(QMetaObject::invokeMethod(m_window, "settle", Q_ARG(QVariant, true)));
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QVERIFY(m_window->property("result").isNull());
        QVERIFY(!SheetPresenter::instance().anyOpen());
    }

    // An action can fail in two ways, by throwing at once or by returning a promise that is
    // rejected later. Both must end the spinner and leave the sheet open.
    void failingActionKeepsSheetOpen_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::newRow("throws") << true;
        QTest::newRow("rejected") << false;
    }

    void failingActionKeepsSheetOpen()
    {
        QFETCH(bool, throws);
        const QJSValue probe = m_h->engine().toScriptValue(m_window);
        const QJSValue callback = probe.property(throws ? "throwingCallback" : "pendingCallback").call();
        open(QStringLiteral("ConfirmationDropupWidget.qml"),
             {{"title", "Block?"}, {"confirmButtonText", "Block"}, {"confirmCallback", QVariant::fromValue(callback)}});
        QQuickItem *confirm = button("confirmButton");
        click(confirm);
        // Only the pending callback has parked a promise. In the "throws" row the list is empty,
        // so there would be nothing to settle.
        if (!throws)
            QVERIFY(QMetaObject::invokeMethod(m_window, "settle", Q_ARG(QVariant, false)));
        QTRY_VERIFY(!confirm->property("loading").toBool());
        QVERIFY(SheetPresenter::instance().anyOpen());
        QCOMPARE(m_window->property("resultCount").toInt(), 0);
        // A script error is the action's own failure, not a warning of the sheet.
        m_h->clearMessages();
    }

    // Closed with the handle while the action runs: closed at once, the
    // action still finishes, and nothing else is closed afterwards.
    void closedWhileConfirmRuns()
    {
        // This sheet lies underneath as the one that must survive; with a single sheet a wrong
        // second close would have nothing to close and would go unseen.
        open(QStringLiteral("KYCRequiredDropupWidget.qml"), {});
        const QJSValue callback = m_h->engine().toScriptValue(m_window).property("pendingCallback").call();
        open(QStringLiteral("ConfirmationDropupWidget.qml"),
             {{"title", "Delete?"}, {"confirmButtonText", "Delete"}, {"confirmCallback", QVariant::fromValue(callback)}});
        QCOMPARE(SheetPresenter::instance().count(), 2);
        click(button("confirmButton"));
        // Dismisses the upper route while its action waits. Its promise resolves although the
        // callback has not finished.
        SheetPresenter::instance().top()->dismiss();
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QVERIFY(QMetaObject::invokeMethod(m_window, "settle", Q_ARG(QVariant, true)));
        // Nothing is supposed to happen after the action ends, so there is no change to wait for.
        // Running the pending events gives a stray close its chance to show before the sheets are
        // counted.
        testsupport::drainEvents();
        QCOMPARE(SheetPresenter::instance().count(), 1);
    }

    // The counting callback would record a run, so calls staying at 0 shows that the button closes
    // the sheet without touching the action.
    void notNowCloses()
    {
        open(QStringLiteral("ConfirmationDropupWidget.qml"),
             {{"title", "Delete?"}, {"confirmButtonText", "Delete"},
              {"confirmCallback", QVariant::fromValue(m_h->engine().toScriptValue(m_window).property("countingCallback").call())}});
        click(button("notNowButton"));
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QCOMPARE(m_window->property("calls").toInt(), 0);
    }

    // ---- two actions ----

    void twoActions_data()
    {
        QTest::addColumn<QByteArray>("alias");
        QTest::newRow("first") << QByteArray("firstButton");
        QTest::newRow("second") << QByteArray("secondButton");
    }

    void twoActions()
    {
        QFETCH(QByteArray, alias);
        const QJSValue probe = m_h->engine().toScriptValue(m_window);
        const QJSValue counting = probe.property("countingCallback").call();
        // The other button gets a callback that fails. If the two were mixed up, the failure would
        // keep the sheet open and the wait for a result would run out.
        const QJSValue other = probe.property("throwingCallback").call();
        const bool first = alias == "firstButton";
        open(QStringLiteral("TwoActionsDropupWidget.qml"),
             {{"title", "Choose action"}, {"firstActionText", "Copy"}, {"secondActionText", "Delete"},
              {"firstActionIcon", m_window->property("icon")}, {"secondActionIcon", m_window->property("icon")},
              {"firstActionCallback", QVariant::fromValue(first ? counting : other)},
              {"secondActionCallback", QVariant::fromValue(first ? other : counting)}});
        QQuickItem *b = button(alias.constData());
        // The icon arrives as a Component, and this checks that the button has really created an
        // item from it.
        QVERIFY(b->property("iconItem").value<QQuickItem *>());
        QCOMPARE(b->property("text").toString(), first ? QStringLiteral("Copy") : QStringLiteral("Delete"));
        click(b);
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QCOMPARE(m_window->property("calls").toInt(), 1);
    }

    // ---- share ----

    void shareSheet()
    {
        // 200 extra characters make the link too long for its line, so the text on screen must be
        // cut while the clipboard and the shared text still hold all of it.
        const QString link = QStringLiteral("https://ondrix.example/collectibles/") + QString(200, QLatin1Char('x'));
        open(QStringLiteral("ShareDropupWidget.qml"), {{"entityType", "nft"}, {"entityName", "Gold Tier"}, {"link", link}});
        QCOMPARE(item(QStringLiteral("shareTitle"))->property("text").toString(), QStringLiteral("Share collectible"));
        QCOMPARE(item(QStringLiteral("shareDescription"))->property("text").toString(),
                 QStringLiteral("Share this collectible with someone directly using the link below"));
        QCOMPARE(item(QStringLiteral("shareButtonLabel"))->property("text").toString(), QStringLiteral("Share nft"));
        QQuickItem *linkText = item(QStringLiteral("shareLinkText"));
        QVERIFY(linkText->property("truncated").toBool());
        QCOMPARE(item(QStringLiteral("copyGlyph"))->property("text").toString().toUcs4().value(0), 0xE14Du);
        QCOMPARE(item(QStringLiteral("shareGlyph"))->property("text").toString().toUcs4().value(0), 0xF0F6u);

        click(item(QStringLiteral("copyGlyph")));
        QCOMPARE(QGuiApplication::clipboard()->text(), link);
        // The toast may still be waiting for a frame, so the scheduler is flushed before the
        // presenter is asked.
        FrameScheduler::flush();
        QVERIFY(ToastPresenter::instance().isVisible());
        QCOMPARE(ToastPresenter::instance().message(), QStringLiteral("Link copied to clipboard"));

        click(item(QStringLiteral("shareButton")));
        // Exactly one entry: the copy button pressed before must not have gone through the share
        // service.
        QCOMPARE(m_share->shared,
                 (QList<QPair<QString, QString>>{{"Check out this nft on Ondrix:\n" + link, "Check out this nft on Ondrix"}}));
        // Copying and sharing leave the sheet open.
        QVERIFY(SheetPresenter::instance().anyOpen());
    }

    void plainLinkShareSheet()
    {
        open(QStringLiteral("WhatsAppSmsShareDropupWidget.qml"),
             {{"title", "Share ticket scan url"}, {"message", ""}, {"url", ""}});
        // An empty message keeps its line here too, visible and with a height above zero.
        QQuickItem *message = item(QStringLiteral("shareMessage"));
        QVERIFY(message->isVisible());
        QVERIFY(message->height() > 0);
        QCOMPARE(item(QStringLiteral("shareButtonLabel"))->property("text").toString(), QStringLiteral("Share"));
        // Needed to see the copy at all: the address is empty, so without a known text before it
        // an untouched clipboard could look the same.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        click(item(QStringLiteral("copyGlyph")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        FrameScheduler::flush();
        QVERIFY(ToastPresenter::instance().isVisible());
        // Sharing behaves differently from copying: the empty address was copied and confirmed by
        // a toast, but the share service refuses it and records nothing.
        click(item(QStringLiteral("shareButton")));
        QVERIFY(m_share->shared.isEmpty());
    }

    // ---- identity verification ----

    void verificationSheet_data()
    {
        QTest::addColumn<bool>("isErrorAlert");
        QTest::addColumn<QString>("title");
        QTest::newRow("refusal") << true << "ID Verification Required";
        QTest::newRow("offer") << false << "ID Verification";
    }

    void verificationSheet()
    {
        QFETCH(bool, isErrorAlert);
        QFETCH(QString, title);
        // Sets the screen underneath, which the way back at the end must reach again.
        m_router->goNamed(QStringLiteral("WalletScreen"));
        open(QStringLiteral("KYCRequiredDropupWidget.qml"), {{"isErrorAlert", isErrorAlert}});
        QCOMPARE(item(QStringLiteral("kycTitle"))->property("text").toString(), title);
        QCOMPARE(item(QStringLiteral("kycTitle"))->property("font").value<QFont>().pixelSize(), 22);
        QCOMPARE(item(QStringLiteral("kycMessage"))->property("text").toString(),
                 QStringLiteral("Please complete our identity verification process to enable additional security for your account"));
        click(button("verifyButton"));
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QVERIFY(m_window->property("result").isNull());
        QCOMPARE(m_router->location(), QStringLiteral("/KYCLevelSelectionScreen"));
        // Going back leads to the wallet only if the verification screen was put on top of it and
        // did not take its place.
        m_router->safePop();
        QCOMPARE(m_router->location(), QStringLiteral("/WalletScreen"));
    }

    // Opened without properties, so this also covers the view's default for isErrorAlert. The
    // button closes the sheet and leaves the location alone.
    void verificationNotNow()
    {
        m_router->goNamed(QStringLiteral("WalletScreen"));
        open(QStringLiteral("KYCRequiredDropupWidget.qml"), {});
        click(button("notNowButton"));
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QCOMPARE(m_router->location(), QStringLiteral("/WalletScreen"));
    }

    // ---- playlist delete ----

    void playlistDeleted()
    {
        // The 50 ms delay keeps the request running during the second press. An immediate answer
        // could close the sheet before the button is seen loading.
        m_platform.on("DELETE", QStringLiteral("/api/v1/playlist/42"),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Playlist deleted"}}).withDelay(50));
        const QJSValue callback = m_h->engine().toScriptValue(m_window).property("countingCallback").call();
        open(QStringLiteral("PlaylistDeleteDropupWidget.qml"),
             {{"playlistId", 42}, {"deletedCallback", QVariant::fromValue(callback)}});
        QCOMPARE(item(QStringLiteral("playlistDeleteTitle"))->property("text").toString(), QStringLiteral("Delete Playlist?"));
        QQuickItem *remove = button("deleteButton");
        click(remove);
        click(remove);
        QVERIFY(remove->property("loading").toBool());
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        // Unlike the other sheets, this one closes with a value, so its opener can tell a finished
        // delete from a cancel, which gives null.
        QCOMPARE(m_window->property("result").toString(), QStringLiteral("deleted"));
        QCOMPARE(m_window->property("calls").toInt(), 1);
        // Two presses but one request; a second one would ask the platform to delete a playlist
        // that is already gone.
        QCOMPARE(m_platform.requestCount(QStringLiteral("/api/v1/playlist/42")), 1);
        FrameScheduler::flush();
        QCOMPARE(ToastPresenter::instance().title(), QStringLiteral("Success"));
        QCOMPARE(ToastPresenter::instance().message(), QStringLiteral("Playlist deleted"));
    }

    // "Logout" asks the platform once however often it is pressed, clears the
    // stored session, goes to the welcome screen and closes the sheet.
    void logoutSignsOutOnce()
    {
        // The delay of 80 ms keeps the button busy long enough for the second press to fall into
        // the same logout.
        m_platform.on("GET", QStringLiteral("/logout"),
                      ScriptedReply::json(QJsonObject{{"success", true}}).withDelay(80));
        m_router->goNamed(QStringLiteral("HomeScreen"));
        int welcomes = 0;
        // Counts arrivals and not just the final location, because going to the welcome screen
        // twice would end at the same place.
        const QMetaObject::Connection toWelcome =
            connect(m_router, &AppRouter::locationChanged, this, [&](const QString &location) {
                welcomes += location == QLatin1String("/WelcomeScreen");
            });
        open(QStringLiteral("LogoutDropupWidget.qml"), {});
        QCOMPARE(item(QStringLiteral("logoutTitle"))->property("text").toString(), QStringLiteral("Logout"));
        QCOMPARE(item(QStringLiteral("logoutQuestion"))->property("text").toString(),
                 QStringLiteral("Are you sure you want to logout?"));
        QQuickItem *logout = button("logoutButton");
        click(logout);
        click(logout);
        QVERIFY(logout->property("loading").toBool());
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QTRY_COMPARE(m_router->location(), QStringLiteral("/WelcomeScreen"));
        // The handler writes to a local variable, so it is disconnected before the function ends
        // and before any later navigation could call it.
        disconnect(toWelcome);
        QCOMPARE(welcomes, 1);
        QCOMPARE(m_platform.requestCount(QStringLiteral("/logout")), 1);
        // init() has stored both tokens, so finding neither of them here means that the logout
        // removed them.
        QVERIFY(!stored(QStringLiteral("jwtRefreshToken")).has_value());
        QVERIFY(!stored(QStringLiteral("jwtAccessToken")).has_value());
        QVERIFY(!SheetPresenter::instance().anyOpen());
    }

    // Closing by the handle keeps the user signed in.
    void logoutDismissedKeepsTheSession()
    {
        // No reply is scripted for /logout since no request may be sent. The refresh token still
        // being there shows that the session was not cleared locally either.
        open(QStringLiteral("LogoutDropupWidget.qml"), {});
        click(item(QStringLiteral("dismissChevron")));
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QCOMPARE(m_platform.requestCount(QStringLiteral("/logout")), 0);
        QVERIFY(stored(QStringLiteral("jwtRefreshToken")).has_value());
    }

    void playlistRefusedStaysOpen()
    {
        m_platform.on("DELETE", QStringLiteral("/api/v1/playlist/42"),
                      ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Not yours"}}, 403));
        open(QStringLiteral("PlaylistDeleteDropupWidget.qml"), {{"playlistId", 42}});
        QQuickItem *remove = button("deleteButton");
        click(remove);
        // Makes sure the press has led to a request before the end of loading is waited for; a
        // button that never started would also report false.
        QVERIFY(m_platform.waitForRequest(QStringLiteral("/api/v1/playlist/42")));
        QTRY_VERIFY(!remove->property("loading").toBool());
        FrameScheduler::flush();
        QCOMPARE(ToastPresenter::instance().title(), QStringLiteral("Oops"));
        QCOMPARE(ToastPresenter::instance().message(), QStringLiteral("Not yours"));
        QVERIFY(SheetPresenter::instance().anyOpen());
        // After a refusal the sheet still works: cancel closes it, and the opener gets null and
        // not "deleted".
        click(button("cancelButton"));
        QTRY_COMPARE(m_window->property("resultCount").toInt(), 1);
        QVERIFY(m_window->property("result").isNull());
    }
};

// As the class with its slots is declared in this .cpp file, the moc file is included right after
// it; the slots are found and run by name through that meta object.
ONDRIX_TEST_MAIN(TestDropupViews)
#include "tst_dropup_views.moc"
