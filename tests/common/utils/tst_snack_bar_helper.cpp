// Toasts: the four kinds, when a toast reaches the screen and when it goes,
// one toast at a time, its lines and styles, and where the card sits.

#include "support/test_registry.h"
#include "support/test_views.h"
#include "common/constants/global_constants.h"
#include "ff/window_metrics.h"
#include "ff/frame_scheduler.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/toast_presenter.h"
#include "ff/ionicons.h"
#include "ff/theme_controller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Requests toasts through SnackBarHelper and reads the outcome back from the one ToastPresenter
// instance. A request is queued on FrameScheduler rather than shown at once, so the tests call
// FrameScheduler::flush() before they look at the presenter. The presenter, the window width, the
// root navigator flag, the time scale and the theme are shared by the tests. init() puts the
// navigator and the scale back and takes down the toast before each test and each data row, while
// a test that changes the width or the theme restores it itself.
class TestSnackBarHelper : public QObject {
    Q_OBJECT

private:
    ToastPresenter &presenter() { return ToastPresenter::instance(); }

    // The height stays at 800 and the width alone varies. The flush runs the frame work still
    // queued, so the caller reads a settled layout.
    void setWindowWidth(double width)
    {
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        FrameScheduler::flush();
    }

private Q_SLOTS:
    // 1280 lies above the 1080 at which the card moves to the right (see cardGeometry_data), so
    // the tests start from the large layout. Without a root navigator, requests would be dropped.
    void initTestCase()
    {
        TestViews::setRootNavigatorShown(true);
        setWindowWidth(1280);
    }

    // Qt Test calls this before each data row as well as each plain test. It undoes what a row may
    // leave behind: durations() leaves the scale at 0.01, and droppedWithoutRootNavigator() ends
    // with the navigator hidden.
    void init()
    {
        TestViews::setRootNavigatorShown(true);
        ToastPresenter::setTimeScale(1.0);
        // dismiss() hides the toast at once, without waiting for a frame. The flush after it
        // empties the queue, which the exact pendingCount() checks further down rely on.
        presenter().dismiss();
        FrameScheduler::flush();
    }

    void kinds_data()
    {
        QTest::addColumn<QVariantMap>("kind");
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<QRgb>("background");
        // The lines' colour: white, but near black on the light green card,
        // where white falls short of a readable contrast (2.3 to 1).
        QTest::addColumn<QRgb>("lines");
        // Colours are written alpha first: 0xFF515A5A is opaque with red 0x51, green 0x5A and blue
        // 0x5A. "success" and "green" share the icon 0xEB1E and differ in their background, so the
        // icon alone doesn't tell the kinds apart.
        QTest::newRow("info") << SnackBarType::typeInfo() << 0xEBC9u << QRgb(0xFF515A5A) << QRgb(0xFFFFFFFF);
        QTest::newRow("success") << SnackBarType::typeSuccess() << 0xEB1Eu << QRgb(0xFF17202A) << QRgb(0xFFFFFFFF);
        QTest::newRow("error") << SnackBarType::typeError() << 0xEA13u << QRgb(0xFFB03A2E) << QRgb(0xFFFFFFFF);
        QTest::newRow("green") << SnackBarType::typeGreen() << 0xEB1Eu << QRgb(0xFF22C55D) << QRgb(0xFF111111);
    }

    // Checks a kind twice: first as the plain map that SnackBarType returns, then as the presenter
    // shows it after a real request. A mistake in the map and one in the presenter therefore fail
    // at different lines.
    void kinds()
    {
        QFETCH(QVariantMap, kind);
        QFETCH(uint, codePoint);
        QFETCH(QRgb, background);
        // QVariantMap keeps its keys sorted, hence the alphabetical list. Comparing the whole list
        // also fails if a kind gains a third entry.
        QCOMPARE(kind.keys(), (QStringList{QStringLiteral("backgroundColor"), QStringLiteral("icon")}));
        const QVariantMap icon = kind.value(QStringLiteral("icon")).toMap();
        QCOMPARE(icon.value(QStringLiteral("fontFamily")).toString(), QStringLiteral("Ionicons"));
        QCOMPARE(icon.value(QStringLiteral("codePoint")).toUInt(), codePoint);
        QCOMPARE(kind.value(QStringLiteral("backgroundColor")).value<QColor>().rgba(), background);

        // The card takes the kind's colour and draws its icon in the bundled face.
        SnackBarHelper::showTemplatedSnackbar(kind, QStringLiteral("t"), QVariant(), 3000);
        FrameScheduler::flush();
        QVERIFY(presenter().isVisible());
        QCOMPARE(presenter().backgroundColor().rgba(), background);
        QCOMPARE(presenter().iconText(), Ionicons::glyph(codePoint));
        QCOMPARE(presenter().iconFontFamily(), QStringLiteral("Ionicons"));
        QCOMPARE(presenter().kind(), kind);
        ThemeController &theme = ThemeController::instance();
        // A failed check returns from the test early. The guard still runs then, so a forced Light
        // or Dark mode can't leak into the tests that follow.
        const auto restore = qScopeGuard([&] { theme.setThemeMode(ThemeMode::System); });
        for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
            theme.setThemeMode(mode);
            // The same expected colour holds in both modes: the text colour follows the card's
            // background, not the theme.
            QTEST(presenter().firstLineStyle().color.rgba(), "lines");
            QTEST(presenter().secondLineStyle().color.rgba(), "lines");
        }
    }

    // Changing a returned map must not affect later callers: after this copy turns blue, a new
    // typeError() still gives the red 0xFFB03A2E.
    void kindsAreMadeAfreshOnEachRead()
    {
        QVariantMap first = SnackBarType::typeError();
        first[QStringLiteral("backgroundColor")] = QColor(Qt::blue);
        QCOMPARE(SnackBarType::typeError().value(QStringLiteral("backgroundColor")).value<QColor>().rgba(),
                 QRgb(0xFFB03A2E));
    }

    void bundledGlyphsAreInTheFont()
    {
        // The designed code points are drawn through the bundled Ionicons face.
        for (char32_t cp : {Ionicons::informationCircle, Ionicons::checkmarkCircle, Ionicons::alertCircle, Ionicons::close}) {
            const QString glyph = Ionicons::glyph(cp);
            // One UTF-16 unit means that the glyph lies in the basic plane and needs no surrogate
            // pair, so at(0) below is the whole character.
            QCOMPARE(glyph.size(), 1);
            QVERIFY(glyph.at(0).unicode() >= 0xF100 && glyph.at(0).unicode() <= 0xF4FF);
        }
        // A code point that already lies in the bundled face's range, 0xF100 to 0xF4FF, comes back
        // unchanged.
        QCOMPARE(Ionicons::glyph(0xF2C0), QString(QChar(0xF2C0)));
    }

    // Follows one request from the queue to the screen: hidden with one callback pending, then
    // visible with its texts and duration set. A single flush() is enough to bring it up.
    void reachesTheScreenAfterTwoFrames()
    {
        // The spy is made before the request and init() has left the presenter hidden, so the
        // count of 1 below is the one change from hidden to visible.
        QSignalSpy shown(&presenter(), &ToastPresenter::visibleChanged);
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                              QStringLiteral("Bad request"), 5000);
        QVERIFY(!presenter().isVisible());
        QCOMPARE(FrameScheduler::instance().pendingCount(), 1);
        FrameScheduler::flush();
        QVERIFY(presenter().isVisible());
        QCOMPARE(presenter().title(), QStringLiteral("Oops"));
        QCOMPARE(presenter().message(), QStringLiteral("Bad request"));
        QCOMPARE(presenter().durationMs(), 5000);
        QCOMPARE(shown.count(), 1);
    }

    // The sheets' three toasts: their kind, title and how long they stay.
    void sheetToasts_data()
    {
        // "which" selects the helper that sheetToasts() calls: 0 for showInfo, 1 for showSuccess,
        // anything else for showError.
        QTest::addColumn<int>("which");
        QTest::addColumn<QVariantMap>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("durationMs");
        // showInfo takes its title from the caller, so "Error" on an info card is simply what the
        // test passes. The titles "Success" and "Oops" come from the helpers themselves.
        QTest::newRow("info") << 0 << SnackBarType::typeInfo() << "Error" << 3000;
        QTest::newRow("success") << 1 << SnackBarType::typeSuccess() << "Success" << 3000;
        QTest::newRow("error") << 2 << SnackBarType::typeError() << "Oops" << 5000;
    }

    void sheetToasts()
    {
        QFETCH(int, which);
        QFETCH(QVariantMap, kind);
        QFETCH(QString, title);
        QFETCH(int, durationMs);
        const QString message = QStringLiteral("Please set a rating");
        if (which == 0)
            SnackBarHelper::showInfo(QStringLiteral("Error"), message);
        else if (which == 1)
            SnackBarHelper::showSuccess(message);
        else
            SnackBarHelper::showError(message);
        FrameScheduler::flush();
        QVERIFY(presenter().isVisible());
        QCOMPARE(presenter().kind(), kind);
        QCOMPARE(presenter().title(), title);
        QCOMPARE(presenter().message(), message);
        QCOMPARE(presenter().durationMs(), durationMs);
    }

    void oneToastAtATime()
    {
        // Two in the same frame: only the second stays.
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("first"), QVariant(), 3000);
        // Both requests are made before any frame runs, so a single flush has to settle them.
        // Title and colour must both belong to the second, which rules out a mix of the two.
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("second"), QVariant(), 3000);
        FrameScheduler::flush();
        QVERIFY(presenter().isVisible());
        QCOMPARE(presenter().title(), QStringLiteral("second"));
        QCOMPARE(presenter().backgroundColor(), GlobalConstants::successToastColor());

        // A later toast replaces the one shown and restarts the lifetime.
        const int before = presenter().toastId();
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("third"),
                                              QStringLiteral("m"), 5000);
        FrameScheduler::flush();
        QCOMPARE(presenter().title(), QStringLiteral("third"));
        // The id rises by exactly one for each toast shown, which tells a replacement from the old
        // toast with new texts.
        QCOMPARE(presenter().toastId(), before + 1);
        QCOMPARE(presenter().durationMs(), 5000);
        QVERIFY(presenter().dismissTimerActive());
    }

    // A valid QVariant counts as a line and an invalid one as absent. With one line present, that
    // line comes first in the small light style (13, weight 300), whether it was the title or the
    // message. With both, the title takes the heading style (16, weight 600) and the message moves
    // to the second line.
    void lines_data()
    {
        QTest::addColumn<QVariant>("title");
        QTest::addColumn<QVariant>("message");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<bool>("secondLine");
        QTest::addColumn<double>("firstSize");
        QTest::addColumn<int>("firstWeight");
        QTest::newRow("title only") << QVariant(QStringLiteral("Copied")) << QVariant()
                                    << "Copied" << false << 13.0 << 300;
        QTest::newRow("message only") << QVariant() << QVariant(QStringLiteral("No internet connection"))
                                      << "No internet connection" << false << 13.0 << 300;
        QTest::newRow("both") << QVariant(QStringLiteral("Oops")) << QVariant(QStringLiteral("Bad request"))
                              << "Oops" << true << 16.0 << 600;
        // QVariant(QString()) is valid although its text is empty, so the card keeps the two-line
        // layout with a blank heading.
        QTest::newRow("empty title is a title") << QVariant(QString()) << QVariant(QStringLiteral("m"))
                                                << "" << true << 16.0 << 600;
        // Even with nothing to say the toast is laid out, as one empty line in the small style.
        QTest::newRow("neither") << QVariant() << QVariant() << "" << false << 13.0 << 300;
    }

    void lines()
    {
        QFETCH(QVariant, title);
        QFETCH(QVariant, message);
        QFETCH(QString, firstLine);
        QFETCH(bool, secondLine);
        QFETCH(double, firstSize);
        QFETCH(int, firstWeight);
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), title, message, 3000);
        FrameScheduler::flush();
        QCOMPARE(presenter().firstLine(), firstLine);
        QCOMPARE(presenter().hasSecondLine(), secondLine);
        // Only rows with two lines have a second text to compare. The second line's style and the
        // line limits are checked for every row, since they don't depend on what is present.
        if (secondLine)
            QCOMPARE(presenter().secondLine(), message.toString());
        QCOMPARE(presenter().firstLineStyle().fontSize, firstSize);
        QCOMPARE(presenter().firstLineStyle().fontWeight, firstWeight);
        QCOMPARE(presenter().firstLineStyle().fontFamily, QStringLiteral("RocGrotesk"));
        QCOMPARE(presenter().secondLineStyle().fontSize, 13.0);
        QCOMPARE(presenter().secondLineStyle().fontWeight, 300);
        QCOMPARE(presenter().firstLineMaxLines(), 2);
        QCOMPARE(presenter().secondLineMaxLines(), 10);
    }

    // Fixes how toastText() turns any value into a line: a nullopt result means the line is
    // absent, which is different from an empty text.
    void valuesThatAreNotText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("text");
        QTest::newRow("int") << QVariant(404) << true << "404";
        // A whole real number keeps its decimal, "2.0", where QString::number(2.0) would give "2".
        QTest::newRow("real") << QVariant(2.0) << true << "2.0";
        QTest::newRow("bool") << QVariant(false) << true << "false";
        QTest::newRow("json text") << QVariant(QJsonValue(QStringLiteral("from reply"))) << true << "from reply";
        // The QVariant itself is valid here, yet the JSON null inside it counts as absent. Testing
        // only QVariant::isValid() would let it through as a line.
        QTest::newRow("json null") << QVariant(QJsonValue(QJsonValue::Null)) << false << "";
        // Lists and maps are written without quotes around their texts, so this is display text
        // and not JSON that could be parsed again.
        QTest::newRow("json list") << QVariant(QJsonValue(QJsonArray{1, QStringLiteral("a")})) << true << "[1, a]";
        QTest::newRow("json map") << QVariant(QJsonValue(QJsonObject{{QStringLiteral("k"), true}})) << true << "{k: true}";
        QTest::newRow("null pointer") << QVariant::fromValue(nullptr) << false << "";
        QTest::newRow("absent") << QVariant() << false << "";
    }

    void valuesThatAreNotText()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, present);
        QFETCH(QString, text);
        const std::optional<QString> got = SnackBarHelper::toastText(value);
        QCOMPARE(got.has_value(), present);
        if (present)
            QCOMPARE(*got, text);
    }

    void droppedWithoutRootNavigator()
    {
        // Before the first screen exists: nothing is shown and nothing is queued.
        TestViews::setRootNavigatorShown(false);
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("lost"), QVariant(), 3000);
        // An empty queue shows that the request was dropped at the call and not put off. Bringing
        // the navigator back and flushing must therefore not reveal it.
        QCOMPARE(FrameScheduler::instance().pendingCount(), 0);
        TestViews::setRootNavigatorShown(true);
        FrameScheduler::flush();
        QVERIFY(!presenter().isVisible());

        // The navigator gone by the end of the frame: not shown either.
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("lost too"), QVariant(), 3000);
        // This request was accepted and is waiting in the queue, so the navigator has to be looked
        // at a second time when the frame runs.
        TestViews::setRootNavigatorShown(false);
        FrameScheduler::flush();
        QVERIFY(!presenter().isVisible());
        // The presenter outlives its toasts and keeps old texts, so being hidden isn't proof
        // enough: the dropped title must not have been stored either.
        QVERIFY(presenter().title() != QStringLiteral("lost too"));
    }

    void durations_data()
    {
        QTest::addColumn<int>("duration");
        QTest::newRow("input check") << 3000;
        QTest::newRow("server error") << 5000;
        QTest::newRow("player notice") << 10000;
    }

    void durations()
    {
        QFETCH(int, duration);
        // One hundredth of real time: 3000 ms become 37 ms (with the entrance).
        ToastPresenter::setTimeScale(0.01);
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"), QStringLiteral("m"), duration);
        FrameScheduler::flush();
        QVERIFY(presenter().isVisible());
        // The lifetime is given unscaled: 700 ms of entrance plus the requested duration, so 3000
        // gives 3700 even at a scale of 0.01.
        QCOMPARE(presenter().lifetimeMs(), qint64(700 + duration));
        // The timer gets the scaled value: 5700 becomes 57 ms and 10700 becomes 107 ms. The rows
        // all divide by 100 without a remainder.
        QCOMPARE(presenter().dismissTimerInterval(), (700 + duration) / 100);
        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(!presenter().isVisible(), testsupport::kWaitTimeoutMs);
        // The clock starts after the toast is up, so part of its lifetime may already have passed.
        // The 5 ms of slack covers that and a timer that fires slightly early.
        QVERIFY(clock.elapsed() >= (700 + duration) / 100 - 5);
        // The texts stay for the exit animation.
        QCOMPARE(presenter().title(), QStringLiteral("Oops"));
    }

    // Shows the same long notice three times and removes it in a different way each time: by a
    // clear, by dismiss() and by another toast.
    void longNoticeStaysUntilRemoved()
    {
        // The offline notice (6,000,000 ms) goes only with the next toast, a clear or its close icon.
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QVariant(),
                                              QStringLiteral("No internet connection"), 6000000);
        FrameScheduler::flush();
        // 6000000 + 700, unscaled because init() has set the scale back to 1.0.
        QCOMPARE(presenter().dismissTimerInterval(), 6000700);
        QVERIFY(presenter().dismissTimerActive());

        // A clear goes through the frame queue like a request does, while dismiss() further down
        // acts at once.
        SnackBarHelper::clearSnackbars();
        QVERIFY(presenter().isVisible()); // at the end of the frame, not at once
        FrameScheduler::flush();
        QVERIFY(!presenter().isVisible());
        QVERIFY(!presenter().dismissTimerActive());

        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QVariant(),
                                              QStringLiteral("No internet connection"), 6000000);
        FrameScheduler::flush();
        presenter().dismiss(); // the close icon: at once
        QVERIFY(!presenter().isVisible());
        presenter().dismiss(); // already gone: nothing happens
        QVERIFY(!presenter().isVisible());

        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QVariant(),
                                              QStringLiteral("No internet connection"), 6000000);
        FrameScheduler::flush();
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeGreen(), QVariant(),
                                              QStringLiteral("Connection established"), 3000);
        FrameScheduler::flush();
        QCOMPARE(presenter().message(), QStringLiteral("Connection established"));
        // 3000 + 700: the timer now runs for the new toast, and nothing is left of the 6000700 ms
        // of the notice it replaced.
        QCOMPARE(presenter().dismissTimerInterval(), 3700);
    }

    // From 1080 up the card sits on the right and takes 40% of the window: 1080 * 0.4 = 432. Below
    // that it fills the window less a margin of 20 on each side: 1079 - 40 = 1039. At 30 this
    // would give -10, so the width stops at 0.
    void cardGeometry_data()
    {
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<bool>("right");
        QTest::addColumn<double>("cardWidth");
        QTest::newRow("1080: large") << 1080.0 << true << 432.0;
        QTest::newRow("1920: large") << 1920.0 << true << 768.0;
        QTest::newRow("1079: narrow") << 1079.0 << false << 1039.0;
        QTest::newRow("400: narrow") << 400.0 << false << 360.0;
        QTest::newRow("30: narrower than the margins") << 30.0 << false << 0.0;
    }

    void cardGeometry()
    {
        QFETCH(double, windowWidth);
        QFETCH(bool, right);
        QFETCH(double, cardWidth);
        QSignalSpy layout(&presenter(), &ToastPresenter::layoutChanged);
        setWindowWidth(windowWidth);
        // Each row starts from 1280 and moves to a different width, so at least one layout change
        // has to be reported.
        QVERIFY(layout.count() >= 1);
        QCOMPARE(presenter().alignRight(), right);
        QCOMPARE(presenter().cardWidth(), cardWidth);
        // The message box is 60% of the window in both layouts, 648 at a width of 1080, and
        // doesn't follow the card's width.
        QCOMPARE(presenter().messageBoxWidth(), windowWidth * 0.6);
        QCOMPARE(presenter().cardMargin(), 20.0);
        // init() doesn't reset the width, so the row puts it back for whatever runs next.
        setWindowWidth(1280);
    }
};

// The moc output is included after the class because Q_OBJECT is used in a source file, and that
// output needs the full class definition.
ONDRIX_TEST_MAIN(TestSnackBarHelper)
#include "tst_snack_bar_helper.moc"
