// What the software renderer paints while one thing changes in the whole
// program, read from the renderer's own report of each frame's painted
// region: home at rest paints nothing, a scroll of home repaints the list's
// part of the window only, a song playing repaints the player bar and the
// playing song's bars only, and a message sent and its reply arriving in a
// conversation repaint the fan-mail panes (and the player bar, still
// playing), never the side bar or the header; in a narrow window the
// floating player and a scroll repaint their own parts only.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/painted_regions.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantAnimation>
#include <QtTest>

#include <algorithm>
#include <functional>

using journeys::JourneyFixture;
using testsupport::PaintedRegions;

namespace {

// Ticks of the animation clock that drives every animation, counted from
// the last frame painted: many ticks with no frame mean the window rests.
class RestWatch : public QObject {
public:
    explicit RestWatch(PaintedRegions &painted) : m_painted(painted)
    {
        m_clock.setStartValue(0.0);
        m_clock.setEndValue(1.0);
        m_clock.setDuration(1000);
        m_clock.setLoopCount(-1);
        connect(&m_clock, &QVariantAnimation::valueChanged, this, [this] {
            const int frames = m_painted.count();
            ++ticks;
            ticksSinceFrame = frames == m_frames ? ticksSinceFrame + 1 : 0;
            m_frames = frames;
        });
        m_clock.start();
    }
    int ticksSinceFrame = 0;
    int ticks = 0;

private:
    PaintedRegions &m_painted;
    QVariantAnimation m_clock;
    int m_frames = -1;
};

QRect sceneBox(const QQuickItem *item) { return item->mapRectToScene(item->boundingRect()).toAlignedRect(); }

QString describe(const QRegion &region)
{
    QStringList rects;
    for (const QRect &r : region)
        rects << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return rects.join(QLatin1String(", "));
}

// Fails naming the first frame that painted outside `allowed`.
bool allInside(JourneyFixture &f, const QList<QRegion> &frames, const QRegion &allowed, const QString &what)
{
    // A region that could not be read back would pass as empty.
    if (std::none_of(frames.begin(), frames.end(), [](const QRegion &r) { return !r.isEmpty(); }))
        return f.fail(QStringLiteral("%1: no frame painted anything").arg(what));
    for (const QRegion &frame : frames) {
        const QRegion outside = frame.subtracted(allowed);
        if (!outside.isEmpty())
            return f.fail(QStringLiteral("%1: a frame painted %2 outside %3").arg(what, describe(outside), describe(allowed)));
    }
    return true;
}

void collectOfType(QQuickItem *item, const char *typePrefix, QList<QQuickItem *> &out)
{
    if (!item->isVisible())
        return;
    if (QByteArray(item->metaObject()->className()).startsWith(typePrefix))
        out << item;
    for (QQuickItem *child : item->childItems())
        collectOfType(child, typePrefix, out);
}

} // namespace

class TestJourneyRepaint : public QObject {
    Q_OBJECT

    JourneyFixture f;

    QRect windowBox() const { return QRect(QPoint(0, 0), f.window()->size()); }

    // Waits until the window has painted nothing for a while.
    bool rests(PaintedRegions &painted, const QString &what)
    {
        RestWatch watch(painted);
        return f.waitFor([&] { return watch.ticksSinceFrame >= 30; }, what);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
        QVERIFY2(journeys::homeShowsSections(f), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    // Once its pictures are in, nothing on home keeps the window painting.
    void homeAtRestPaintsNothing()
    {
        PaintedRegions painted;
        QVERIFY2(rests(painted, QStringLiteral("home at rest painting no frame")), qPrintable(f.error()));
    }

    // A wheel scroll of home moves the list's content: every frame paints
    // inside the list, the header, side bar and player bar untouched.
    void scrollingHomeRepaintsTheListOnly()
    {
        QQuickItem *scroller = f.waitForShown(QStringLiteral("homeScroller"));
        QVERIFY2(scroller, qPrintable(f.error()));
        PaintedRegions painted;
        QVERIFY2(rests(painted, QStringLiteral("home at rest before the scroll")), qPrintable(f.error()));
        painted.take();
        const double before = scroller->property("contentY").toDouble();
        QVERIFY2(f.wheel(scroller, -3), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return scroller->property("contentY").toDouble() != before; },
                           QStringLiteral("home scrolling")),
                 qPrintable(f.error()));
        QVERIFY2(rests(painted, QStringLiteral("the scroll coming to rest")), qPrintable(f.error()));
        const QList<QRegion> frames = painted.take();
        QVERIFY(!frames.isEmpty());
        const QRect list = sceneBox(scroller).intersected(windowBox());
        QVERIFY2(list != windowBox(), "the list leaves part of the window to the frame");
        QVERIFY2(allInside(f, frames, list, QStringLiteral("scrolling home")), qPrintable(f.error()));
        // Back where it was, for the next case.
        QVERIFY2(f.wheel(scroller, 3), qPrintable(f.error()));
        QVERIFY2(rests(painted, QStringLiteral("the scroll back coming to rest")), qPrintable(f.error()));
    }

    // A song playing: the artwork turns, the position moves and the song's
    // bars dance, each in its own place; no frame paints anything else.
    void playingRepaintsThePlayerOnly()
    {
        QVERIFY2(journeys::playHomeSong(f, QStringLiteral("Harbor Lights, every song")), qPrintable(f.error()));
        QVERIFY2(journeys::positionMoves(f), qPrintable(f.error()));
        QQuickItem *bar = f.waitForShown(QStringLiteral("desktopBottomPlayer"));
        QVERIFY2(bar, qPrintable(f.error()));
        PaintedRegions painted;
        // The frames of a few seconds' play, the position moving on meanwhile.
        QVERIFY2(journeys::positionMoves(f), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return painted.count() >= 30; }, QStringLiteral("30 frames of play")), qPrintable(f.error()));
        const QList<QRegion> frames = painted.take();
        QRegion allowed = sceneBox(bar);
        QList<QQuickItem *> indicators;
        collectOfType(f.window()->contentItem(), "SongPlayIndicator", indicators);
        for (QQuickItem *indicator : std::as_const(indicators))
            allowed += sceneBox(indicator);
        QVERIFY2(!QRegion(windowBox()).subtracted(allowed).isEmpty(), "the player leaves most of the window to the page");
        QVERIFY2(allInside(f, frames, allowed, QStringLiteral("playing")), qPrintable(f.error()));
    }

    // The artist's reply comes a moment after a message is sent: the new
    // bubbles move the conversation's older ones up, so the conversation
    // pane repaints; the side bar and the header do not.
    void aReplyArrivingRepaintsTheConversation()
    {
        QVERIFY2(f.clickShown(QStringLiteral("fanmailButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("fanmailListPane")), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("fanmailChatHistoryTour")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("chatRow_the-harbor-lights")), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("fanmailChatTour")), qPrintable(f.error()));
        QQuickItem *composer = f.waitForShown(QStringLiteral("composerField"));
        QVERIFY2(composer, qPrintable(f.error()));
        QVERIFY2(f.click(composer), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return composer->hasActiveFocus(); }, QStringLiteral("the composer taking the focus")),
                 qPrintable(f.error()));
        QQuickItem *conversation = f.waitForShown(QStringLiteral("fanmailConversationPane"));
        QQuickItem *list = f.waitForShown(QStringLiteral("fanmailListPane"));
        QQuickItem *bar = f.waitForShown(QStringLiteral("desktopBottomPlayer"));
        QVERIFY2(conversation && list && bar, qPrintable(f.error()));

        PaintedRegions painted;
        f.type(QStringLiteral("Count me in."));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitForText(QStringLiteral("Thanks for writing! We read every message.")), qPrintable(f.error()));
        // The frames of the reply's arrival and a while after it.
        {
            RestWatch watch(painted);
            QVERIFY2(f.waitFor([&] { return watch.ticks >= 60; }, QStringLiteral("60 animation ticks")), qPrintable(f.error()));
        }
        const QList<QRegion> frames = painted.take();
        QVERIFY(!frames.isEmpty());
        // The panes' edges (the divider between them, the conversation's
        // head shadow) lie a few pixels outside their boxes.
        QRegion allowed = sceneBox(conversation).adjusted(-8, -8, 8, 8);
        allowed += sceneBox(list);
        allowed += sceneBox(bar);
        QVERIFY2(!QRegion(windowBox()).subtracted(allowed).isEmpty(), "the panes leave the side bar and header out");
        QVERIFY2(allInside(f, frames, allowed, QStringLiteral("a reply arriving")), qPrintable(f.error()));
    }

    // The narrow layout, the song still playing: the floating player's
    // turning artwork and seek row repaint there only, and a scroll of home
    // inside the list only.
    void theNarrowLayoutRepaintsWhatChanges()
    {
        QVERIFY2(f.resize(QSize(900, 800)), qPrintable(f.error()));
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QQuickItem *player = f.waitForShown(QStringLiteral("mobilePlayer"));
        QQuickItem *scroller = f.waitForShown(QStringLiteral("homeScroller"));
        QVERIFY2(player && scroller, qPrintable(f.error()));
        PaintedRegions painted;
        // The branch change and the new layout drawn first.
        {
            RestWatch watch(painted);
            QVERIFY2(f.waitFor([&] { return watch.ticks >= 60; }, QStringLiteral("60 animation ticks")), qPrintable(f.error()));
        }
        painted.take();
        QVERIFY2(f.waitFor([&] { return painted.count() >= 30; }, QStringLiteral("30 frames of play")), qPrintable(f.error()));
        QRegion allowed = sceneBox(player);
        QList<QQuickItem *> indicators;
        collectOfType(f.window()->contentItem(), "SongPlayIndicator", indicators);
        for (QQuickItem *indicator : std::as_const(indicators))
            allowed += sceneBox(indicator);
        QVERIFY2(!QRegion(windowBox()).subtracted(allowed).isEmpty(), "the player leaves most of the window to the page");
        QVERIFY2(allInside(f, painted.take(), allowed, QStringLiteral("playing in a narrow window")), qPrintable(f.error()));

        const double before = scroller->property("contentY").toDouble();
        QVERIFY2(f.wheel(scroller, -3), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return scroller->property("contentY").toDouble() != before; },
                           QStringLiteral("home scrolling")),
                 qPrintable(f.error()));
        {
            RestWatch watch(painted);
            QVERIFY2(f.waitFor([&] { return watch.ticks >= 60; }, QStringLiteral("60 animation ticks")), qPrintable(f.error()));
        }
        const QRect list = sceneBox(scroller).intersected(windowBox());
        QVERIFY2(list != windowBox(), "the list leaves part of the window to the frame");
        QVERIFY2(allInside(f, painted.take(), list, QStringLiteral("scrolling home in a narrow window")), qPrintable(f.error()));
        QVERIFY2(f.resize(QSize(1440, 900)), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyRepaint)

#include "tst_journey_repaint.moc"
