// The image placeholder: its corners, its picture and the shared shimmer clock.

#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "ff/frame_scheduler.h"
#include "components/placeholders/visual_item_placeholder_widget.h"

#include <QQuickWindow>
#include <QtTest>

class TestVisualItemPlaceholder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cornerRadius_data()
    {
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<double>("expected");
        QTest::newRow("large window default") << 1080.0 << QVariant() << 16.0;
        QTest::newRow("narrow window default") << 1079.0 << QVariant() << 14.0;
        QTest::newRow("given radius wins") << 1079.0 << QVariant(8) << 8.0;
        QTest::newRow("zero is square") << 1080.0 << QVariant(0) << 0.0;
    }
    void cornerRadius()
    {
        QFETCH(double, windowWidth);
        QFETCH(QVariant, given);
        QFETCH(double, expected);
        WindowMetrics::instance().setWindowSize(QSizeF(windowWidth, 700));
        FrameScheduler::flush();
        const VisualItemPlaceholderStyle &style = VisualItemPlaceholderStyle::instance();
        QCOMPARE(style.cornerRadius(given), expected);
    }

    void picture()
    {
        ShimmerBox box;
        box.setBaseColor(QColor::fromRgba(0xFF303030));
        box.setHighlightColor(QColor::fromRgba(0x4D191919));
        box.setRadius(16);
        const QImage rounded = box.render(0.0, QSize(100, 100));
        QCOMPARE(qAlpha(rounded.pixel(0, 0)), 0);
        // The fill runs from opaque at the top left to clear at the bottom right.
        QVERIFY(qAlpha(rounded.pixel(20, 20)) > qAlpha(rounded.pixel(70, 70)));
        QVERIFY(qAlpha(rounded.pixel(98, 98)) < 16);
        // Away from the band it shows the base colour.
        const QColor c = rounded.pixelColor(20, 20);
        QVERIFY2(qAbs(c.red() - 0x30) <= 2, qPrintable(c.name(QColor::HexArgb)));

        box.setRadius(0);
        QVERIFY2(qAlpha(box.render(0.0, QSize(100, 100)).pixel(0, 0)) > 200, "square corners are filled");

        // The band moves: the same point looks different at another phase.
        box.setRadius(16);
        QVERIFY(box.render(0.0, QSize(100, 100)).pixel(30, 30) != box.render(0.5, QSize(100, 100)).pixel(30, 30));
    }

    void oneClockForAllVisibleBoxes()
    {
        ShimmerClock &clock = ShimmerClock::instance();
        QCOMPARE(clock.subscribers(), 0);
        QQuickWindow window;
        {
            ShimmerBox a;
            ShimmerBox b;
            QCOMPARE(clock.subscribers(), 0);
            a.setParentItem(window.contentItem());
            b.setParentItem(window.contentItem());
            QCOMPARE(clock.subscribers(), 2);
            QVERIFY(clock.running());
            b.setVisible(false);
            QCOMPARE(clock.subscribers(), 1);
            a.setRunning(false);
            QVERIFY(!clock.running());
            a.setRunning(true);
            QVERIFY(clock.running());
        }
        QCOMPARE(clock.subscribers(), 0);
        QVERIFY(!clock.running());
    }

    // A grid's placeholders look alike: one picture a step serves them all,
    // and the pictures go with the last box.
    void boxesThatLookAlikeShareOnePicture()
    {
        ShimmerClock &clock = ShimmerClock::instance();
        QQuickWindow window;
        window.resize(400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        {
            ShimmerBox a, b, other;
            for (ShimmerBox *box : {&a, &b, &other}) {
                box->setBaseColor(QColor::fromRgba(0xFF303030));
                box->setRadius(16);
                box->setSize(QSizeF(100, 100));
                box->setParentItem(window.contentItem());
            }
            b.setX(120);
            other.setX(240);
            other.setBaseColor(QColor::fromRgba(0xFF505050));
            const QImage drawn = window.grabWindow();
            QCOMPARE(clock.framesHeld(), 2);
            // Each box shows the picture: opaque inside, clear at its rounded corner.
            QVERIFY(qAlpha(drawn.pixel(20, 20)) > 0);
            QVERIFY(qAlpha(drawn.pixel(140, 20)) > 0);
            QCOMPARE(drawn.pixel(20, 20), drawn.pixel(140, 20));
            QVERIFY(drawn.pixel(20, 20) != drawn.pixel(260, 20));
            // A look no box shows any more is let go while the others run.
            other.setVisible(false);
            QTRY_COMPARE(clock.framesHeld(), 1);
        }
        QCOMPARE(clock.framesHeld(), 0);
    }

    // Only boxes that show are redrawn: one outside the window, one clipped
    // away by a scrolled view, and one in a hidden window are not.
    void onlyBoxesOnScreenAreRedrawn()
    {
        QQuickWindow window;
        window.resize(300, 300);
        ShimmerBox shown, outside, clippedAway;
        QQuickItem view;
        view.setClip(true);
        view.setSize(QSizeF(300, 100));
        view.setParentItem(window.contentItem());
        for (ShimmerBox *box : {&shown, &outside, &clippedAway})
            box->setSize(QSizeF(50, 50));
        shown.setParentItem(&view);
        outside.setParentItem(window.contentItem());
        outside.setPosition(QPointF(320, 0));
        clippedAway.setParentItem(&view);
        clippedAway.setPosition(QPointF(0, 150));
        QVERIFY(!shown.onScreen());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(shown.onScreen());
        QVERIFY(!outside.onScreen());
        QVERIFY(!clippedAway.onScreen());
        // Scrolled back into the view, it runs again.
        clippedAway.setY(40);
        QVERIFY(clippedAway.onScreen());
        window.hide();
        QVERIFY(!shown.onScreen());
    }
};

ONDRIX_TEST_MAIN(TestVisualItemPlaceholder)
#include "tst_visual_item_placeholder.moc"
