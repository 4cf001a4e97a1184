// Whether an item shows, as endless animations read it: visible, in a shown
// window, inside it and not clipped away. A spinner that does not show must
// not keep the window drawing, and runs again once it shows.

#include "support/test_registry.h"
#include "ff/ff_on_screen.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantAnimation>
#include <QtTest>

using testsupport::child;

namespace {

// Frames the window draws, against the ticks of the animation clock that
// drives every animation: a window that draws no frame while the clock
// ticks many times has stopped drawing.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(QQuickWindow *window)
    {
        connect(window, &QQuickWindow::frameSwapped, this, [this] {
            ++frames;
            ticksSinceFrame = 0;
        });
        m_clock.setStartValue(0.0);
        m_clock.setEndValue(1.0);
        m_clock.setDuration(1000);
        m_clock.setLoopCount(-1);
        connect(&m_clock, &QVariantAnimation::valueChanged, this, [this] { ++ticksSinceFrame; });
        m_clock.start();
    }
    int frames = 0;
    int ticksSinceFrame = 0;

private:
    QVariantAnimation m_clock;
};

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

    // The only animated item, a spinner in a list: scrolled away the window
    // stops drawing; scrolled back it turns and the window draws again.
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
        // On screen it keeps the window drawing.
        QTRY_VERIFY(watch.frames >= 10);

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
