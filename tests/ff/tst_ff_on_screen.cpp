// Whether an item shows, as endless animations read it: visible, in a shown
// window, inside it, not clipped away and not under an opaque cover. A spinner that does not show must
// not keep the window drawing, and runs again once it shows.

#include "support/test_registry.h"
#include "ff/ff_on_screen.h"
#include "support/frame_watch.h"
#include "support/painted_regions.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantAnimation>
#include <QtTest>

#include <algorithm>
#include <cmath>

using testsupport::FrameWatch;
using testsupport::child;

namespace {

bool shows(QQuickItem *item) { return QQmlProperty::read(item, QStringLiteral("shows")).toBool(); }

} // namespace

class TestFFOnScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each way of not showing, and back: the judgement follows each change
    // of the item, of an item above it and of the window.
    void followsWhatHidesTheItem_data()
    {
        // The item to change (or "window"), its property, the value that
        // hides the probe and the one that shows it again; "parent" takes
        // the name of the new parent item.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("hide");
        QTest::addColumn<QVariant>("show");
        QTest::newRow("scrolled out of a clipping list") << "list" << "contentY" << QVariant(300) << QVariant(0);
        QTest::newRow("clipping box shrunk") << "box" << "height" << QVariant(10) << QVariant(200);
        QTest::newRow("moved out of the window") << "probe" << "x" << QVariant(500) << QVariant(20);
        QTest::newRow("an item above hidden") << "box" << "visible" << QVariant(false) << QVariant(true);
        QTest::newRow("moved under a clipped-away item") << "probe" << "parent" << QVariant("away") << QVariant("content");
        QTest::newRow("window hidden") << "window" << "visible" << QVariant(false) << QVariant(true);
    }
    void followsWhatHidesTheItem()
    {
        QFETCH(QString, target);
        QFETCH(QString, property);
        QFETCH(QVariant, hide);
        QFETCH(QVariant, show);
        QmlHarness h;
        QQuickItem *root = h.createInWindow("import QtQuick\nimport Ondrix.Kit\n"
                                            "Item {\n"
                                            "  Item { objectName: \"box\"; width: 300; height: 200; clip: true\n"
                                            "    Flickable { objectName: \"list\"; width: 300; height: 100; y: 50;"
                                            " contentHeight: 1000; clip: true\n"
                                            "      Item { objectName: \"content\"; width: 300; height: 1000\n"
                                            "        Item { objectName: \"probe\"; x: 20; y: 60; width: 30; height: 30\n"
                                            "          readonly property bool shows: FFOnScreen.onScreen } } }\n"
                                            "    Item { objectName: \"away\"; x: 250; y: 250; width: 50; height: 50; clip: true } }\n"
                                            "}\n",
                                            QSize(300, 300));
        QVERIFY(root);
        QQuickItem *probe = child<QQuickItem>(root, "probe");
        QVERIFY(probe);
        QTRY_VERIFY(shows(probe));
        auto act = [&](const QVariant &value) {
            if (target == QLatin1String("window")) {
                h.window()->setVisible(value.toBool());
            } else if (property == QLatin1String("parent")) {
                probe->setParentItem(child<QQuickItem>(root, value.toString().toLatin1().constData()));
            } else {
                QQuickItem *item = child<QQuickItem>(root, target.toLatin1().constData());
                QVERIFY(item);
                QVERIFY(item->setProperty(property.toLatin1().constData(), value));
            }
        };
        act(hide);
        QTRY_VERIFY(!shows(probe));
        act(show);
        QTRY_VERIFY(shows(probe));
        CHECK_NO_MESSAGES(h);
    }

    // An opaque cover drawn over the whole item hides it; one that leaves
    // part of it out, lets it show through, is drawn under it or holds it
    // does not. Each change of the cover is followed, and undone.
    void followsACoverOverTheItem_data()
    {
        // The cover's property to set, the value it takes, and whether the
        // probe shows then.
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("a window-sized opaque cover over it") << "opaque" << QVariant(true) << false;
        QTest::newRow("a cover leaving part of it out") << "height" << QVariant(70) << true;
        QTest::newRow("a cover half see-through") << "opacity" << QVariant(0.5) << true;
        QTest::newRow("a cover drawn under it") << "z" << QVariant(-1) << true;
        QTest::newRow("a cover hidden") << "visible" << QVariant(false) << true;
        QTest::newRow("a cover that says it is not opaque") << "opaque" << QVariant(false) << true;
        QTest::newRow("a cover moved over a part of the window") << "y" << QVariant(200) << true;
    }
    void followsACoverOverTheItem()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(bool, expected);
        QmlHarness h;
        QQuickItem *root = h.createInWindow("import QtQuick\nimport Ondrix.Kit\n"
                                            "Item {\n"
                                            "  Item { objectName: \"page\"; anchors.fill: parent\n"
                                            "    Item { objectName: \"probe\"; x: 20; y: 60; width: 30; height: 30\n"
                                            "      readonly property bool shows: FFOnScreen.onScreen } }\n"
                                            "  Rectangle { objectName: \"cover\"; width: 300; height: 300; color: \"white\"\n"
                                            "    property bool opaque: true\n"
                                            "    FFCover.opaque: opaque } }\n",
                                            QSize(300, 300));
        QVERIFY(root);
        QQuickItem *probe = child<QQuickItem>(root, "probe");
        QQuickItem *cover = child<QQuickItem>(root, "cover");
        QVERIFY(probe && cover);
        QTRY_VERIFY(!shows(probe));
        QVERIFY(cover->setProperty(property.toLatin1().constData(), value));
        QTRY_COMPARE(shows(probe), expected);
        // The cover gone altogether, it shows.
        delete cover;
        QTRY_VERIFY(shows(probe));
        CHECK_NO_MESSAGES(h);
    }

    // Which of two items is drawn over the other: by z among siblings, then
    // in the order of the children, from the first items apart in their
    // lines of parents.
    void drawingOrder()
    {
        QmlHarness h;
        QQuickItem *root = h.createInWindow("import QtQuick\n"
                                            "Item {\n"
                                            "  Item { objectName: \"a\"; z: 2\n"
                                            "    Item { objectName: \"a1\" } }\n"
                                            "  Item { objectName: \"b\"\n"
                                            "    Item { objectName: \"b1\" }\n"
                                            "    Item { objectName: \"b2\"\n"
                                            "      Item { objectName: \"b21\" } } } }\n",
                                            QSize(100, 100));
        QVERIFY(root);
        auto at = [&](const char *name) { return child<QQuickItem>(root, name); };
        QVERIFY(FFOnScreen::drawnOver(at("a1"), at("b21")));
        QVERIFY(!FFOnScreen::drawnOver(at("b21"), at("a1")));
        QVERIFY(FFOnScreen::drawnOver(at("b21"), at("b1")));
        QVERIFY(!FFOnScreen::drawnOver(at("b1"), at("b2")));
        // One holding the other is not drawn over it either way.
        QVERIFY(!FFOnScreen::drawnOver(at("b"), at("b21")));
        QVERIFY(!FFOnScreen::drawnOver(at("b21"), at("b")));
        at("a")->setZ(0);
        QVERIFY(FFOnScreen::drawnOver(at("b21"), at("a1")));
        CHECK_NO_MESSAGES(h);
    }

    // A spinner under an opaque page: the window stops drawing while the
    // page lies over it, and draws again, the spinner turning, once it goes.
    void spinnerUnderACoverStopsTheWindowDrawing()
    {
        QmlHarness h;
        QQuickItem *root = h.createInWindow("import QtQuick\nimport Ondrix.Kit\n"
                                            "Item {\n"
                                            "  property alias cover: cover\n"
                                            "  FFSpinner { objectName: \"spinner\"; x: 20; y: 20 }\n"
                                            "  Rectangle { id: cover; anchors.fill: parent; color: \"white\"; visible: false\n"
                                            "    FFCover.opaque: true } }\n",
                                            QSize(300, 300));
        QVERIFY(root);
        QQuickWindow *window = h.window();
        auto *cover = root->property("cover").value<QQuickItem *>();
        QVERIFY(cover);
        FrameWatch watch(window);
        QTRY_VERIFY(watch.frames >= 10);

        cover->setVisible(true);
        QTRY_VERIFY(watch.ticksSinceFrame >= 30);
        const int stopped = watch.frames;

        cover->setVisible(false);
        QTRY_VERIFY(watch.frames >= stopped + 10);
        QVERIFY(watch.ticksSinceFrame < 30);
        CHECK_NO_MESSAGES(h);
    }

    // The only animated item, a spinner in a list: it repaints its own box
    // only; scrolled away the window stops drawing; scrolled back it turns
    // and the window draws again.
    void spinnerOffScreenStopsTheWindowDrawing()
    {
        QmlHarness h;
        QQuickItem *root = h.createInWindow("import QtQuick\nimport Ondrix.Kit\n"
                                            "Item {\n"
                                            "  property alias list: list\n"
                                            "  Flickable { id: list; width: 200; height: 100; contentHeight: 1000;"
                                            " clip: true\n"
                                            "    FFSpinner { objectName: \"spinner\"; y: 20 } }\n"
                                            "}\n",
                                            QSize(300, 300));
        QVERIFY(root);
        QQuickWindow *window = h.window();
        auto *list = root->property("list").value<QQuickItem *>();
        QVERIFY(list);
        FrameWatch watch(window);
        // On screen it keeps the window drawing, and only its own box.
        {
            testsupport::PaintedRegions painted;
            QTRY_VERIFY(watch.frames >= 10);
            QTRY_VERIFY(painted.count() >= 10);
            auto *spinner = child<QQuickItem>(root, "spinner");
            QVERIFY(spinner);
            // Turned, its square's box reaches out to its diagonal, and its
            // smoothed edge a pixel or two further.
            const int reach = int(std::ceil(spinner->width() * (std::sqrt(2.0) - 1) / 2)) + 2;
            const QRect box = spinner->mapRectToScene(spinner->boundingRect()).toAlignedRect().adjusted(-reach, -reach, reach, reach);
            const QList<QRegion> frames = painted.take();
            QVERIFY(std::any_of(frames.begin(), frames.end(), [](const QRegion &r) { return !r.isEmpty(); }));
            for (const QRegion &frame : frames.mid(1))
                QVERIFY2(frame.subtracted(box).isEmpty(), "a frame painted outside the turning spinner");
        }

        list->setProperty("contentY", 500);
        QTRY_VERIFY(watch.ticksSinceFrame >= 30);
        const int stopped = watch.frames;

        list->setProperty("contentY", 0);
        QTRY_VERIFY(watch.frames >= stopped + 10);
        QVERIFY(watch.ticksSinceFrame < 30);

        // Behind a hidden item above it, it stops as well.
        list->setVisible(false);
        QTRY_VERIFY(watch.ticksSinceFrame >= 30);
        CHECK_NO_MESSAGES(h);
    }
};

ONDRIX_TEST_MAIN(TestFFOnScreen)

#include "tst_ff_on_screen.moc"
