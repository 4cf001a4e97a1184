/*
 * Walks the running program through whole user journeys: each step sends input through the
 * fixture, then waits for the screen or the route to show that it worked. Small lookups at the top
 * (route, enclosing item, section, joined text) feed the focus and scroll helpers, and these feed
 * the longer steps for signing in, playing a song, sheets, drops and navigation. A step that fails
 * returns false or null and leaves its message in the fixture, while plain lookups such as
 * songTitles and songRowOf return empty or null without one. Items are looked up afresh or held in
 * a QPointer where scrolling or closing may destroy them.
 */
#include "support/journey_steps.h"

#include "support/file_dialog_driver.h"

#include "components/shared/nav/navigation_entries.h"
#include "common/utils/sheet_presenter.h"
#include "ff/nav/app_router.h"
#include "support/quick_items.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

namespace journeys {

namespace {

// The current route, or an empty string while no router exists, so a wait comparing it simply goes
// on instead of reaching through null.
QString location()
{
    return AppRouter::current() ? AppRouter::current()->location() : QString();
}

// The nearest ancestor of `item` (or the item) named `name`.
QQuickItem *enclosing(QQuickItem *item, const QString &name)
{
    // A null item skips the loop, so callers can pass focusItem() or another lookup unchecked.
    for (; item; item = item->parentItem()) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

// The nearest ancestor of `item` that holds an item named `name` shown somewhere under it.
QQuickItem *sectionHolding(JourneyFixture &f, QQuickItem *item, const QString &name)
{
    // Climbing outwards from the parent gives the smallest ancestor holding such an item; from a
    // section's heading this finds the section before the page around it.
    for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem()) {
        if (f.shown(name, up))
            return up;
    }
    return nullptr;
}

// Used as a fingerprint of what a button shows, to be compared before and after a key. A null item
// gives an empty string.
QString joinedText(JourneyFixture &f, QQuickItem *item)
{
    return item ? f.shownTexts(item).join(QLatin1Char(' ')) : QString();
}

} // namespace

// The focused item itself or an ancestor may bear the name, so a field counts as focused when an
// item inside it has the focus. No focus at all gives false.
bool focusIsIn(JourneyFixture &f, const QString &name)
{
    return enclosing(f.focusItem(), name) != nullptr;
}

// Sends at most maxPresses Tabs, and none when the focus is already there.
bool tabTo(JourneyFixture &f, const QString &name, int maxPresses)
{
    for (int i = 0; i < maxPresses; ++i) {
        if (focusIsIn(f, name))
            return true;
        f.key(Qt::Key_Tab);
    }
    // The loop looks before each press, so where the last press landed is read only here.
    if (focusIsIn(f, name))
        return true;
    QQuickItem *focus = f.focusItem();
    // The class name goes in beside the object name because the focused item may have no object
    // name.
    return f.fail(QStringLiteral("Tab did not reach %1 in %2 presses (focus on %3 %4)")
                      .arg(name)
                      .arg(maxPresses)
                      .arg(focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("nothing"),
                           focus ? focus->objectName() : QString()));
}

bool backtabTo(JourneyFixture &f, const QString &name, int maxPresses)
{
    // Qt reports Shift+Tab as the key Backtab with Shift held, so both are sent.
    for (int i = 0; i < maxPresses && !focusIsIn(f, name); ++i)
        f.key(Qt::Key_Backtab, Qt::ShiftModifier);
    if (focusIsIn(f, name))
        return true;
    QQuickItem *focus = f.focusItem();
    return f.fail(QStringLiteral("Shift+Tab did not reach %1 in %2 presses (focus on %3 %4)")
                      .arg(name)
                      .arg(maxPresses)
                      .arg(focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("nothing"),
                           focus ? focus->objectName() : QString()));
}

bool tabToText(JourneyFixture &f, const QString &text, int maxPresses)
{
    // Climbs from the focused item to the first ancestor showing the text, and that one decides. A
    // button with an icon glyph and "Sign In" shows two texts and passes; a page with a heading, a
    // hint and that button shows three and does not.
    const auto focused = [&] {
        for (QQuickItem *up = f.focusItem(); up; up = up->parentItem()) {
            // The list is searched for a whole text, so a longer text that merely contains the
            // wanted one does not match.
            if (f.shownTexts(up).contains(text))
                return f.shownTexts(up).size() <= 2; // the control itself, not a page around it
        }
        return false;
    };
    for (int i = 0; i < maxPresses && !focused(); ++i)
        f.key(Qt::Key_Tab);
    if (focused())
        return true;
    QQuickItem *focus = f.focusItem();
    return f.fail(QStringLiteral("Tab did not reach \"%1\" in %2 presses (focus on %3 %4)")
                      .arg(text)
                      .arg(maxPresses)
                      .arg(focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("nothing"),
                           focus ? focus->objectName() : QString()));
}

// Drags the page up at most 20 times, asking `shown` before each drag and once more at the end.
// `shown` may therefore store what it finds: the last call is the one whose answer is returned.
bool scrollUntil(JourneyFixture &f, const QString &scrollerName, const std::function<bool()> &shown, const QString &what,
                 const QString &overName)
{
    QQuickItem *scroller = f.waitForShown(scrollerName);
    if (!scroller)
        return false;
    for (int i = 0; i < 20 && !shown(); ++i) {
        // The page dragged up from over a part that does not scroll or zoom by itself.
        QQuickItem *over = overName.isEmpty() ? nullptr : f.lastShown(overName, scroller);
        // With no item to start over, the drag runs from 80% to 10% of the height at mid-width: in
        // a scroller 600 high, from 480 to 60, which is 420 pixels.
        const QPoint from = over ? testsupport::centreOf(over)
                                 : scroller->mapToScene(QPointF(scroller->width() / 2, scroller->height() * 0.8)).toPoint();
        const QPoint top = scroller->mapToScene(QPointF(0, scroller->height() * 0.1)).toPoint();
        // A start this close to the top leaves too short a drag to scroll with, so the loop ends
        // and the final look decides.
        if (from.y() - top.y() < 40)
            break;
        // Keeping x the same makes the drag purely vertical.
        f.drag(from, QPoint(from.x(), top.y()));
        // The page may glide on after the release; places read while it moves would be out of date
        // for the next look or drag.
        const bool settled = f.waitFor([&] { return !scroller->property("moving").toBool(); }, QStringLiteral("the page coming to rest"), 5000);
        if (!settled)
            return false;
    }
    // fail() returns false, so this one expression both records the message and gives the result.
    return shown() || f.fail(QStringLiteral("scrolling %1 did not bring %2 into view\non screen: %3")
                                 .arg(scrollerName, what, f.describeScreen()));
}

// Must start on a page showing "Sign In", and uses no mouse at all. Each route change is awaited
// before the next keys, which would otherwise go to the page being left.
bool signInByKeyboard(JourneyFixture &f, const QString &email, const QString &password)
{
    if (!f.waitForText(QStringLiteral("Sign In")))
        return false;
    if (!tabToText(f, QStringLiteral("Sign In")))
        return false;
    f.key(Qt::Key_Return);
    if (!f.waitFor([] { return location() == QStringLiteral("/SignInScreen"); }, QStringLiteral("Enter opening Sign In")))
        return false;
    if (!f.waitForShown(QStringLiteral("emailField")) || !tabTo(f, QStringLiteral("emailField")))
        return false;
    f.type(email);
    if (!tabTo(f, QStringLiteral("passwordField")))
        return false;
    f.type(password);
    // Return in the password field submits the form, with no step to a button.
    f.key(Qt::Key_Return);
    return f.waitFor([] { return location() == QStringLiteral("/HomeScreen"); }, QStringLiteral("Enter signing in"));
}

bool skipTour(JourneyFixture &f, const QString &tourName, int timeoutMs)
{
    // A tour starts once its page has settled, and slides in with it.
    QQuickItem *skip = nullptr;
    // The condition also stores the Skip it found, so `skip` is set whenever the wait succeeds. It
    // is sought inside the named tour, so another tour's Skip is not taken.
    if (!f.waitFor([&] {
            QQuickItem *tour = f.shown(tourName);
            skip = tour ? f.shown(QStringLiteral("tourSkip"), tour) : nullptr;
            return skip != nullptr;
        }, QStringLiteral("the tour %1 showing its Skip").arg(tourName), timeoutMs))
        return false;
    // Aimed once it stands still: a tour shown as the window changes size can
    // still be sliding, and a click at its place of the moment misses.
    if (!testsupport::settledCentreOf(skip, timeoutMs))
        return f.fail(QStringLiteral("the Skip of the tour %1 standing still").arg(tourName));
    if (!f.click(skip))
        return false;
    // Looks through the whole window and not just this tour, so the step passes only when no tour
    // shows a Skip any more.
    return f.waitFor([&] { return !f.shown(QStringLiteral("tourSkip")); }, QStringLiteral("the tour closing on Skip"));
}

bool homeShowsSections(JourneyFixture &f)
{
    if (!f.waitForShown(QStringLiteral("homeContent")))
        return false;
    // The content area being shown says nothing about what is in it, so two headings and a card
    // title inside the window are awaited too.
    return f.waitFor([&] { return f.allShown(QStringLiteral("homeSectionTitle")).size() >= 2
                               && f.shown(QStringLiteral("cardTitle")); },
                     QStringLiteral("home showing two sections with cards"));
}

// Plays the first shown card of the section and waits until the item named `playerTitle` shows
// that card's title. `title` may be null, and is written only on success.
bool playHomeSong(JourneyFixture &f, const QString &sectionTitle, QString *title, const QString &playerTitle)
{
    if (!homeShowsSections(f))
        return false;
    QQuickItem *heading = nullptr;
    QQuickItem *card = nullptr;
    // The section and its first card in view, the page scrolled down as far as needed.
    const auto inView = [&] {
        // Cleared on each call, since scrolling can destroy the items found before; nothing from
        // an earlier look may survive into a failed one.
        heading = nullptr;
        card = nullptr;
        for (QQuickItem *t : f.allShown(QStringLiteral("homeSectionTitle"))) {
            if (t->property("text").toString() == sectionTitle)
                heading = t;
        }
        // Going from the heading to its section, and only then to the row and card, keeps a card
        // of a neighbouring section from being picked.
        QQuickItem *section = heading ? sectionHolding(f, heading, QStringLiteral("homeSectionRow")) : nullptr;
        QQuickItem *row = section ? f.shown(QStringLiteral("homeSectionRow"), section) : nullptr;
        card = row ? f.shown(QStringLiteral("cardVisual"), row) : nullptr;
        return card != nullptr;
    };
    if (!scrollUntil(f, QStringLiteral("homeScroller"), inView, QStringLiteral("the section \"%1\"").arg(sectionTitle),
                     QStringLiteral("homeSectionTitle")))
        return false;
    if (!card)
        return f.fail(QStringLiteral("the section \"%1\" shows no card").arg(sectionTitle));
    // The title is not inside the card's visual, so the search starts from the visual's parent.
    QQuickItem *cardTitle = f.shown(QStringLiteral("cardTitle"), card->parentItem());
    const QString expected = cardTitle ? cardTitle->property("text").toString() : QString();
    // An empty title would match a player that shows no text yet, and the wait below would pass
    // without any song playing.
    if (expected.isEmpty())
        return f.fail(QStringLiteral("the first card of \"%1\" shows no title").arg(sectionTitle));
    if (!f.click(card))
        return false;
    if (!f.waitFor([&] {
            QQuickItem *playing = f.shown(playerTitle);
            return playing && playing->property("text").toString() == expected;
        }, QStringLiteral("the player bar playing \"%1\"").arg(expected)))
        return false;
    if (title)
        *title = expected;
    return true;
}

// Compares the displayed text, so it passes at the first change the user could see, not at a finer
// move of the position.
bool positionMoves(JourneyFixture &f)
{
    QQuickItem *elapsed = f.waitForShown(QStringLiteral("elapsedTime"));
    if (!elapsed)
        return false;
    const QString start = elapsed->property("text").toString();
    return f.waitFor([&] { return elapsed->property("text").toString() != start; },
                     QStringLiteral("the elapsed time moving on from %1").arg(start));
}

// A song must be playing on entry: the button's face read first is taken as the playing one, and
// both waits are measured against it.
bool pauseWithSpace(JourneyFixture &f)
{
    QQuickItem *button = f.waitForShown(QStringLiteral("playPauseButton"));
    QQuickItem *elapsed = f.waitForShown(QStringLiteral("elapsedTime"));
    if (!button || !elapsed)
        return false;
    const QString playingGlyph = joinedText(f, button);
    f.key(Qt::Key_Space);
    // The face must be different and not empty, or a moment without any text while the button
    // changes would count as paused.
    if (!f.waitFor([&] { return joinedText(f, button) != playingGlyph && !joinedText(f, button).isEmpty(); },
                   QStringLiteral("Space turning the play button to play")))
        return false;
    // Read only after the pause shows, so the last wait proves that the time moves after the
    // second Space and not before it.
    const QString pausedAt = elapsed->property("text").toString();
    f.key(Qt::Key_Space);
    if (!f.waitFor([&] { return joinedText(f, button) == playingGlyph; }, QStringLiteral("Space playing on")))
        return false;
    return f.waitFor([&] { return elapsed->property("text").toString() != pausedAt; },
                     QStringLiteral("the elapsed time moving on from %1 after Space").arg(pausedAt));
}

QStringList songTitles(JourneyFixture &f, QQuickItem *under)
{
    // Null gives an empty list here, whereas allShown() would take null to mean the whole window
    // and return titles from elsewhere.
    QList<QQuickItem *> items = under ? f.allShown(QStringLiteral("songTitle"), under) : QList<QQuickItem *>();
    // Sorted by height on screen, because the order of items in the tree need not follow the order
    // of the rows.
    std::sort(items.begin(), items.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    QStringList texts;
    for (QQuickItem *t : items)
        texts << t->property("text").toString();
    return texts;
}

// When nothing named `under` is shown, the list is empty.
QStringList songTitles(JourneyFixture &f, const QString &under) { return songTitles(f, f.shown(under)); }

// Returns the row of the first shown title that matches exactly, or null without recording a
// failure, so the caller has to report it.
QQuickItem *songRowOf(JourneyFixture &f, const QString &title, const QString &under)
{
    QQuickItem *holder = f.shown(under);
    if (!holder)
        return nullptr;
    for (QQuickItem *t : f.allShown(QStringLiteral("songTitle"), holder)) {
        if (t->property("text").toString() != title)
            continue;
        // The shared song row: the item with the row's context and drag target.
        for (QQuickItem *up = t; up; up = up->parentItem()) {
            // property() returns an invalid value for a property the item does not have, so the
            // row is recognised by having both of these, not by its name.
            if (up->property("contextType").isValid() && up->property("dragTarget").isValid())
                return up;
        }
    }
    return nullptr;
}

// Leaves the sheet open. `titles` must equal the rows in view from top to bottom, in order and
// number, so rows scrolled out of the window do not belong in it.
bool queueSheetShowsTheQueue(JourneyFixture &f, const QStringList &titles)
{
    if (!f.clickShown(QStringLiteral("playQueueButton")))
        return false;
    QQuickItem *sheet = f.waitForShown(QStringLiteral("playQueueSideSheet"));
    if (!sheet)
        return false;
    return f.waitFor([&] { return songTitles(f, sheet) == titles; },
                     QStringLiteral("the queue sheet showing %1 (shown: %2)").arg(titles.join(", "), songTitles(f, sheet).join(", ")));
}

// Sends `presses` Tabs and then as many Shift+Tabs: with 10, keys 0 to 9 go forward and 10 to 19
// back. The focus must be in the sheet after each one.
bool queueSheetHoldsTheFocus(JourneyFixture &f, int presses)
{
    const QString sheetName = QStringLiteral("playQueueSideSheet");
    // The sheet is opened from the keyboard so that the button holds the focus beforehand; the
    // last wait expects it to return there.
    if (!f.waitForShown(QStringLiteral("playQueueButton")) || !backtabTo(f, QStringLiteral("playQueueButton"), 80))
        return false;
    f.key(Qt::Key_Return);
    QQuickItem *sheet = f.waitForShown(sheetName);
    // The sheet's content sits in a panel and the panel in a layer. The opening focus may rest on
    // the layer itself, outside the content, but from the first key on it must be within the
    // content.
    QQuickItem *panel = sheet ? enclosing(sheet, QStringLiteral("sheetPanel")) : nullptr;
    QQuickItem *layer = panel ? panel->parentItem() : nullptr;
    // The sheet's layer takes the focus as it opens.
    if (!layer || !f.waitFor([&] { return f.focusItem() == layer || layer->isAncestorOf(f.focusItem()); },
                             QStringLiteral("the focus in the open queue sheet")))
        return false;
    int reachedInside = 0;
    for (int i = 0; i < 2 * presses; ++i) {
        f.key(i < presses ? Qt::Key_Tab : Qt::Key_Backtab, i < presses ? Qt::NoModifier : Qt::ShiftModifier);
        if (!focusIsIn(f, sheetName)) {
            QQuickItem *focus = f.focusItem();
            return f.fail(QStringLiteral("%1 %2 left the queue sheet (focus on %3 %4)")
                              .arg(i < presses ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab"))
                              .arg(i + 1)
                              .arg(focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("nothing"),
                                   focus ? focus->objectName() : QString()));
        }
        ++reachedInside;
    }
    f.key(Qt::Key_Escape);
    if (!f.waitForGone(sheetName))
        return false;
    return f.waitFor([&] { return focusIsIn(f, QStringLiteral("playQueueButton")); },
                     QStringLiteral("the focus back on the queue button after %1 keys in the sheet").arg(reachedInside));
}

// A sheet that is not shown counts as closed and no key is sent, since Escape would then act on
// whatever lies beneath.
bool closeTopSheet(JourneyFixture &f, const QString &sheetName)
{
    if (!f.shown(sheetName))
        return true;
    f.key(Qt::Key_Escape);
    return f.waitForGone(sheetName);
}

bool openWalletSheet(JourneyFixture &f)
{
    if (!f.clickShown(QStringLiteral("walletBlockTapArea")))
        return false;
    // The sheet may be destroyed during the waits; the pointer then turns null and the condition
    // stays false instead of reading a dead item.
    QPointer<QQuickItem> sheet = f.waitForShown(QStringLiteral("walletSideSheet"));
    if (!sheet)
        return false;
    // The sheet slides in from the right edge: what sits at its right (the
    // dates) is only in the window once it has come to rest there.
    const qreal right = f.window()->width();
    // Half a pixel of slack allows for fractional places: in a window 1440 wide, a right edge at
    // 1440.5 passes and one at 1441 does not.
    if (!f.waitFor([&] { return sheet && sheet->mapToScene(QPointF(sheet->width(), 0)).x() <= right + 0.5; },
                   QStringLiteral("the wallet sheet coming to rest at the window's edge")))
        return false;
    return f.waitFor([&] { return f.allShown(QStringLiteral("sideSheetTransactionItem")).size() >= 3; },
                     QStringLiteral("the wallet sheet showing its rows"));
}

bool scrollIntoView(JourneyFixture &f, const QString &scrollerName, QQuickItem *item)
{
    QQuickItem *scroller = f.waitForShown(scrollerName);
    return scroller && scrollIntoView(f, scroller, item);
}

// Turns the wheel over the scroller, at most 20 notches, until the whole item lies in its view. An
// item larger than the view can never pass.
bool scrollIntoView(JourneyFixture &f, QQuickItem *scroller, QQuickItem *item)
{
    const QString scrollerName = scroller->objectName();
    QPointer<QQuickItem> target(item);
    // Read where the item's layouts put it, as the click that follows does.
    const auto inside = [&] {
        if (target)
            testsupport::layOutAround(target);
        const QRectF view = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        // Stricter than shown(), which asks only for the centre to be inside the window.
        return target && view.contains(target->mapRectToScene(QRectF(0, 0, target->width(), target->height())));
    };
    for (int i = 0; i < 20 && target && !inside(); ++i) {
        const QRectF view = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        // In a view from 0 to 600, an item from 560 to 640 is cut at the bottom and gets a notch
        // down; one from -20 to 60 gets a notch up.
        const bool below = target->mapToScene(QPointF(0, target->height())).y() > view.bottom();
        // One wheel notch down for an item cut at the bottom, up for one cut at the top.
        if (!f.wheel(scroller, below ? -1 : 1))
            return false;
        if (!f.waitFor([&] { return !scroller->property("moving").toBool(); }, QStringLiteral("%1 coming to rest").arg(scrollerName), 5000))
            return false;
    }
    // A list may destroy an item that is scrolled away, so its loss is reported apart from a
    // scroll that fell short.
    if (!target)
        return f.fail(QStringLiteral("the item to bring into view in %1 went away while scrolling").arg(scrollerName));
    return inside() || f.fail(QStringLiteral("scrolling %1 did not bring the whole of %2 into view\non screen: %3")
                                  .arg(scrollerName, target->objectName(), f.describeScreen()));
}

// Drags the pane down or up its content until `found` returns an item, and returns that item. Null
// comes with a recorded failure, also when the pane itself never shows.
QQuickItem *dragDropPaneTo(JourneyFixture &f, const std::function<QQuickItem *()> &found, bool down, const QString &what)
{
    QQuickItem *pane = f.waitForShown(QStringLiteral("dropRightPane"));
    if (!pane)
        return nullptr;
    const char *end = down ? "atYEnd" : "atYBeginning";
    // Where a drag begins, down the pane: a visual under it keeps the drag,
    // and the pane stays; the next drag begins elsewhere.
    static constexpr qreal kStarts[] = {0.35, 0.55, 0.2, 0.45};
    // Counts drags in a row that did not move the pane, and picks the next start from kStarts. Any
    // movement sets it back to 0; four misses in a row end the search, which also keeps the index
    // in range.
    int stuck = 0;
    for (int i = 0; i < 60 && stuck < int(std::size(kStarts)); ++i) {
        if (QQuickItem *item = found())
            return item;
        if (pane->property(end).toBool()) {
            // At the end: the rest of the pane may still be on its way from
            // the platform (a tab's first page), which shows it or makes the
            // pane longer.
            if (!QTest::qWaitFor([&] { return found() || !pane->property(end).toBool(); }, 10000))
                break;
            continue;
        }
        const qreal before = pane->property("contentY").toReal();
        // A drag held still before it ends, so the pane stops where it is
        // let go (a fling would carry the item past the window); begun
        // over the tier's title where it shows, since the visuals keep
        // drags to themselves.
        const QPoint low = pane->mapToScene(QPointF(pane->width() / 2, pane->height() * (kStarts[stuck] + 0.4))).toPoint();
        // In a pane 800 high, the first attempt spans 280 to 600 and the second 440 to 760. The
        // largest start, 0.55 plus 0.4, still lies inside the pane.
        const QPoint high = pane->mapToScene(QPointF(pane->width() / 2, pane->height() * kStarts[stuck])).toPoint();
        QQuickItem *title = stuck == 0 ? f.lastShown(QStringLiteral("nftTitle"), pane) : nullptr;
        QPoint from = down ? low : high;
        if (title && down) {
            const QPoint at = testsupport::centreOf(title);
            // A title is used as the start only when it leaves at least 40 pixels of travel;
            // otherwise the drag begins at the usual low point.
            if (at.y() - high.y() >= 40)
                from = at;
        }
        // Going down the content, the pointer travels at least 40 pixels up even in a very short
        // pane.
        const QPoint to(from.x(), down ? std::min(high.y(), from.y() - 40) : low.y());
        QTest::mousePress(f.window(), Qt::LeftButton, {}, from);
        // Multiplying before dividing makes the eighth move land exactly on `to`: from 600 to 280
        // the steps are 560, 520 and so on to 280.
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(f.window(), from + (to - from) * step / 8, 20);
        // The 400 is a delay in milliseconds before the release, during which the pointer stays
        // still.
        QTest::mouseRelease(f.window(), Qt::LeftButton, {}, to, 400);
        // Coming to rest is not enough: a drag kept by an item in the pane leaves contentY as it
        // was, and counts as stuck.
        if (QTest::qWaitFor([&] { return !pane->property("moving").toBool() && pane->property("contentY").toReal() != before; }, 5000))
            stuck = 0;
        else
            ++stuck;
    }
    // The last drag may have brought the item in after the loop's last look.
    if (QQuickItem *item = found())
        return item;
    f.fail(QStringLiteral("dragging dropRightPane did not bring %1 into view\non screen: %2").arg(what, f.describeScreen()));
    return nullptr;
}

// Goes back up to the tier strip first, since the pane may have been left further down, then picks
// the tier by its full text, "title (tier)".
QQuickItem *openDropTier(JourneyFixture &f, const QString &dropTitle, const QString &tierName)
{
    QQuickItem *strip = dragDropPaneTo(f, [&] { return f.shown(QStringLiteral("tierStrip")); }, false, QStringLiteral("the tier strip"));
    if (!strip || !f.clickText(QStringLiteral("%1 (%2)").arg(dropTitle, tierName), strip))
        return nullptr;
    QQuickItem *tier = nullptr;
    // The result of the wait is not needed: on a timeout `tier` is still null and the failure is
    // already recorded.
    f.waitFor([&] {
        for (QQuickItem *badge : f.allShown(QStringLiteral("tierBadge"))) {
            if (!f.shownTexts(badge).contains(tierName))
                continue;
            tier = enclosing(badge, QStringLiteral("tierContainer"));
            if (tier)
                break;
        }
        return tier != nullptr;
    }, QStringLiteral("the %1 tier showing").arg(tierName));
    return tier;
}

// Drags only downwards, so the pane must not already be past the item. The search is limited to
// `tier`, as other tiers may hold items of the same name.
QQuickItem *inDropTier(JourneyFixture &f, QQuickItem *tier, const QString &name)
{
    return dragDropPaneTo(f, [&] { return f.shown(name, tier); }, true, name);
}

bool openTierInfoTab(JourneyFixture &f, QQuickItem *tier, const QString &title)
{
    QQuickItem *tabs = inDropTier(f, tier, QStringLiteral("tierInfoTabs"));
    return tabs && f.clickText(title, tabs);
}

// Returns the panel around the item once it rests against its layer's edges, so that places read
// from it no longer shift.
QQuickItem *settledSheetAround(JourneyFixture &f, QQuickItem *item)
{
    QQuickItem *panel = enclosing(item, QStringLiteral("sheetPanel"));
    if (!panel || !panel->parentItem()) {
        f.fail(QStringLiteral("%1 is in no sheet").arg(item->objectName()));
        return nullptr;
    }
    QPointer<QQuickItem> guard(panel);
    const bool settled = f.waitFor([&] {
        if (!guard)
            return false;
        // Both edges must meet: in a layer of 1440 by 900, a side panel 400 wide has to reach x
        // 1040, and a bottom panel 500 high has to reach y 400.
        const QQuickItem *layer = guard->parentItem();
        // A side sheet ends at the right edge, a bottom sheet at the bottom.
        return qFuzzyCompare(guard->x() + guard->width(), layer->width())
            && qFuzzyCompare(guard->y() + guard->height(), layer->height());
    }, QStringLiteral("the sheet sliding all the way in"));
    return settled ? guard.data() : nullptr;
}

// Unlike shown(), this also finds hidden items and those outside the window, so false means that
// no such item exists in the tree under `item`.
bool anyItemNamed(QQuickItem *item, const QString &name)
{
    if (!item)
        return false;
    if (item->objectName() == name)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), [&](QQuickItem *child) { return anyItemNamed(child, name); });
}

// Sends up to 8 Backs and none when the frame already shows.
bool backToTheFrame(JourneyFixture &f)
{
    for (int i = 0; i < 8 && !f.shown(QStringLiteral("shellFrame")); ++i) {
        const QString from = location();
        // Route and sheet count are read before the key, because a Back may close a sheet without
        // changing the route. Waiting for either keeps a second Back from being sent before the
        // first has acted.
        const int sheets = SheetPresenter::instance().count();
        // Alt+Left: the back key that no field or list keeps for itself. A
        // sheet left beneath a page shows again, and goes first.
        QTest::keyClick(f.window(), Qt::Key_Left, Qt::AltModifier);
        if (!f.waitFor([&] {
                return location() != from || SheetPresenter::instance().count() < sheets
                    || f.shown(QStringLiteral("shellFrame"));
            },
                       QStringLiteral("Back from %1").arg(from)))
            return false;
    }
    return f.waitFor([&] { return f.shown(QStringLiteral("shellFrame")) != nullptr; }, QStringLiteral("the frame shown"));
}

// Opens a main section by its label and passes once the route begins with `path`, so a page deeper
// in that section is accepted too.
bool goToBranch(JourneyFixture &f, const QString &label, const QString &path)
{
    // The side bar's entry on a wide window, the bottom bar's item on a narrow one.
    QQuickItem *entry = nullptr;
    const auto find = [&] {
        // Looks for both kinds of entry under the indexes 0 to 7 and stops at the first match,
        // which `entry` then keeps for the click.
        for (int i = 0; !entry && i < 8; ++i) {
            QQuickItem *item = f.shown(QStringLiteral("sidebarEntry%1").arg(i));
            if (item && item->property("modelData").value<NavigationEntryRow>().label == label)
                entry = item;
            item = f.shown(QStringLiteral("bottomNavItem%1").arg(i));
            if (item && item->property("label").toString() == label)
                entry = item;
        }
        return entry != nullptr;
    };
    // A page over the frame hides its navigation: back out of it first.
    if (!find() && !backToTheFrame(f))
        return false;
    // Searches again, since the first look may have failed only because a page covered the
    // navigation.
    if (!f.waitFor(find, QStringLiteral("the navigation entry %1").arg(label)) || !f.click(entry))
        return false;
    return f.waitFor([&] { return location().startsWith(path); }, QStringLiteral("%1 opening %2").arg(label, path));
}

// Fills in the file dialog, which is a window of its own. `filter` may be null.
bool chooseInFileDialog(JourneyFixture &f, const QString &path, QString *filter)
{
    QString error;
    QQuickWindow *dialog = testsupport::waitForFileDialogWindow(&error);
    if (!dialog)
        return f.fail(error);
    // Read before the path is typed, while the dialog is sure to be still open.
    if (filter)
        *filter = testsupport::fileDialogFilter(dialog);
    if (!testsupport::typePathIntoFileDialog(dialog, path, &error))
        return f.fail(error);
    // The step ends only when the focus is back in the program's window, so a keyboard step can
    // follow at once.
    return f.waitFor([&] { return QGuiApplication::focusWindow() == f.window(); },
                     QStringLiteral("the program's window taking the keyboard back"));
}

} // namespace journeys
