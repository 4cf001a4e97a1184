#pragma once
// The steps of the journeys, each what a user does and what they then see,
// driven by input events through a JourneyFixture. Each returns false with
// the fixture's error() set when the user would not get there, so a bench
// can loop them as the journey tests run them:
//
//     journeys::JourneyFixture f;
//     f.start(journeys::JourneyFixture::Session::SignedIn);
//     for (int i = 0; i < rounds; ++i)
//         if (!journeys::playHomeSong(f) || !journeys::pauseWithSpace(f) || !f.checkNoFaults())
//             report(f.error());

#include "support/test_registry.h"
#include "support/journey_fixture.h"

#include <QString>

#include <functional>

class QQuickItem;

namespace journeys {

// Presses Tab until the keyboard focus is in the item named `name`; at most `maxPresses` times.
bool tabTo(JourneyFixture &f, const QString &name, int maxPresses = 25);
// Presses Shift+Tab until the keyboard focus is in the item named `name`.
bool backtabTo(JourneyFixture &f, const QString &name, int maxPresses = 25);
// Presses Tab until the keyboard focus is on the control that shows `text`.
bool tabToText(JourneyFixture &f, const QString &text, int maxPresses = 25);
// Turns the wheel down over the item named `scrollerName` until `shown` holds.
// The wheel turns over the last item named `overName` in view, when there is one.
bool scrollUntil(JourneyFixture &f, const QString &scrollerName, const std::function<bool()> &shown, const QString &what,
                 const QString &overName = QString());
// True when the focus item is `name` or inside it.
bool focusIsIn(JourneyFixture &f, const QString &name);

// The welcome screen's Sign In, the e-mail and password typed, Enter: home.
bool signInByKeyboard(JourneyFixture &f, const QString &email, const QString &password);
// Skips the guided tour named `tourName` that a page's first visit runs over it.
bool skipTour(JourneyFixture &f, const QString &tourName, int timeoutMs = testsupport::kWaitTimeoutMs);
// The home page with its sections and their cards.
bool homeShowsSections(JourneyFixture &f);

// Clicks the first card of the home section titled `sectionTitle`; the bar
// then plays its title. `title` receives the title played.
// `playerTitle` names the player's title: the bar's, or the mobile player's.
bool playHomeSong(JourneyFixture &f, const QString &sectionTitle, QString *title = nullptr,
                  const QString &playerTitle = QStringLiteral("playerTitle"));
// The bar's elapsed time moves on while the song plays.
bool positionMoves(JourneyFixture &f);
// Space pauses: the elapsed time stops; Space again plays on.
bool pauseWithSpace(JourneyFixture &f);
// The titles of the song rows under the item named `under` (a sheet, a
// list), top to bottom.
QStringList songTitles(JourneyFixture &f, const QString &under);
QStringList songTitles(JourneyFixture &f, QQuickItem *under);
// The song row under the item named `under` that shows `title`; null when none.
QQuickItem *songRowOf(JourneyFixture &f, const QString &title, const QString &under);
// The bar's queue button opens the queue sheet, whose song rows show
// `titles`, top to bottom, and nothing else.
bool queueSheetShowsTheQueue(JourneyFixture &f, const QStringList &titles);
// The bar's queue button reached by the keyboard, Enter: the queue sheet
// opens with the focus in it, and `presses` Tabs and as many Shift+Tabs keep
// the focus inside it; Escape closes it and the focus is back on the button.
bool queueSheetHoldsTheFocus(JourneyFixture &f, int presses);
// Closes the sheet on top (its close control, or Escape).
bool closeTopSheet(JourneyFixture &f, const QString &sheetName);
// The wallet block of the bar opens the wallet sheet with its rows.
bool openWalletSheet(JourneyFixture &f);
// Scrolls the named list or page by wheel notches until the whole item is in its view.
bool scrollIntoView(JourneyFixture &f, const QString &scrollerName, QQuickItem *item);
// The same in a given scroller (one of several of a name, as in stacked sheets).
bool scrollIntoView(JourneyFixture &f, QQuickItem *scroller, QQuickItem *item);

// The drop page (and the sheets over it).
// Drags the drop page's right pane a part of its height at a time, as a user
// would, until `found` gives an item in view or the pane reaches its end
// (`down` false: its top).
QQuickItem *dragDropPaneTo(JourneyFixture &f, const std::function<QQuickItem *()> &found, bool down, const QString &what);
// The tier block whose badge reads `tierName`, once the tier strip's
// "<dropTitle> (<tierName>)" at the pane's top selected it.
QQuickItem *openDropTier(JourneyFixture &f, const QString &dropTitle, const QString &tierName);
// An item of `tier` below its visuals, dragged into view.
QQuickItem *inDropTier(JourneyFixture &f, QQuickItem *tier, const QString &name);
// Clicks the info tab `title` of `tier` ("Details", "Listings", "Edition Owners", ...).
bool openTierInfoTab(JourneyFixture &f, QQuickItem *tier, const QString &title);
// The sheet panel holding `item`, once it has slid all the way in.
QQuickItem *settledSheetAround(JourneyFixture &f, QQuickItem *item);
// Whether an item named `name` is under `item`, seen or not (a leaving
// sheet is off screen while it still lies over the page).
bool anyItemNamed(QQuickItem *item, const QString &name);

// The program's file dialog that a click just opened (Qt's own, in its own
// window): `path` typed into its location field and Enter, as a user does.
// `filter`, when given, receives the name filter the dialog offered.
bool chooseInFileDialog(JourneyFixture &f, const QString &path, QString *filter = nullptr);

// Back (the back key) out of the pages over the frame until the frame with
// its navigation, header and player shows.
bool backToTheFrame(JourneyFixture &f);
// The side bar's (or bottom bar's) entry `label` selected: its page shows.
bool goToBranch(JourneyFixture &f, const QString &label, const QString &location);

} // namespace journeys
