// The image viewer's zoom: pinches that close it, limits it returns to, and
// pans that never leave a gap.

#include "support/test_registry.h"
#include "ff/ff_expanded_image_view.h"

#include <QtTest>

// Checks the zoom arithmetic of ImageZoomController on plain numbers, with no image or view. A
// pinch runs through beginGesture, updateGesture and endGesture: the scale follows the fingers
// freely in between, and the end either asks to close or brings it back within 1 to 3. zoomBy and
// panBy keep to the limits at each call. All cases need the viewport size set first, since the pan
// limits come from it.
class TestFFImageZoom : public QObject {
    Q_OBJECT

    static void setUp(ImageZoomController &z)
    {
        // The centre is (200, 400). Most cases zoom about that point, which adds no offset of its
        // own.
        z.setViewportWidth(400);
        z.setViewportHeight(800);
    }

private Q_SLOTS:
    void pinchEnd_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<double>("scaleAfter");
        // When the pinch closes the viewer the scale is left where the fingers put it, not sprung
        // back to 1.
        QTest::newRow("far below the fitted size closes") << 0.2 << true << 0.2;
        QTest::newRow("just below the line closes") << 0.29 << true << 0.29;
        QTest::newRow("at the line stays") << 0.3 << false << 1.0;
        QTest::newRow("half size springs back to 1") << 0.5 << false << 1.0;
        QTest::newRow("within the limits stays") << 2.0 << false << 2.0;
        QTest::newRow("beyond the largest returns to 3") << 5.0 << false << 3.0;
    }
    void pinchEnd()
    {
        QFETCH(double, factor);
        QFETCH(bool, closes);
        QFETCH(double, scaleAfter);
        ImageZoomController z;
        setUp(z);
        QSignalSpy close(&z, &ImageZoomController::closeRequested);
        z.beginGesture();
        z.updateGesture(factor, QPointF(200, 400), QPointF());
        // Not limited yet: 0.2 and 5.0 are both shown as they are until the gesture ends.
        QCOMPARE(z.scale(), factor);
        QCOMPARE(z.endGesture(), closes);
        QCOMPARE(close.count(), closes ? 1 : 0);
        QCOMPARE(z.scale(), scaleAfter);
        if (!closes) {
            const QPointF limit = z.panLimit(z.scale());
            QVERIFY(qAbs(z.offsetX()) <= limit.x());
            QVERIFY(qAbs(z.offsetY()) <= limit.y());
        }
    }

    void panLimits_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("drag");
        QTest::addColumn<QPointF>("offset");
        QTest::newRow("fitted: no room to move") << 1.0 << QPointF(50, -50) << QPointF(0, 0);
        QTest::newRow("zoomed: moves within room") << 2.0 << QPointF(50, -50) << QPointF(50, -50);
        // At scale 2 the content overhangs each side by half the extra size: 400 / 2 = 200 across
        // and 800 / 2 = 400 down. The drag of (500, -900) therefore stops at (200, -400).
        QTest::newRow("zoomed: stops at the edge") << 2.0 << QPointF(500, -900) << QPointF(200, -400);
    }
    void panLimits()
    {
        QFETCH(double, scale);
        QFETCH(QPointF, drag);
        QFETCH(QPointF, offset);
        ImageZoomController z;
        setUp(z);
        z.zoomBy(scale, QPointF(200, 400));
        z.panBy(drag.x(), drag.y());
        QCOMPARE(QPointF(z.offsetX(), z.offsetY()), offset);
    }

    void zoomKeepsThePointUnderTheFingers()
    {
        ImageZoomController z;
        setUp(z);
        // Zooming about the top-left quarter point keeps it in place.
        z.beginGesture();
        z.updateGesture(2.0, QPointF(100, 200), QPointF());
        // The point (100, 200) is (-100, -200) from the centre; at scale 2
        // the content moves by that much so it stays under the fingers.
        QCOMPARE(z.offsetX(), 100.0);
        QCOMPARE(z.offsetY(), 200.0);
        z.endGesture();
        QCOMPARE(z.scale(), 2.0);

        // Factors multiply the current scale: 2 x 10 = 20 is cut to 3, then 3 x 0.01 = 0.03 is
        // raised to 1. At 1 there is no room to pan, so the earlier offset must return to 0.
        z.zoomBy(10, QPointF(200, 400));
        QCOMPARE(z.scale(), 3.0);
        z.zoomBy(0.01, QPointF(200, 400));
        QCOMPARE(z.scale(), 1.0);
        QCOMPARE(z.offsetX(), 0.0);
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestFFImageZoom)
#include "tst_ff_image_zoom.moc"
