/*
 * Checks that a Marquee stands still when its text fits, loops when it does not, and stops when
 * the text changes or the item leaves the visible part of a Flickable. The tests look inside the
 * item: loaders() yields the two text copies, row() the strip whose x is the scroll position, and
 * the MarqueeState child gives phase and offset. Delays are scaled down to a hundredth for the
 * whole class.
 */
#include "support/test_registry.h"
#include "common/utils/marquee/widget_marquee.h"
#include "common/utils/ui_timing.h"
#include "support/qml_harness.h"

#include <QQuickItem>
#include <QtTest>

namespace {

// Searches exactly two levels, the marquee's children and their children. The result keeps child
// order, so the tests take index 0 as the leading copy and index 1 as the one that follows it.
QList<QQuickItem *> loaders(QQuickItem *marquee)
{
    QList<QQuickItem *> out;
    for (QQuickItem *row : marquee->childItems()) {
        for (QQuickItem *child : row->childItems()) {
            // Compares a prefix of the class name because QQuickLoader is a private Qt type, and
            // QML may append a suffix to the name of a type it extends.
            if (QByteArray(child->metaObject()->className()).startsWith("QQuickLoader"))
                out << child;
        }
    }
    return out;
}

// Returns null when there is no Row; the tests use the result unchecked.
QQuickItem *row(QQuickItem *marquee)
{
    for (QQuickItem *child : marquee->childItems()) {
        if (QByteArray(child->metaObject()->className()).startsWith("QQuickRow"))
            return child;
    }
    return nullptr;
}

} // namespace

class MarqueeViewTest : public QObject {
    Q_OBJECT

    QmlHarness *m_qml = nullptr;

private slots:
    void initTestCase() { UiTiming::setScale(0.01); }
    void cleanupTestCase() { UiTiming::setScale(1.0); }
    void init() { m_qml = new QmlHarness; }
    void cleanup()
    {
        const QStringList messages = m_qml->messages();
        delete m_qml;
        m_qml = nullptr;
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void shortTitleStandsStill()
    {
        QQuickItem *root = m_qml->createInWindow(R"(
import QtQuick
import Ondrix.Common
Item {
    Marquee { objectName: "marquee"; width: 300; gap: 30; text: "Song"; font.pixelSize: 14 }
})", QSize(400, 100));
        QVERIFY2(root, qPrintable(m_qml->messages().join(u'\n')));
        auto *marquee = root->findChild<QQuickItem *>(QStringLiteral("marquee"));
        QVERIFY(marquee);
        QVERIFY(marquee->height() > 0);
        QVERIFY(marquee->clip());
        // The string form of the signal is needed because the marquee is held as a plain
        // QQuickItem, which does not declare it.
        QSignalSpy scrolling(marquee, SIGNAL(isScrollingChanged()));
        // wait() returns false if nothing arrives in 200 ms, so passing here always takes that
        // full time.
        QVERIFY(!scrolling.wait(200));
        QCOMPARE(marquee->property("isScrolling").toBool(), false);
        const auto copies = loaders(marquee);
        QCOMPARE(copies.size(), 2);
        // Text that fits needs no follower, so the second loader stays empty.
        QCOMPARE(copies[1]->property("active").toBool(), false);
        QCOMPARE(row(marquee)->x(), 0.0);
        // The default copy draws the marquee's own text, colour and font.
        auto *label = copies[0]->property("item").value<QQuickItem *>();
        QVERIFY(label);
        QCOMPARE(label->property("text").toString(), QStringLiteral("Song"));
        QCOMPARE(label->property("color").value<QColor>(), QColor(Qt::white));
        QCOMPARE(label->property("font").value<QFont>().pixelSize(), 14);
        QVERIFY(marquee->implicitWidth() > 0);
    }

    void longTitleScrollsAndStopsOnANewText()
    {
        QQuickItem *root = m_qml->createInWindow(R"(
import QtQuick
import Ondrix.Common
Item {
    property string title: "A rather long song title that cannot fit in the space"
    Marquee {
        objectName: "marquee"
        width: 120
        gap: 12
        text: title
        child: Text { objectName: "copy"; text: title; color: "white"; font.pixelSize: 14 }
    }
})", QSize(400, 100));
        QVERIFY2(root, qPrintable(m_qml->messages().join(u'\n')));
        auto *marquee = root->findChild<QQuickItem *>(QStringLiteral("marquee"));
        auto *state = marquee->findChild<MarqueeState *>();
        QVERIFY(state);
        const auto copies = loaders(marquee);
        QCOMPARE(copies.size(), 2);
        const double textWidth = copies[0]->width();
        // Guards the rest of the test: a font narrow enough to fit 120 would never scroll.
        QVERIFY(textWidth > 120);
        QCOMPARE(state->contentWidth(), textWidth);

        QTRY_VERIFY(marquee->property("isScrolling").toBool());
        // The second copy follows behind the gap.
        QTRY_COMPARE(copies[1]->property("active").toBool(), true);
        // A text 350 wide, for example, puts the second copy at 362.
        QCOMPARE(copies[1]->x(), textWidth + 12);
        QTRY_COMPARE(state->phase(), MarqueeState::Phase::Scrolling);
        QTRY_VERIFY(row(marquee)->x() < -10);
        QCOMPARE(row(marquee)->x(), state->offset());
        // One loop is the text plus the gap. At that far end the second copy stands where the
        // first began, so the strip has no need to go further.
        QVERIFY(row(marquee)->x() >= -(textWidth + 12));

        root->setProperty("title", QStringLiteral("Short"));
        // Checked without retrying: the new text has to stop the loop and reset the strip before
        // setProperty returns.
        QCOMPARE(marquee->property("isScrolling").toBool(), false);
        QCOMPARE(copies[1]->property("active").toBool(), false);
        QCOMPARE(row(marquee)->x(), 0.0);
        QSignalSpy scrolling(marquee, SIGNAL(isScrollingChanged()));
        QVERIFY(!scrolling.wait(200));
        QCOMPARE(marquee->property("isScrolling").toBool(), false);
    }

    // Scrolled out of its list, a long title stands still at its start;
    // scrolled back, it starts its loop again.
    void titleScrolledAwayStandsStill()
    {
        QQuickItem *root = m_qml->createInWindow(R"(
import QtQuick
import Ondrix.Common
Item {
    Flickable {
        objectName: "list"
        width: 200; height: 60; contentHeight: 1000; clip: true
        Marquee {
            objectName: "marquee"
            y: 10; width: 120
            text: "A rather long song title that cannot fit in the space"
            font.pixelSize: 14
        }
    }
})", QSize(400, 100));
        QVERIFY2(root, qPrintable(m_qml->messages().join(u'\n')));
        auto *list = root->findChild<QQuickItem *>(QStringLiteral("list"));
        auto *marquee = root->findChild<QQuickItem *>(QStringLiteral("marquee"));
        QVERIFY(list && marquee);
        auto *state = marquee->findChild<MarqueeState *>();
        QVERIFY(state);
        // The loop must be running first, or the Idle check below would prove nothing.
        QTRY_COMPARE(state->phase(), MarqueeState::Phase::Scrolling);

        // Moves the marquee from y 10 to -490, well above the 60 high viewport.
        list->setProperty("contentY", 500);
        QTRY_VERIFY(!state->shown());
        // Only shown() is waited for. Once it is false, phase, offset and strip must already be
        // back at the start.
        QCOMPARE(state->phase(), MarqueeState::Phase::Idle);
        QCOMPARE(state->offset(), 0.0);
        QCOMPARE(row(marquee)->x(), 0.0);

        list->setProperty("contentY", 0);
        QTRY_VERIFY(state->shown());
        QTRY_COMPARE(state->phase(), MarqueeState::Phase::Scrolling);
        // The strip has to move again as well; the phase alone would not show that.
        QTRY_VERIFY(row(marquee)->x() < -10);
    }
};

ONDRIX_TEST_MAIN(MarqueeViewTest)
#include "tst_marquee_view.moc"
