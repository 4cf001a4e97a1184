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
};

ONDRIX_TEST_MAIN(TestVisualItemPlaceholder)
#include "tst_visual_item_placeholder.moc"
