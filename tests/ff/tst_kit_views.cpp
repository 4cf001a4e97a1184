// The interface kit's views, loaded offscreen as screens use them: every one
// loads and draws without a QML warning, and taps, keys and window sizes do
// what the views promise.

#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "ff/ff_gradient_box.h"
#include "ff/ff_video_frames.h"
#include "ff/ff_theme.h"
#include "ff/frame_scheduler.h"
#include "ff/form_field_controller.h"
#include "ff/haptic_feedback.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QtTest>

using testsupport::centreOf;
using testsupport::child;
using testsupport::joined;

namespace {

// Loads small QML snippets in an offscreen window and checks the resulting items through their
// properties, simulated mouse input and grabbed pixels. Each snippet is wrapped in a root Item
// with the kit's imports, and the root is kept so that it can be destroyed after the test. One QML
// engine serves the whole run, so singleton state outlives a single test: the window width is put
// back after each one, and haptic counts are compared with a count taken beforehand. Warnings
// collected by the harness are cleared before each test and, in the QML tests, checked at the end.
QByteArray wrap(const QByteArray &body)
{
    return "import QtQuick\nimport QtQuick.Controls.Basic\nimport Ondrix.Kit\nimport Ondrix.Components\nItem {\n" + body + "\n}\n";
}

// Takes a null object, so a failed child lookup ends in a failed check and not a crash. The
// invalid QVariant it then gives converts to false, 0 or a null pointer, so a check that expects
// false says something only once the object is known to exist.
QVariant prop(QObject *o, const char *name) { return o ? o->property(name) : QVariant(); }

// Sets the width that the kit's metrics report, not the size of the test window. The height stays
// at 800. The flush matters because tests read width-dependent values on the very next line,
// without waiting for a frame.
void setWindowWidth(double w)
{
    WindowMetrics::instance().setWindowSize(QSizeF(w, 800));
    FrameScheduler::flush();
}

// A script expression in the scope of `item`.
QVariant evaluate(QObject *item, const char *expression)
{
    // The context resolves ids and the root's properties, while passing the item as scope object
    // lets a bare name such as fontInfo.pixelSize mean the item's own. That reaches grouped values
    // which a plain property() call cannot. An expression that throws gives an invalid QVariant,
    // so toInt() on it yields 0.
    QQmlExpression e(qmlContext(item), item, QString::fromLatin1(expression));
    return e.evaluate();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the test of the same name. init() and cleanup() run around every row, not
// just around every test function, so each row starts with no items, no messages and the 1280
// width.
class TestKitViews : public QObject {
    Q_OBJECT

    // One engine for the whole run: the process-wide singletons serve one engine.
    std::unique_ptr<QmlHarness> m_h;
    // Roots made by the running test. QPointer turns null when an item is destroyed by someone
    // else, so cleanup() cannot delete it twice.
    QList<QPointer<QQuickItem>> m_roots;

    // Builds the snippet in the harness's window and notes the root for cleanup(). A null root is
    // noted too, which is harmless because deleting null does nothing. Callers check the result
    // straight away and print the harness's messages, since these hold the reason a load failed.
    QQuickItem *make(const QByteArray &qml, const QSize &size)
    {
        QQuickItem *root = m_h->createInWindow(qml, size);
        m_roots.append(root);
        return root;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The harness has to exist before init() runs for the first test, because init() calls
        // into it without a check.
        m_h = std::make_unique<QmlHarness>();
        setWindowWidth(1280);
    }
    // Also drops whatever was reported while the previous test's items were torn down, so a test
    // answers only for its own messages.
    void init() { m_h->clearMessages(); }
    // Runs after a failed test as well. A failing QVERIFY or QCOMPARE returns from the test at
    // once, so items and the window width must be put back here and not only at the end of a test
    // body.
    void cleanup()
    {
        for (const QPointer<QQuickItem> &root : std::as_const(m_roots))
            delete root.data();
        m_roots.clear();
        // Lets events queued by the deletions run now and not in the middle of the next test.
        QCoreApplication::processEvents();
        setWindowWidth(1280);
    }
    // Ends the engine while the application object is still there, without leaving it to the
    // destruction of the test object.
    void cleanupTestCase() { m_h.reset(); }

    // Bodies for everyViewLoadsAndDraws(). Each goes through wrap(), so a body may hold several
    // sibling objects and refer to ids among them, as the drop-down rows do with their controller.
    // A new view needs only a new row here to be covered for loading and drawing.
    void everyViewLoadsAndDraws_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("icon") << QByteArray("FFIcon { name: \"ri-arrow-left-line\" }");
        QTest::newRow("text") << QByteArray(
            "FFText { text: \"Hi\"; style: FFTheme.overrideStyle(FFTheme.titleSmall(), \"RocGrotesk\", "
            "{ fontSize: 20, lineHeight: 1.2 }) }");
        QTest::newRow("rounded box with its own corners")
            << QByteArray("FFRoundedBox { width: 80; height: 40; color: \"red\"; radii: ({ topLeft: 12, bottom: 4 });"
                          " borderColor: \"white\"; borderWidth: 2; elevation: 4 }");
        QTest::newRow("spinner") << QByteArray("FFSpinner {}");
        QTest::newRow("button with icon") << QByteArray(
            "FFButtonWidget { text: \"Sign in\"; icon: Component { FFIcon { name: \"ri-arrow-left-line\" } }\n"
            "  options: FFButtonOptions { height: 50; color: FFTheme.primaryButtonBackground; elevation: 2;\n"
            "    padding: ({ horizontal: 24 }); iconPadding: ({ end: 8 }); borderRadius: 45;\n"
            "    borderSide: ({ color: \"white\", width: 1 }); hoverColor: \"#eeeeee\";\n"
            "    textStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), \"RocGrotesk\", { color: "
            "FFTheme.primaryButtonText, fontSize: 16, fontWeight: 500 }) } }");
        // Gives two options but one label, so the row also covers a label list shorter than the
        // options. The controller starts without a value.
        QTest::newRow("drop-down") << QByteArray(
            "FormFieldController { id: c }\n"
            "FFDropDown { width: 300; height: 50; controller: c; options: [\"a\", \"b\"]; optionLabels: [\"A\"];"
            " hintText: \"Choose\"; borderRadius: 8; borderWidth: 2; borderColor: \"grey\"; margin: ({ start: 12 }) }");
        // The options are numbers here, and the initial value 2 is one of them, so the view must
        // cope with values that are not strings.
        QTest::newRow("searchable drop-down") << QByteArray(
            "FormFieldController { id: c; initialValue: 2 }\n"
            "FFDropDown { width: 300; height: 50; controller: c; options: [1, 2, 3]; isSearchable: true;"
            " searchHintText: \"Search\"; objectName: \"openMe\" }");
        QTest::newRow("checkbox group") << QByteArray(
            "FormFieldController { id: c; initialValue: [\"Bass\"] }\n"
            "FFCheckboxGroup { controller: c; options: [\"Guitar\", \"Bass\"]; activeColor: \"#FF0057\";"
            " checkboxBorderRadius: 32 }");
        // The typed "ro" occurs in both options, at the start of "Rock" in another case and at the
        // end of "Afro" in the second. That second option also holds characters that would be
        // markup in rich text, and it is the highlighted one.
        QTest::newRow("autocomplete list") << QByteArray(
            "TextField { id: f; width: 240; text: \"ro\" }\n"
            "AutocompleteOptionsList { y: 40; textField: f; textController: f; options: [\"Rock\", \"Afro <b>\"];"
            " highlightedIndex: 1; textHighlightStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), \"RocGrotesk\","
            " { fontWeight: 700 }) }");
        QTest::newRow("autocomplete field") << QByteArray(
            "FFAutocompleteField { width: 240; height: 40; options: [\"Rock\", \"Jazz\"]; TextField { text: \"r\" } }");
        QTest::newRow("expanded image view") << QByteArray(
            "FFExpandedImageView { width: 400; height: 600; tag: \"t\"; heroSource: Qt.rect(10, 10, 50, 50);"
            " image: Component { Rectangle { color: \"teal\" } } }");
        QTest::newRow("image placeholder") << QByteArray("VisualItemPlaceholderWidget { width: 120; height: 90 }");
        QTest::newRow("empty listings with pull to refresh") << QByteArray(
            "EmptyListingsWidget { width: 400; height: 500; message: \"No songs\"; pullToRefresh: true; "
            "scrollable: true }");
        QTest::newRow("empty listings plain")
            << QByteArray("EmptyListingsWidget { width: 400; height: 500; message: \"No songs\" }");
        QTest::newRow("tab item") << QByteArray("TabItemWidget { title: \"Songs\"; isSelected: true }");
    }
    // Each row pairs the raw list that QML would hand over with the stops expected from it,
    // written as one string so that a mismatch shows the whole result.
    void gradientBoxStops_data()
    {
        QTest::addColumn<QVariantList>("stops");
        QTest::addColumn<QString>("parsed"); // position:colour, in order
        // Both arguments are QVariant so that a row can pass a wrong type, such as a string for
        // the position.
        auto stop = [](QVariant position, QVariant color) {
            return QVariantMap{{"position", position}, {"color", color}};
        };
        QTest::newRow("in order") << QVariantList{stop(0, "#ff0000"), stop(1, "#0000ff")} << "0:#ff0000 1:#0000ff";
        // Stops come out by position whatever order they were given in: 0.7 then 0.2 becomes 0.2
        // then 0.7.
        QTest::newRow("sorted") << QVariantList{stop(0.7, "#000000"), stop(0.2, "#ffffff")} << "0.2:#ffffff 0.7:#000000";
        // Positions are brought into the range 0 to 1 and not dropped, so -1 becomes 0 and 3
        // becomes 1.
        QTest::newRow("clamped") << QVariantList{stop(-1, "#000000"), stop(3, "#ffffff")} << "0:#000000 1:#ffffff";
        // Three of the four entries fall out, each for its own reason: a position that is no
        // number, a colour that does not parse, and an entry that is no map at all. Only the last
        // one is left.
        QTest::newRow("bad entries left out")
            << QVariantList{stop("x", "#000000"), stop(0.5, "not a colour"), QVariant(7), stop(0.5, "#123456")}
            << "0.5:#123456";
    }
    void gradientBoxStops()
    {
        QFETCH(QVariantList, stops);
        QFETCH(QString, parsed);
        QStringList got;
        // QString::number writes 0.0 as "0" and 0.2 as "0.2", which is the form the rows use.
        // QColor::name() leaves out the alpha, so these rows say nothing about transparency.
        for (const QGradientStop &s : FFGradientBox::parseStops(stops))
            got << QString::number(s.first) + QLatin1Char(':') + s.second.name();
        QCOMPARE(got.join(QLatin1Char(' ')), parsed);
    }

    // Painted small and stretched, the box still shows its gradients across
    // the whole item, in both kinds and in the order of its layers.
    void gradientBoxPaintsAcrossTheItem()
    {
        // The first box runs from black to white across its width. The second lays a linear layer
        // over a red-to-blue radial one: it stays transparent down to 0.89 of the height and is
        // green from 0.9, so the pixels read further down can tell which layer they show.
        QQuickItem *root = make(wrap(
            "FFGradientBox { objectName: \"linear\"; width: 400; height: 100\n"
            "  layers: [{ kind: \"linear\", from: Qt.point(0, 0), to: Qt.point(1, 0),\n"
            "             stops: [{ position: 0, color: \"black\" }, { position: 1, color: \"white\" }] }] }\n"
            "FFGradientBox { objectName: \"layered\"; y: 100; width: 400; height: 400\n"
            "  layers: [{ kind: \"radial\", from: Qt.point(0.5, 0.5), centerRadius: 0.5,\n"
            "             stops: [{ position: 0, color: \"#ff0000\" }, { position: 1, color: \"#0000ff\" }] },\n"
            "           { kind: \"linear\", from: Qt.point(0, 0), to: Qt.point(0, 1),\n"
            "             stops: [{ position: 0, color: \"transparent\" }, { position: 0.89, color: \"transparent\" },\n"
            "                     { position: 0.9, color: \"#00ff00\" }] }] }"),
                                QSize(400, 500));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        auto *linear = qobject_cast<FFGradientBox *>(child(root, "linear"));
        auto *layered = qobject_cast<FFGradientBox *>(child(root, "layered"));
        QVERIFY(linear && layered);
        // The texture is a quarter of the item in each direction: 400 by 100 becomes 100 by 25.
        // The pixel checks below then prove that it is stretched back over the full item.
        QCOMPARE(linear->textureSize(), QSize(100, 25));
        QVERIFY(linear->opaquePainting());
        QVERIFY(layered->opaquePainting()); // its first layer covers it
        QImage shot;
        // Each attempt grabs the window afresh until the gradient has been drawn. The last grab
        // stays in shot, so all the pixel checks that follow look at the same picture. At x 395 of
        // 400 the colour is nearly white.
        QTRY_VERIFY((shot = m_h->window()->grabWindow()).pixelColor(395, 50).lightness() > 200);
        QVERIFY(shot.pixelColor(5, 50).lightness() < 40);
        // Half way across, black to white should give a lightness near 128. The margin of 30
        // allows for rounding and for the stretched texture.
        QVERIFY(qAbs(shot.pixelColor(200, 50).lightness() - 128) < 30);
        // The second box starts at y 100 and is 400 high, so window point (200, 300) is its exact
        // middle, where the radial layer is red.
        const QColor centre = shot.pixelColor(200, 300);
        QVERIFY2(centre.red() > 200 && centre.blue() < 60 && centre.green() < 60, qPrintable(centre.name()));
        // This point lies 195 left of the middle and 120 below it, about 229 away and so beyond
        // the radius of 200, where the last colour, blue, carries on. It is also 320 down of 400,
        // or 0.8, still above the green edge of the upper layer.
        const QColor corner = shot.pixelColor(5, 420);
        QVERIFY2(corner.blue() > 200 && corner.red() < 60, qPrintable(corner.name()));
        // Here the point is 395 down of 400, about 0.99, past the stop at 0.9.
        const QColor bottom = shot.pixelColor(200, 495); // the second layer, over the first
        QVERIFY2(bottom.green() > 200 && bottom.red() < 60, qPrintable(bottom.name()));
        QVERIFY(m_h->messages().isEmpty());
    }

    // A video's frames on the software renderer, which draws no
    // VideoOutput: a frame handed to the item's sink is drawn covering the
    // item, cropped at its middle.
    void videoFramesDrawOnTheSoftwareRenderer_data()
    {
        // The pixel format travels as an int and is cast back in the test.
        QTest::addColumn<int>("format");
        QTest::newRow("BGRX") << int(QVideoFrameFormat::Format_BGRX8888);
        QTest::newRow("YUV 4:2:0, planar") << int(QVideoFrameFormat::Format_YUV420P);
        QTest::newRow("YUV 4:2:0, NV12") << int(QVideoFrameFormat::Format_NV12);
    }
    void videoFramesDrawOnTheSoftwareRenderer()
    {
        QFETCH(int, format);
        // A precondition for what follows: on another graphics API the pixels would not show the
        // software drawing path that this test is about.
        QCOMPARE(m_h->window()->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        // The item covers x 10 to 109 and y 10 to 59, which leaves a black border of 10 pixels on
        // every side for the check outside the item.
        QQuickItem *root = make(wrap("Rectangle { anchors.fill: parent; color: \"black\" }\n"
                                     "FFVideoFrames { objectName: \"frames\"; x: 10; y: 10; width: 100; height: 50 }"),
                                QSize(120, 70));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        auto *frames = qobject_cast<FFVideoFrames *>(child(root, "frames"));
        QVERIFY(frames && frames->videoSink());
        // A square frame: green bands over and under a red middle, the part a 2:1 box shows.
        const auto pixelFormat = QVideoFrameFormat::PixelFormat(format);
        QVideoFrame frame(QVideoFrameFormat(QSize(200, 200), pixelFormat));
        // The planes can be written only while the frame is mapped, and it must be unmapped again
        // before it goes to the sink.
        QVERIFY(frame.map(QVideoFrame::WriteOnly));
        // To cover 100 by 50, the 200 by 200 frame is scaled by 0.5 to 100 by 100, of which the
        // middle 50 rows show. Those are source rows 50 to 149, exactly the red band. Both limits
        // are even, so no chroma sample, which spans two rows, mixes the two colours.
        const auto middle = [](int y) { return y >= 50 && y < 150; };
        for (int y = 0; y < 200; ++y) {
            // Rows are found by bytesPerLine and not by the width, because a plane's rows may be
            // padded.
            uchar *luma = frame.bits(0) + y * frame.bytesPerLine(0);
            for (int x = 0; x < 200; ++x) {
                // As a 32-bit number the pixel reads alpha, red, green, blue, which lies in memory
                // as B, G, R, X on a little-endian machine.
                if (pixelFormat == QVideoFrameFormat::Format_BGRX8888)
                    reinterpret_cast<quint32 *>(luma)[x] = middle(y) ? 0xFFFF0000u : 0xFF00FF00u;
                else
                    luma[x] = middle(y) ? 81 : 145; // red, green (BT.601)
            }
            // BGRX has no chroma planes. With 4:2:0 one chroma row serves two luma rows, so it is
            // written on even rows only: y 100 fills chroma row 50.
            if (pixelFormat == QVideoFrameFormat::Format_BGRX8888 || y % 2)
                continue;
            // Chroma is halved across as well, so 100 samples serve the 200 pixels of a row. The
            // values are the U and V that go with the luma above for red and green.
            for (int x = 0; x < 100; ++x) {
                const uchar u = middle(y) ? 90 : 54;
                const uchar v = middle(y) ? 240 : 34;
                // Planar YUV keeps U in plane 1 and V in plane 2. NV12 has a single chroma plane
                // with the two interleaved, so sample x lies at bytes 2x and 2x + 1.
                if (pixelFormat == QVideoFrameFormat::Format_YUV420P) {
                    frame.bits(1)[(y / 2) * frame.bytesPerLine(1) + x] = u;
                    frame.bits(2)[(y / 2) * frame.bytesPerLine(2) + x] = v;
                } else {
                    frame.bits(1)[(y / 2) * frame.bytesPerLine(1) + 2 * x] = u;
                    frame.bits(1)[(y / 2) * frame.bytesPerLine(1) + 2 * x + 1] = v;
                }
            }
        }
        frame.unmap();
        frames->videoSink()->setVideoFrame(frame);
        // Waits for the item to take up the frame before any pixel is read.
        QTRY_VERIFY(frames->hasFrame());
        QImage shot;
        QTRY_VERIFY((shot = m_h->window()->grabWindow()).pixelColor(60, 35).red() > 200);
        // Points just inside the top, bottom, left and right edges tell covering from other fits.
        // Stretched to the box, window row 12 would show source row 8, which is green. Fitted
        // whole, the picture would be 50 wide and column 12 would be black.
        for (const QPoint at : {QPoint(60, 12), QPoint(60, 57), QPoint(12, 35), QPoint(107, 35)}) {
            const QColor c = shot.pixelColor(at);
            QVERIFY2(c.red() > 200 && c.green() < 60, qPrintable(c.name()));
        }
        QVERIFY(shot.pixelColor(5, 5).lightness() < 20);
        CHECK_NO_MESSAGES(*m_h);
    }

    void everyViewLoadsAndDraws()
    {
        QFETCH(QByteArray, body);
        QQuickItem *root = make(wrap(body), QSize(600, 700));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QVERIFY(root);
        QCoreApplication::processEvents();
        // The grab renders the scene, so a warning raised only while drawing is already collected
        // when the messages are checked below.
        QVERIFY(!m_h->window()->grabWindow().isNull());
        CHECK_NO_MESSAGES(*m_h);
    }

    // Follows one press through the guard: the action returns a promise, the button shows its
    // spinner and ignores presses until that promise settles, then accepts them again.
    void buttonGuardsItsAction()
    {
        // The action parks each promise's resolve function in resolvers, so the test decides how
        // long the button stays busy. finishFirst() takes the oldest one out and calls it.
        QQuickItem *root = make(wrap(R"(
            property int calls: 0
            property var resolvers: []
            function finishFirst() { resolvers.shift()() }
            FFButtonWidget {
                objectName: "button"
                width: 200; height: 50
                text: "Save"
                icon: Component { FFIcon { name: "ri-check-line"; size: 20 } }
                action: function() { calls++; return new Promise(function(r) { resolvers.push(r) }) }
                options: FFButtonOptions { color: "white"; padding: 8; borderRadius: 8;
                    textStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), "RocGrotesk", { color: FFTheme.primaryButtonText }) }
            })"), QSize(400, 300));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QVERIFY(root);
        QQuickItem *button = child(root, "button");
        auto *label = qvariant_cast<QQuickItem *>(prop(button, "labelItem"));
        auto *spinner = qvariant_cast<QQuickItem *>(prop(button, "spinnerItem"));
        auto *icon = qvariant_cast<QQuickItem *>(prop(button, "iconItem"));
        QVERIFY(label && spinner && icon);
        // Compared in scene coordinates, because the x of each item counts from its own parent.
        QVERIFY2(icon->mapToScene({0, 0}).x() < label->mapToScene({0, 0}).x(), "the icon comes before the label");
        // The counter belongs to a process-wide singleton and may already have been raised by
        // earlier tests, so only the difference from here on counts.
        const int haptics = HapticFeedback::instance().lightImpactCount();

        QTest::mouseClick(m_h->window(), Qt::LeftButton, {}, centreOf(button));
        QVERIFY(prop(button, "loading").toBool());
        QVERIFY(spinner->isVisible());
        QCOMPARE(spinner->width(), 23.0);
        QCOMPARE(spinner->height(), 23.0);
        QVERIFY2(!label->isVisible() && !icon->isVisible(), "only the spinner shows while loading");
        QCOMPARE(qvariant_cast<QColor>(QQmlProperty::read(spinner, "color")), QColor(0x11, 0x11, 0x11));

        // A press while the first action is pending: it neither calls the action nor gives a
        // haptic tap, so both counts still stand at one press.
        QTest::mouseClick(m_h->window(), Qt::LeftButton, {}, centreOf(button));
        QCOMPARE(root->property("calls").toInt(), 1);
        QCOMPARE(HapticFeedback::instance().lightImpactCount(), haptics + 1);

        QMetaObject::invokeMethod(root, "finishFirst");
        // Promise reactions run after the resolving call and not inside it, so the end of loading
        // is waited for.
        QTRY_VERIFY(!prop(button, "loading").toBool());
        QVERIFY(label->isVisible());
        // The guard lets go once the promise has settled, so this press reaches the action as its
        // second call.
        QTest::mouseClick(m_h->window(), Qt::LeftButton, {}, centreOf(button));
        QCOMPARE(root->property("calls").toInt(), 2);
        CHECK_NO_MESSAGES(*m_h);
    }

    void buttonWithoutGuardRunsEveryPress()
    {
        // The promise here never resolves. A guarded button would stop at one call, while this one
        // runs the action on both presses and never enters loading.
        QQuickItem *root = make(wrap(R"(
            property int calls: 0
            FFButtonWidget {
                objectName: "button"
                text: "Go"
                showLoadingIndicator: false
                action: function() { calls++; return new Promise(function(r) {}) }
                options: FFButtonOptions { color: "white"; padding: 8; borderRadius: 8 }
            })"), QSize(400, 300));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QQuickItem *button = child(root, "button");
        QTest::mouseClick(m_h->window(), Qt::LeftButton, {}, centreOf(button));
        QTest::mouseClick(m_h->window(), Qt::LeftButton, {}, centreOf(button));
        QCOMPARE(root->property("calls").toInt(), 2);
        QVERIFY(!prop(button, "loading").toBool());
        QVERIFY(qvariant_cast<QQuickItem *>(prop(button, "labelItem"))->isVisible());
        // Content-sized: at least the toolkit's smallest button.
        QVERIFY(button->width() >= 64);
        QVERIFY(button->height() >= 36);
        CHECK_NO_MESSAGES(*m_h);
    }

    void buttonLabelShrinksThenCuts()
    {
        QQuickItem *root = make(wrap(R"(
            FFButtonWidget {
                objectName: "long"
                width: 120; height: 40
                text: "A label far too long for this small button"
                options: FFButtonOptions { color: "white"; padding: ({ horizontal: 8 }); borderRadius: 8;
                    textStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), "RocGrotesk", { fontSize: 16 }) }
            }
            FFButtonWidget {
                objectName: "short"
                y: 50; width: 120; height: 40
                text: "OK"
                options: FFButtonOptions { color: "white"; padding: ({ horizontal: 8 }); borderRadius: 8;
                    textStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), "RocGrotesk", { fontSize: 16 }) }
            })"), QSize(400, 300));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        auto *longLabel = qvariant_cast<QQuickItem *>(prop(child(root, "long"), "labelItem"));
        auto *shortLabel = qvariant_cast<QQuickItem *>(prop(child(root, "short"), "labelItem"));
        // Lets pending layout work finish before the label's size is read.
        QCoreApplication::processEvents();
        // The button is 120 wide with 8 of padding on each side, which leaves 104 for the label.
        QVERIFY(longLabel->width() <= 104);
        // fontInfo tells the size really used, while font would tell the one asked for. The long
        // label goes from 16 down to 12, and since it still does not fit there, it is cut on its
        // single line. The short one keeps 16.
        QCOMPARE(evaluate(longLabel, "fontInfo.pixelSize").toInt(), 12);
        QVERIFY(longLabel->property("truncated").toBool());
        QCOMPARE(longLabel->property("lineCount").toInt(), 1);
        QCOMPARE(evaluate(shortLabel, "fontInfo.pixelSize").toInt(), 16);
        QVERIFY(!shortLabel->property("truncated").toBool());
        CHECK_NO_MESSAGES(*m_h);
    }

    // A label drawn in a bundled face whatever the style names: a button
    // given no family used to fall back to the system's serif face.
    void buttonLabelFace_data()
    {
        // The rows differ in what the options say of the label's family: no options at all, an
        // empty name, and the theme's name.
        QTest::addColumn<QByteArray>("options");
        QTest::newRow("no options") << QByteArray("");
        QTest::newRow("style without a family")
            << QByteArray("options: FFButtonOptions { textStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), \"\", { fontSize: 16 }) }");
        QTest::newRow("theme family") << QByteArray(
            "options: FFButtonOptions { textStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), \"RocGrotesk\", { fontSize: 16 }) }");
    }

    void buttonLabelFace()
    {
        QFETCH(QByteArray, options);
        QQuickItem *root = make(wrap("FFButtonWidget { objectName: \"button\"; width: 200; height: 50; text: \"Mint Now\"\n"
                                     + options + " }"),
                                QSize(300, 100));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        auto *label = qvariant_cast<QQuickItem *>(prop(child(root, "button"), "labelItem"));
        QVERIFY(label);
        // fontInfo.family is the face the text was resolved to, so it shows a silent fallback that
        // the requested family would hide. All three rows expect the same bundled face, the one
        // that names the theme family included.
        QCOMPARE(evaluate(label, "fontInfo.family").toString(), QString::fromLatin1(ThemeFonts::kFallbackFamily));
        CHECK_NO_MESSAGES(*m_h);
    }

    void buttonHoverColourOnlyWhenGiven()
    {
        QQuickItem *root = make(wrap(R"(
            FFButtonWidget {
                objectName: "hover"
                width: 100; height: 40
                text: "A"
                options: FFButtonOptions { color: "white"; hoverColor: "red"; padding: 0; borderRadius: 0 }
            }
            FFButtonWidget {
                objectName: "plain"
                x: 150; width: 100; height: 40
                text: "B"
                options: FFButtonOptions { color: "white"; padding: 0; borderRadius: 0 }
            })"), QSize(400, 200));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QQuickItem *hover = child(root, "hover");
        QQuickItem *plain = child(root, "plain");
        QTest::mouseMove(m_h->window(), centreOf(hover));
        QTRY_VERIFY(prop(hover, "hovered").toBool());
        QCOMPARE(qvariant_cast<QColor>(prop(hover, "currentBackground")), QColor(Qt::red));
        // Moving on to the second button also ends the hover on the first, so the last two checks
        // cover a button without a hover colour and the return of the first to its normal one.
        QTest::mouseMove(m_h->window(), centreOf(plain));
        QTRY_VERIFY(prop(plain, "hovered").toBool());
        QCOMPARE(qvariant_cast<QColor>(prop(plain, "currentBackground")), QColor(Qt::white));
        QCOMPARE(qvariant_cast<QColor>(prop(hover, "currentBackground")), QColor(Qt::white));
        CHECK_NO_MESSAGES(*m_h);
    }

    // Walks one drop-down through hint, search, choice, reopening and a change from outside,
    // counting in told how often onChanged fires. The steps build on each other, so the expected
    // counts depend on their order.
    void dropDownMenu()
    {
        QQuickItem *root = make(wrap(R"(
            property int told: 0
            property var lastValue
            FormFieldController { id: c; objectName: "controller" }
            FFDropDown {
                objectName: "dropDown"
                width: 300; height: 50
                controller: c
                options: ["us", "uk", "ca"]
                optionLabels: ["United States", "United Kingdom", "Canada"]
                hintText: "Country"
                isSearchable: true
                onChanged: (value) => { told++; lastValue = value }
            }
            FFDropDown {
                objectName: "disabled"
                y: 400; width: 300; height: 50
                controller: FormFieldController {}
                options: ["x"]
                disabled: true
            })"), QSize(400, 500));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QQuickItem *dropDown = child(root, "dropDown");
        QQuickItem *disabled = child(root, "disabled");
        auto *controller = root->findChild<FormFieldController *>(QStringLiteral("controller"));
        QVERIFY(dropDown && disabled && controller);

        // Clicked before the other one is opened, so no open menu can take the press in its place.
        QTest::mouseClick(m_h->window(), Qt::LeftButton, {}, centreOf(disabled));
        QVERIFY2(!prop(disabled, "menuOpen").toBool(), "a disabled drop-down does not open");

        QVERIFY(prop(dropDown, "showsHint").toBool());
        QTest::mouseClick(m_h->window(), Qt::LeftButton, {}, centreOf(dropDown));
        QTRY_VERIFY(prop(dropDown, "menuOpen").toBool());
        // Untyped parameters of a QML function are QVariant on the C++ side, hence the Q_ARG type.
        // The search ignores case: "UNITED" leaves options 0 and 1, the two labels that contain
        // it, and drops "Canada".
        QMetaObject::invokeMethod(dropDown, "setSearchText", Q_ARG(QVariant, QStringLiteral("UNITED")));
        QCOMPARE(prop(dropDown, "menuIndexes").value<QList<int>>(), (QList<int>{0, 1}));
        QMetaObject::invokeMethod(dropDown, "chooseAt", Q_ARG(QVariant, 1));
        QTRY_VERIFY(!prop(dropDown, "menuOpen").toBool());
        // The controller holds the option's value, while the view shows the label that goes with
        // it.
        QCOMPARE(controller->value(), QVariant(QStringLiteral("uk")));
        QCOMPARE(prop(dropDown, "currentLabel").toString(), QStringLiteral("United Kingdom"));
        QCOMPARE(root->property("told").toInt(), 1);
        QCOMPARE(prop(dropDown, "searchText").toString(), QString());

        // Reopened: the whole list, an empty search box.
        QMetaObject::invokeMethod(dropDown, "openMenu");
        QTRY_VERIFY(prop(dropDown, "menuOpen").toBool());
        QCOMPARE(prop(dropDown, "menuIndexes").value<QList<int>>().size(), 3);
        // Choosing the value already held is no change, so told stays at 1.
        QMetaObject::invokeMethod(dropDown, "chooseAt", Q_ARG(QVariant, 1));
        QCOMPARE(root->property("told").toInt(), 1);

        // A value set on the controller from outside is reported through onChanged just like a
        // choice in the menu.
        controller->setValue(QStringLiteral("ca"));
        QCOMPARE(root->property("told").toInt(), 2);
        QCOMPARE(root->property("lastValue").toString(), QStringLiteral("ca"));
        CHECK_NO_MESSAGES(*m_h);
    }

    // The popups a view holds (a drop-down's menu, the date picker) close
    // at once when a sheet comes over it; a closed one is left alone.
    void popupsOfAViewCloseAtOnce()
    {
        // Of the three popups only the drop-down's menu and the calendar get opened. The clock
        // stays closed, to show that it is neither counted nor touched.
        QQuickItem *root = make(wrap(R"(
            FFDropDown {
                objectName: "dropDown"
                width: 300; height: 50
                controller: FormFieldController {}
                options: ["us", "uk"]
            }
            FFDatePicker { objectName: "calendar" }
            FFTimePicker { objectName: "clock" })"), QSize(400, 500));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QQuickItem *dropDown = child(root, "dropDown");
        QObject *calendar = root->findChild<QObject *>(QStringLiteral("calendar"));
        QObject *clock = root->findChild<QObject *>(QStringLiteral("clock"));
        QVERIFY(dropDown && calendar && clock);
        QMetaObject::invokeMethod(dropDown, "openMenu");
        QMetaObject::invokeMethod(calendar, "open");
        QTRY_VERIFY(prop(dropDown, "menuOpen").toBool() && prop(calendar, "opened").toBool());
        // The result is the number of popups closed: two of the three here, and none on the
        // repeated call below.
        QCOMPARE(evaluate(root, "FFUtil.closePopupsIn(this)").toInt(), 2);
        QTRY_VERIFY(!prop(dropDown, "menuOpen").toBool());
        // Read without a wait of its own, unlike menuOpen above.
        QVERIFY(!prop(calendar, "visible").toBool());
        QVERIFY(!prop(clock, "visible").toBool());
        QCOMPARE(evaluate(root, "FFUtil.closePopupsIn(this)").toInt(), 0);
        CHECK_NO_MESSAGES(*m_h);
    }

    // With no controller handed in, the drop-down keeps the choice itself.
    void dropDownWithoutAController()
    {
        QQuickItem *root = make(wrap(R"(
            property var lastValue
            FFDropDown {
                objectName: "dropDown"
                width: 300; height: 50
                options: ["ARTIST", "BAND"]
                hintText: "Select account type"
                onChanged: (value) => lastValue = value
            })"), QSize(400, 300));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QQuickItem *dropDown = child(root, "dropDown");
        QVERIFY(dropDown);
        // No controller was given in the snippet, so the one found here is the drop-down's own.
        // The later checks on index and label show that it keeps the choice.
        QVERIFY(prop(dropDown, "controller").value<QObject *>());
        QVERIFY(prop(dropDown, "showsHint").toBool());
        QTest::mouseClick(m_h->window(), Qt::LeftButton, {}, centreOf(dropDown));
        QTRY_VERIFY(prop(dropDown, "menuOpen").toBool());
        QMetaObject::invokeMethod(dropDown, "chooseAt", Q_ARG(QVariant, 1));
        QTRY_VERIFY(!prop(dropDown, "menuOpen").toBool());
        QCOMPARE(root->property("lastValue").toString(), QStringLiteral("BAND"));
        QCOMPARE(prop(dropDown, "currentIndex").toInt(), 1);
        // With no optionLabels given, the option itself serves as the label.
        QCOMPARE(prop(dropDown, "currentLabel").toString(), QStringLiteral("BAND"));
        QVERIFY(!prop(dropDown, "showsHint").toBool());
        CHECK_NO_MESSAGES(*m_h);
    }

    void checkboxTaps()
    {
        QQuickItem *root = make(wrap(R"(
            property var told: []
            FormFieldController { id: c; objectName: "controller" }
            FFCheckboxGroup {
                objectName: "group"
                controller: c
                options: ["Guitar", "Bass"]
                onChanged: (selected) => told.push(selected.join(","))
            })"), QSize(300, 200));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        auto *controller = root->findChild<FormFieldController *>(QStringLiteral("controller"));
        QQuickItem *group = child(root, "group");
        // The first row's box sits at the row's left edge.
        const QPoint firstBox = group->mapToScene(QPointF(9, 9)).toPoint();
        // Two taps on one box, first on and then off, which must put the controller back to an
        // empty list.
        QTest::mouseClick(m_h->window(), Qt::LeftButton, {}, firstBox);
        QCOMPARE(controller->stringListValue(), QStringList{"Guitar"});
        QTest::mouseClick(m_h->window(), Qt::LeftButton, {}, firstBox);
        QCOMPARE(controller->stringListValue(), QStringList{});
        // Joining an empty selection gives an empty string, so the second entry stands for a
        // report of nothing selected. A missing report would leave the list one entry shorter.
        QCOMPARE(root->property("told").toStringList(), (QStringList{"Guitar", ""}));
        CHECK_NO_MESSAGES(*m_h);
    }

    void autocompleteListScrollsToTheHighlight()
    {
        QQuickItem *root = make(wrap(R"(
            property string picked
            TextField { id: f; width: 260; text: "op" }
            AutocompleteOptionsList {
                objectName: "list"
                y: 50
                textField: f
                textController: f
                options: Array.from({ length: 20 }, (_, i) => "Option " + i)
                onSelected: (o) => picked = o
            })"), QSize(400, 400));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QQuickItem *list = child(root, "list");
        auto *view = qvariant_cast<QQuickItem *>(prop(list, "listView"));
        // The list takes its width from the text field, 260. Its height stops at 200 although the
        // content of 20 options is taller, which leaves something to scroll.
        QCOMPARE(list->width(), 260.0);
        QCOMPARE(view->height(), 200.0);
        QVERIFY(view->property("contentHeight").toDouble() > 200);

        list->setProperty("highlightedIndex", 15);
        QTRY_VERIFY(view->property("contentY").toDouble() > 0);
        // The highlighted row sits in the middle of the list.
        QQuickItem *row = nullptr;
        // itemAtIndex gives null for a row the list has not created, so this also shows that the
        // scroll brought row 15 within reach.
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 15));
        QVERIFY(row);
        // A row's y counts from the top of the content, so contentY is taken off to get its place
        // in the visible part. Half of the list's height of 200 is 100. The position is read as
        // soon as contentY leaves zero, so the check holds only if the list jumps there and does
        // not glide.
        const double rowCentre = row->y() + row->height() / 2 - view->property("contentY").toDouble();
        QVERIFY2(qAbs(rowCentre - 100) < 1, qPrintable(QString::number(rowCentre)));

        QTest::mouseClick(m_h->window(), Qt::LeftButton, {}, centreOf(row));
        QCOMPARE(root->property("picked").toString(), QStringLiteral("Option 15"));
        CHECK_NO_MESSAGES(*m_h);
    }

    void imageViewerCloses()
    {
        // With the hero animation off, a close is reported at once, so closes can be compared
        // without waiting.
        QQuickItem *root = make(wrap(R"(
            property int closes: 0
            FFExpandedImageView {
                objectName: "viewer"
                anchors.fill: parent
                useHeroAnimation: false
                image: Component { Rectangle { color: "teal" } }
                onCloseRequested: closes++
            })"), QSize(400, 600));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QQuickItem *viewer = child(root, "viewer");
        // A point 19 across and 24 down from the viewer's corner, inside its close control.
        QTest::mouseClick(m_h->window(), Qt::LeftButton, {}, QPoint(3 + 16, 8 + 16));
        QCOMPARE(root->property("closes").toInt(), 1);

        // Pinches are played by calling the zoom object directly: begin, update with a scale, then
        // end, whose result says whether the gesture closes the viewer. Let go at 0.5 it springs
        // back to 1.0 and stays open; let go at 0.2 it closes. The limit lies somewhere between
        // the two.
        auto *zoom = qvariant_cast<QObject *>(prop(viewer, "zoom"));
        QMetaObject::invokeMethod(zoom, "beginGesture");
        QMetaObject::invokeMethod(zoom, "updateGesture", Q_ARG(double, 0.5), Q_ARG(QPointF, QPointF(200, 300)),
                                  Q_ARG(QPointF, QPointF()));
        // Starts as true so that the check for false passes only if endGesture() really wrote its
        // result.
        bool closed = true;
        QMetaObject::invokeMethod(zoom, "endGesture", Q_RETURN_ARG(bool, closed));
        QVERIFY(!closed);
        QCOMPARE(zoom->property("scale").toDouble(), 1.0);
        QCOMPARE(root->property("closes").toInt(), 1);
        QMetaObject::invokeMethod(zoom, "beginGesture");
        QMetaObject::invokeMethod(zoom, "updateGesture", Q_ARG(double, 0.2), Q_ARG(QPointF, QPointF(200, 300)),
                                  Q_ARG(QPointF, QPointF()));
        QMetaObject::invokeMethod(zoom, "endGesture", Q_RETURN_ARG(bool, closed));
        QVERIFY(closed);
        QCOMPARE(root->property("closes").toInt(), 2);
        CHECK_NO_MESSAGES(*m_h);
    }

    void imageViewerFliesBackBeforeClosing()
    {
        QQuickItem *root = make(wrap(R"(
            property int closes: 0
            FFExpandedImageView {
                objectName: "viewer"
                anchors.fill: parent
                heroSource: Qt.rect(20, 30, 60, 40)
                image: Component { Rectangle { color: "teal" } }
                onCloseRequested: closes++
            })"), QSize(400, 600));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QQuickItem *viewer = child(root, "viewer");
        // The viewer marks itself as closing at once, but asks its owner to close it only after
        // the flight back to heroSource. An owner that removed it any earlier would cut that
        // animation off.
        QMetaObject::invokeMethod(viewer, "close");
        QVERIFY(prop(viewer, "closing").toBool());
        QCOMPARE(root->property("closes").toInt(), 0);
        QTRY_COMPARE(root->property("closes").toInt(), 1);
        CHECK_NO_MESSAGES(*m_h);
    }

    void placeholderCornersFollowTheWindow()
    {
        // Set before the items are made, so the first radius already comes from this width. The
        // step lies between 1079 and 1080: the corner is 16 from 1080 up and 14 just below. An
        // explicit radius of 0 counts as given and is not replaced by the automatic one.
        setWindowWidth(1080);
        QQuickItem *root = make(wrap(R"(
            VisualItemPlaceholderWidget { objectName: "auto"; width: 100; height: 60 }
            VisualItemPlaceholderWidget { objectName: "square"; width: 100; height: 60; borderRadius: 0 })"),
                                            QSize(300, 200));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QCOMPARE(child(root, "auto")->property("radius").toDouble(), 16.0);
        QCOMPARE(child(root, "square")->property("radius").toDouble(), 0.0);
        setWindowWidth(1079);
        QCOMPARE(child(root, "auto")->property("radius").toDouble(), 14.0);
        // Goes back up before the messages are checked, so a warning raised by the change of width
        // would count too.
        setWindowWidth(1280);
        CHECK_NO_MESSAGES(*m_h);
    }

    // A hidden placeholder (its image has come) keeps no painted box: a grid
    // of cards would otherwise hold one picture and texture per card.
    void placeholderHoldsNothingWhileHidden()
    {
        QQuickItem *root = make(wrap(R"(
            property bool loading: true
            VisualItemPlaceholderWidget { objectName: "box"; width: 100; height: 60; visible: loading })"),
                                QSize(300, 200));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        // Counts by class name at any depth below the box, since inherits() gives 1 or 0 for each
        // item. The count is taken anew on each call because the shimmer is destroyed and made
        // again as the box hides and shows.
        const auto shimmers = [&] {
            int n = 0;
            for (QQuickItem *item : child(root, "box")->findChildren<QQuickItem *>())
                n += item->inherits("ShimmerBox");
            return n;
        };
        QCOMPARE(shimmers(), 1);
        root->setProperty("loading", false);
        // Removal may take a turn of the event loop, so both changes are waited for.
        QTRY_COMPARE(shimmers(), 0);
        root->setProperty("loading", true);
        QTRY_COMPARE(shimmers(), 1);
        CHECK_NO_MESSAGES(*m_h);
    }

    void emptyListings()
    {
        // Four widgets share one 700 by 600 window without overlapping: a one-line message, a long
        // one that cannot scroll, one with a reload that the test finishes by hand, and one that
        // can be pulled but has no reload.
        QQuickItem *root = make(wrap(R"(
            property var resolvers: []
            property int reloads: 0
            EmptyListingsWidget { objectName: "short"; width: 400; height: 300; message: "No chat history" }
            EmptyListingsWidget {
                objectName: "long"; y: 300; width: 200; height: 300
                message: "An error occurred. Please try again and again and once more"
                scrollable: false
            }
            EmptyListingsWidget {
                objectName: "refreshing"; x: 400; width: 300; height: 300
                message: "No playlists available"
                pullToRefresh: true; scrollable: true
                refreshAction: function() { reloads++; return new Promise(function(r) { resolvers.push(r) }) }
            }
            EmptyListingsWidget {
                objectName: "noAction"; x: 400; y: 300; width: 300; height: 300
                message: "No songs added to play queue"
                pullToRefresh: true; scrollable: true
            }
            function finishReload() { resolvers.shift()() })"), QSize(700, 600));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QCoreApplication::processEvents();

        // The message is the first child of the list's first row. Gives null when that row has not
        // been created, which is why events are processed beforehand.
        auto textOf = [](QQuickItem *widget) {
            auto *view = qvariant_cast<QQuickItem *>(prop(widget, "listView"));
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0));
            return row ? row->childItems().value(0) : nullptr;
        };
        QQuickItem *shortText = textOf(child(root, "short"));
        QVERIFY(shortText);
        QCOMPARE(shortText->y(), 100.0);
        // The widget is 400 wide, so the middle of a centred text lies at 200.
        QVERIFY2(qAbs(shortText->x() + shortText->width() / 2 - 200) < 1, "a one-line message is centred");
        QCOMPARE(QQmlProperty::read(shortText, "font.pixelSize").toInt(), 16);
        QCOMPARE(qvariant_cast<QColor>(shortText->property("color")), QColor::fromRgba(0xFF999999));

        QQuickItem *longText = textOf(child(root, "long"));
        // In 200 pixels the message wraps over several lines and fills the full width. With
        // scrollable off, the list takes no drags.
        QVERIFY(longText->property("lineCount").toInt() > 1);
        QCOMPARE(longText->width(), 200.0);
        QVERIFY(!qvariant_cast<QQuickItem *>(prop(child(root, "long"), "listView"))->property("interactive").toBool());

        // A pull runs the reload; the indicator stays until it has finished.
        QQuickItem *refreshing = child(root, "refreshing");
        auto *pull = qvariant_cast<QQuickItem *>(prop(refreshing, "pullToRefreshItem"));
        QVERIFY(pull);
        // Calls the pull item directly instead of playing a drag. The reload starts within the
        // call, and refreshing stays true until finishReload() settles its promise.
        QMetaObject::invokeMethod(pull, "refresh");
        QCOMPARE(root->property("reloads").toInt(), 1);
        QVERIFY(prop(refreshing, "refreshing").toBool());
        QMetaObject::invokeMethod(root, "finishReload");
        QTRY_VERIFY(!prop(refreshing, "refreshing").toBool());

        // Without a reload a pull completes at once.
        QQuickItem *noAction = child(root, "noAction");
        QMetaObject::invokeMethod(qvariant_cast<QQuickItem *>(prop(noAction, "pullToRefreshItem")), "refresh");
        // No wait here: the state must already be back when refresh() returns.
        QVERIFY(!prop(noAction, "refreshing").toBool());
        CHECK_NO_MESSAGES(*m_h);
    }

    void tabItem()
    {
        setWindowWidth(1080);
        QQuickItem *root = make(wrap(R"(
            property int taps: 0
            TabItemWidget { objectName: "on"; title: "Songs"; isSelected: true; onTap: taps++ }
            TabItemWidget { objectName: "off"; y: 60; title: "Songs"; isSelected: false })"), QSize(400, 200));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QQuickItem *on = child(root, "on");
        QQuickItem *off = child(root, "off");
        auto *title = qvariant_cast<QQuickItem *>(prop(on, "titleKey"));
        // Taking the title off the whole leaves the padding, which does not depend on the font: 60
        // across and 20 down at this width. Selected or not, a tab is equally wide, so changing
        // the selection does not shift its neighbours.
        QCOMPARE(on->width() - title->width(), 60.0);
        QCOMPARE(on->height() - title->height(), 20.0);
        QCOMPARE(on->width(), off->width());
        QCOMPARE(qvariant_cast<QColor>(title->property("color")), QColor::fromRgba(0xFF111111));
        QCOMPARE(qvariant_cast<QColor>(qvariant_cast<QQuickItem *>(prop(off, "titleKey"))->property("color")),
                 QColor(Qt::white));

        // One pixel below the step the padding across drops from 60 to 40, on the items already
        // shown.
        setWindowWidth(1079);
        QCOMPARE(on->width() - title->width(), 40.0);

        // Only the difference is compared, as earlier tests have raised the count as well.
        const int haptics = HapticFeedback::instance().lightImpactCount();
        QTest::mouseClick(m_h->window(), Qt::LeftButton, {}, centreOf(on));
        QCOMPARE(root->property("taps").toInt(), 1);
        QCOMPARE(HapticFeedback::instance().lightImpactCount(), haptics + 1);
        QVERIFY2(on->property("isSelected").toBool(), "the tab leaves its selection to the caller");
        setWindowWidth(1280);
        CHECK_NO_MESSAGES(*m_h);
    }
};

// The test class is declared in a source file and not in a header, so the moc output for its
// Q_OBJECT has to be included below it.
ONDRIX_TEST_MAIN(TestKitViews)
#include "tst_kit_views.moc"
