// A song owner's management, from a playlist of the library: the song's actions open its
// metadata, a field typed into is saved after the pause and reads back when
// the screen opens again, the release date is picked in the calendar and
// the time picker by keys; the custom splits list their shares; the
// first-stream option is switched twice; the listen history shows its first
// page, the first again when pulled down, and the next as it is scrolled. The own profile's collaboration
// requests are answered from its sheet. On every screen Tab reaches each
// field in reading order, its focus ring shown and in view.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/quick_items.h"

#include "ff/nav/app_router.h"

#include <QLocale>
#include <QQuickItem>
#include <QTimeZone>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>
#include <QtTest>

#include <functional>

using journeys::JourneyFixture;

namespace {
// These paths are the keys by which the cases look up what the app sent: the fake platform is
// asked for the requests, their count or the last one under a path. The metadata path serves reads
// (GET) and saves (POST) alike, so a plain count there would mix the two.
const QString kMetadata = QStringLiteral("/api/v1/dashboard/music/song-meta-data");
const QString kProofOfRights = QStringLiteral("/api/v1/song/song-proof-of-rights");
const QString kBudget = QStringLiteral("/api/v1/dashboard/music/add-song-promotion-budget");
const QString kChangeOption = QStringLiteral("/api/v1/dashboard/music/change-song-first-stream-options");
const QString kCollaboration = QStringLiteral("/api/v1/dashboard/music/process-collabo-request");
const QString kListens = QStringLiteral("/api/v1/dashboard/music/paged-song-listens");
} // namespace

// The cases share one signed-in fixture and build on each other, in the order Qt Test runs them,
// which is their order of declaration. The first one opens the library's playlist and dismisses
// its tour; the later song cases enter through that playlist's row, mostly by way of
// openOwnerScreen(), and leave with back() or Escape so that the playlist is beneath again.
// Results are read on two sides: from the items on screen and from the requests the fake platform
// recorded. The collaboration case leaves the playlist for the profile, so it stands last.
class TestJourneySongManagement : public QObject {
    Q_OBJECT

    JourneyFixture f;
    // Holds the PDF that the proof of rights case uploads. The directory and its content are
    // removed when the test object is destroyed.
    QTemporaryDir m_dir;

    // The row of the playlist page that shows `title`, with its actions.
    QQuickItem *songRow(const QString &title)
    {
        QQuickItem *list = f.shown(QStringLiteral("playlistSongList"));
        for (QQuickItem *t : f.allShown(QStringLiteral("songTitle"), list)) {
            if (t->property("text").toString() != title)
                continue;
            // The climb starts at the title and stops at the first ancestor with a menu button
            // inside it, which is the title's own row. It must end below the list: the list holds
            // the buttons of all its rows, so taking it as the row could lead to another song's
            // menu.
            for (QQuickItem *up = t; up && up != list; up = up->parentItem()) {
                if (f.shown(QStringLiteral("songMenu"), up))
                    return up;
            }
        }
        // No match is an ordinary answer while the page still fills in; the callers poll this
        // method inside waitFor() until it gives a row.
        return nullptr;
    }
    // The song's action sheet, then its row `key`: the owner's screen at `path`.
    bool openOwnerScreen(const QString &key, const QString &path)
    {
        // The song's sheet left open beneath the last screen shows again: closed first.
        if (f.shown(QStringLiteral("row_play"))) {
            f.key(Qt::Key_Escape);
            if (!f.waitForGone(QStringLiteral("row_play")))
                return false;
        }
        // Assigned inside the polled lambda, so after a successful wait it holds the row found by
        // the last poll. The menu button is then searched within that row, because other rows
        // carry a button of the same name.
        QQuickItem *row = nullptr;
        if (!f.waitFor([&] { return (row = songRow(QStringLiteral("First Light"))) != nullptr; },
                       QStringLiteral("the playlist's row of First Light")))
            return false;
        if (!f.clickShown(QStringLiteral("songMenu"), row))
            return false;
        // The owner's rows may sit below the sheet's fold.
        if (!f.waitForShown(QStringLiteral("row_play")))
            return false;
        // Searched in the item tree and not through shown(), since a row below the fold is still
        // to be scrolled to. The key "metadata" gives the name "row_metadata". A missing row is
        // reported at once, without waiting, because the sheet is already up by then.
        QQuickItem *entry = testsupport::findLastItem(f.root(), QStringLiteral("row_") + key);
        if (!entry)
            return f.fail(QStringLiteral("the song's actions offer no %1").arg(key));
        if (!journeys::scrollIntoView(f, QStringLiteral("sheetFrameContent"), entry) || !f.click(entry))
            return false;
        // Compared as a prefix, so a location that carries something after the path matches too.
        if (!f.waitFor([&] { return location().startsWith(path); }, QStringLiteral("%1 opening").arg(path)))
            return false;
        // The screen stands over the sheet, which stays beneath it.
        return f.waitForGone(QStringLiteral("row_play"));
    }
    // Empty while there is no router, so a wait for a certain path simply goes on polling. Being
    // static, it can be called from lambdas that capture nothing.
    static QString location() { return AppRouter::current() ? AppRouter::current()->location() : QString(); }
    // Back one page with the keyboard.
    bool back(const QString &gone)
    {
        // The name passed in has to belong to the screen being left, as its disappearance is the
        // only sign waited for. The song's sheet may then show again beneath; openOwnerScreen()
        // closes it before the next use.
        f.key(Qt::Key_Left, Qt::AltModifier);
        return f.waitForGone(gone);
    }
    // A visible focus ring around the focus item or a control holding it.
    bool ringShown(QQuickItem *focus)
    {
        bool ring = false;
        // A std::function, because the lambda calls itself for the children. An invisible item
        // ends its branch, so a ring inside a hidden parent does not count, and the first match
        // stops the rest of the walk.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
            if (ring || !i->isVisible())
                return;
            if (i->objectName() == QLatin1String("focusRing")) {
                // A ring names the control it is drawn for in its "control" property. The focus
                // may sit on an inner item, such as the text input of a field, so the ring matches
                // when its control is the focus item or one of its ancestors. A ring without a
                // control matches nothing.
                const auto *control = qvariant_cast<QQuickItem *>(i->property("control"));
                for (QQuickItem *up = focus; up && !ring; up = up->parentItem())
                    ring = up == control;
            }
            for (QQuickItem *c : i->childItems())
                walk(c);
        };
        walk(f.root());
        return ring;
    }
    // The item's centre lies in the window and inside every clipping item around it.
    bool inView(QQuickItem *item)
    {
        // Only the centre is tested, so an item cut off at its edge still counts as in view as
        // long as its middle can be seen.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        if (!QRectF(QPointF(0, 0), QSizeF(f.root()->size())).contains(centre))
            return false;
        // Being inside the window is not enough: a row scrolled out of a clipping list can still
        // have window coordinates, yet it is not drawn. Ancestors that do not clip are passed
        // over, as their bounds hide nothing.
        for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
            if (up->clip() && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).contains(centre))
                return false;
        }
        return true;
    }
    // Names an item for failure messages by its class and up to four named items from itself
    // outwards. An unnamed input inside "metadataField_bpm" inside "metadataList" reads as its
    // class followed by "metadataField_bpm<metadataList", then any further names. A null item
    // gives "nothing".
    static QString describe(QQuickItem *item)
    {
        QStringList path;
        for (QQuickItem *up = item; up && path.size() < 4; up = up->parentItem()) {
            if (!up->objectName().isEmpty())
                path << up->objectName();
        }
        return item ? QString::fromLatin1(item->metaObject()->className()) + QLatin1Char(' ') + path.join(QLatin1Char('<'))
                    : QStringLiteral("nothing");
    }
    // Tab walks the screen inside `area`: it reaches the controls named in
    // `order` one after the other, never stays on a control, and every stop in
    // the area shows its ring in view.
    bool tabWalk(const QString &area, const QStringList &order, int maxPresses)
    {
        // Index of the next name still to be reached. Names are matched only after a press, so a
        // control that holds the focus before the first Tab does not count as reached.
        qsizetype next = 0;
        QQuickItem *last = f.focusItem();
        for (int i = 0; i < maxPresses && next < order.size(); ++i) {
            f.key(Qt::Key_Tab);
            QQuickItem *focus = f.focusItem();
            if (!focus)
                return f.fail(QStringLiteral("Tab left the focus nowhere after %1").arg(describe(last)));
            // A Tab that leaves the focus where it was means a control that swallows the key, and
            // the keyboard user would be stuck there.
            if (focus == last)
                return f.fail(QStringLiteral("Tab stays on %1").arg(describe(focus)));
            last = focus;
            // Stops outside the area are allowed and use up a press, but their ring and place are
            // not checked. This lets the walk start anywhere on the screen and tab its way in.
            if (!journeys::focusIsIn(f, area))
                continue;
            // Polled, because the ring may appear and the list may scroll only after the focus has
            // moved.
            if (!f.waitFor([&] { return ringShown(focus) && inView(focus); },
                           QStringLiteral("the focus ring on %1 in view").arg(describe(focus)), 3000))
                return false;
            // A stop that matches no expected name is passed over, so unnamed controls may stand
            // between the listed ones. The loop lets one stop fulfil several names in a row when
            // the named items are nested. For the same reason two equal names side by side in the
            // order would both be met by one stop; repeated names need another one between them.
            while (next < order.size() && journeys::focusIsIn(f, order.at(next)))
                ++next;
        }
        // The message is built only when a name is left over, so next is a valid index there. When
        // nothing was reached, there is no previous name and "the start" takes its place.
        return next == order.size()
            || f.fail(QStringLiteral("Tab did not reach %1 after %2 in %3 presses")
                          .arg(order.at(next), next > 0 ? order.at(next - 1) : QStringLiteral("the start"))
                          .arg(maxPresses));
    }
    int metadataSaves()
    {
        // Opening the screen reads from the same path, so only POST requests are counted. Each
        // comparison adds 0 or 1.
        int posts = 0;
        for (const RecordedRequest &r : f.platform().requests(kMetadata))
            posts += r.method == "POST";
        return posts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    // Runs after every test function, so a fault the fixture has noted fails the case in which it
    // arose. A case that provokes an error on purpose has to clear the faults before it ends.
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    // Has to run before the other song cases: it opens the "Night drives" playlist, in which
    // openOwnerScreen() looks for the song, and skips the tour that covers the page.
    void aMetadataFieldIsSaved()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Library"), QStringLiteral("/BottomNavLibraryScreen")), qPrintable(f.error()));
        // A playlist of the library holds the user's own songs.
        QQuickItem *tabs = f.waitForShown(QStringLiteral("libraryTabRow"));
        QVERIFY2(tabs, qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Playlists"), tabs), qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Night drives"), f.shown(QStringLiteral("libraryContent"))), qPrintable(f.error()));
        QQuickItem *tour = f.waitForShown(QStringLiteral("playlistPageTour"));
        QVERIFY2(tour, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("tourSkip"), tour), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("playlistPageTour")), qPrintable(f.error()));
        QVERIFY2(openOwnerScreen(QStringLiteral("metadata"), QStringLiteral("/SongMetadataScreen")), qPrintable(f.error()));
        QQuickItem *field = nullptr;
        // The field is looked up again at each step of the scrolling, as it may not be shown until
        // the list has moved far enough. The lambda leaves the found item in field for the lines
        // after it.
        QVERIFY2(journeys::scrollUntil(f, QStringLiteral("metadataList"), [&] {
                     return (field = f.shown(QStringLiteral("metadataField_composer"))) != nullptr;
                 }, QStringLiteral("the composer field")),
                 qPrintable(f.error()));
        QVERIFY2(journeys::scrollIntoView(f, QStringLiteral("metadataList"), field), qPrintable(f.error()));
        // The stored value must have arrived before it is replaced. It also proves that the text
        // read back at the end is a change and was not there from the start.
        QVERIFY2(f.waitFor([&] { return field->property("text").toString() == QLatin1String("Nova Lumen"); },
                           QStringLiteral("the stored composer")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("song-metadata")), qPrintable(f.error()));
        QVERIFY2(f.click(field), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return field->hasActiveFocus(); }, QStringLiteral("the composer field taking the focus")),
                 qPrintable(f.error()));
        // Selects the stored name, so that the typing replaces it and does not add to it.
        f.key(Qt::Key_A, Qt::ControlModifier);
        f.type(QStringLiteral("Nova Lumen, Ray Lowe"));
        // Saved once the typing rests.
        const int before = metadataSaves();
        QVERIFY2(f.waitFor([&] { return metadataSaves() > before; }, QStringLiteral("the composer saved")), qPrintable(f.error()));
        QCOMPARE(f.platform().lastRequest(kMetadata).field(QStringLiteral("composer")), QStringLiteral("Nova Lumen, Ray Lowe"));
        // The keyboard walks on from the field to the next ones.
        QVERIFY2(journeys::tabTo(f, QStringLiteral("metadataField_performers"), 6), qPrintable(f.error()));
        // The way back has to work as well: the two fields are reached from each other in both
        // directions within six presses.
        QVERIFY2(journeys::backtabTo(f, QStringLiteral("metadataField_composer"), 6), qPrintable(f.error()));
        QVERIFY2(back(QStringLiteral("metadataField_composer")), qPrintable(f.error()));
        // Opened again, the screen reads the saved value back.
        QVERIFY2(openOwnerScreen(QStringLiteral("metadata"), QStringLiteral("/SongMetadataScreen")), qPrintable(f.error()));
        // A new pointer for the reopened screen; the earlier field belonged to the screen that was
        // left and must not be used any more.
        QQuickItem *again = nullptr;
        QVERIFY2(journeys::scrollUntil(f, QStringLiteral("metadataList"), [&] {
                     return (again = f.shown(QStringLiteral("metadataField_composer"))) != nullptr;
                 }, QStringLiteral("the composer field")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return again->property("text").toString() == QLatin1String("Nova Lumen, Ray Lowe"); },
                           QStringLiteral("the saved composer read back")),
                 qPrintable(f.error()));
        QVERIFY2(back(QStringLiteral("metadataField_composer")), qPrintable(f.error()));
    }

    // Escape leaves an owner's screen for the page under it, as Back does,
    // whatever the screen's reads answered.
    void escapeLeavesAnOwnerScreen()
    {
        QVERIFY2(openOwnerScreen(QStringLiteral("metadata"), QStringLiteral("/SongMetadataScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("metadataList")), qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitFor([] { return !location().startsWith(QLatin1String("/SongMetadataScreen")); },
                           QStringLiteral("Escape leaving the metadata screen")),
                 qPrintable(f.error()));

        // A song whose metadata the platform cannot find: its toast, and Escape still leaves.
        const FakePlatform::Handler metadata = f.platform().handler("GET", kMetadata);
        // Only the GET handler is replaced, so the screen's read fails with a 400 and a message
        // while saves are answered as before. The handler kept from before is put back further
        // down.
        f.platform().on("GET", kMetadata, [](const RecordedRequest &) {
            return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Song not found"}}, 400);
        });
        // The outcomes are kept in variables because QVERIFY2 returns from the function when it
        // fails. Checking here would skip the line that restores the handler, and the following
        // cases would then read the scripted error as well.
        const bool opened = openOwnerScreen(QStringLiteral("metadata"), QStringLiteral("/SongMetadataScreen"));
        // The toast is awaited only if the screen opened. The fixture lists it among its faults,
        // which is where its text is checked.
        const bool toast = opened && f.waitFor([&] { return !f.faults().isEmpty(); }, QStringLiteral("the error toast"));
        f.platform().on("GET", kMetadata, metadata);
        QVERIFY2(opened && toast, qPrintable(f.error()));
        QVERIFY2(f.faults().join(' ').contains(QLatin1String("Song not found")), qPrintable(f.faults().join(' ')));
        // The toast was expected. Left in the list, it would make cleanup() fail this case.
        f.clearFaults();
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitFor([] { return !location().startsWith(QLatin1String("/SongMetadataScreen")); },
                           QStringLiteral("Escape leaving the screen of a song not found")),
                 qPrintable(f.error()));
    }

    void theMetadataFieldsAreWalkedByTab()
    {
        QVERIFY2(openOwnerScreen(QStringLiteral("metadata"), QStringLiteral("/SongMetadataScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("personSearchField")), qPrintable(f.error()));
        // The form's reading order from top to bottom, 27 names in all; a field moved, added or
        // renamed on the screen has to be changed here too. The limit of 80 presses leaves room
        // for stops that are not listed.
        QStringList order{QStringLiteral("personSearchField")};
        for (const char *key : {"trackNumber", "bpm", "key", "locationCreated", "recordingStudio", "license", "label",
                                "master", "publisher", "pro"})
            order << QStringLiteral("metadataField_") + QLatin1String(key);
        order << QStringLiteral("releaseDateField") << QStringLiteral("metadataField_isrc")
              << QStringLiteral("metadataArea_lyrics");
        for (const char *key : {"contentType", "album", "compilation", "upc"})
            order << QStringLiteral("metadataField_") + QLatin1String(key);
        order << QStringLiteral("genreField");
        for (const char *key : {"producer", "mix", "composer", "performers", "songWriter"})
            order << QStringLiteral("metadataField_") + QLatin1String(key);
        order << QStringLiteral("creditTitleField") << QStringLiteral("creditContentField")
              << QStringLiteral("addCreditButton");
        QVERIFY2(tabWalk(QStringLiteral("metadataList"), order, 80), qPrintable(f.error()));
        QVERIFY2(back(QStringLiteral("personSearchField")), qPrintable(f.error()));
    }

    // The search's results stay up while the keyboard walks onto them, take
    // Enter on a person, and go with the focus.
    void anArtistIsPickedFromTheSearchByKeyboard()
    {
        QVERIFY2(openOwnerScreen(QStringLiteral("metadata"), QStringLiteral("/SongMetadataScreen")), qPrintable(f.error()));
        QQuickItem *search = f.waitForShown(QStringLiteral("personSearchField"));
        QVERIFY2(search, qPrintable(f.error()));
        QVERIFY2(f.click(search), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return search->hasActiveFocus(); }, QStringLiteral("the search taking the focus")),
                 qPrintable(f.error()));
        f.type(QStringLiteral("Sam"));
        QQuickItem *result = f.waitForShown(QStringLiteral("personResult"));
        QVERIFY2(result, qPrintable(f.error()));
        // Counted before the Tab and the Enter, so that a save caused by choosing the person
        // cannot be missed.
        const int before = metadataSaves();
        // Moving on takes the focus out of the search field. The result has to be focused and
        // still visible, since a list that closed with the field's focus could not be chosen from
        // by keyboard.
        f.key(Qt::Key_Tab);
        QVERIFY2(f.waitFor([&] { return result->hasActiveFocus() && result->isVisible(); },
                           QStringLiteral("the result taking the focus")),
                 qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return metadataSaves() > before; }, QStringLiteral("the artist saved")), qPrintable(f.error()));
        // What is saved is the id of the chosen profile, not the three letters typed. The search
        // field is emptied by the choice, as checked below.
        QCOMPARE(f.platform().lastRequest(kMetadata).field(QStringLiteral("artist_profile_id")), QStringLiteral("103"));
        QVERIFY2(f.waitForGone(QStringLiteral("personResults")), qPrintable(f.error()));
        QCOMPARE(search->property("text").toString(), QString());
        QVERIFY2(back(QStringLiteral("personSearchField")), qPrintable(f.error()));
    }

    void theReleaseDateIsPickedByKeyboard()
    {
        QVERIFY2(openOwnerScreen(QStringLiteral("metadata"), QStringLiteral("/SongMetadataScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("personSearchField")), qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("releaseDateField"), 60), qPrintable(f.error()));
        // Enter opens the calendar; a day back and Enter pick the day, then the time.
        f.key(Qt::Key_Return);
        QQuickItem *days = f.waitForShown(QStringLiteral("datePickerDays"));
        QVERIFY2(days, qPrintable(f.error()));
        // Keys go to whichever item has the focus, so the arrow is pressed only once the days have
        // it.
        QVERIFY2(f.waitFor([&] { return days->hasActiveFocus(); }, QStringLiteral("the days taking the keys")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("song-release-date-picker")), qPrintable(f.error()));
        f.key(Qt::Key_Left);
        // The picker the days belong to, above them among their owners.
        QObject *datePicker = days;
        // Climbs by QObject ownership and not by visual parent, so the picker is found even if it
        // is not itself an item around the days. If none is found, the day below stays invalid and
        // the check fails there.
        while (datePicker && datePicker->objectName() != QLatin1String("datePicker"))
            datePicker = datePicker->parent();
        // The marked day is read from the picker after the arrow key, so the case does not depend
        // on the date the calendar opened with.
        const QDate day = datePicker ? datePicker->property("markedDay").toDateTime().date() : QDate();
        QVERIFY(day.isValid());
        f.key(Qt::Key_Return);
        QQuickItem *hour = f.waitForShown(QStringLiteral("timePickerHour"));
        QVERIFY2(hour, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return journeys::focusIsIn(f, QStringLiteral("timePickerHour")); },
                           QStringLiteral("the hour taking the keys")),
                 qPrintable(f.error()));
        f.key(Qt::Key_Down);
        QVERIFY2(f.shoot(QStringLiteral("song-release-time-picker")), qPrintable(f.error()));
        // Hour and minute are read back after the Down key and before Enter closes the picker. The
        // expected time therefore follows what the picker holds, whichever way Down moves the
        // hour.
        const int h = hour->property("value").toInt();
        const int m = f.shown(QStringLiteral("timePickerMinute"))->property("value").toInt();
        const int before = metadataSaves();
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return metadataSaves() > before; }, QStringLiteral("the release date saved")), qPrintable(f.error()));
        // The picker works in local time while the request carries UTC. In a zone two hours ahead,
        // 13:30 picked is sent as 11:30:00.000Z on the same day.
        const QDateTime picked(day, QTime(h, m), QTimeZone::systemTimeZone());
        QCOMPARE(f.platform().lastRequest(kMetadata).field(QStringLiteral("releaseDate")),
                 picked.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")));
        // The field shows the local time again, not the UTC value that was sent. The C locale
        // keeps day and month names in English whatever the machine's language is.
        QVERIFY2(f.waitForText(QLocale::c().toString(picked, QStringLiteral("ddd MMM d, yyyy HH:mm"))), qPrintable(f.error()));
        QVERIFY2(journeys::focusIsIn(f, QStringLiteral("releaseDateField")), "the focus did not come back to the field");

        // Space opens it again on that day; the time picker dismissed gives its midnight.
        f.key(Qt::Key_Space);
        // The same days item is expected to come back, so the pointers from the first opening are
        // used again. The calendar has to open on the day just chosen.
        QVERIFY2(f.waitFor([&] { return days->isVisible() && days->hasActiveFocus(); }, QStringLiteral("the calendar again")),
                 qPrintable(f.error()));
        QCOMPARE(datePicker->property("markedDay").toDateTime().date(), day);
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return journeys::focusIsIn(f, QStringLiteral("timePickerHour")); },
                           QStringLiteral("the time picker again")),
                 qPrintable(f.error()));
        const int again = metadataSaves();
        // Escape drops only the choice of a time: the day was already taken with Enter, so a save
        // still follows.
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitFor([&] { return metadataSaves() > again; }, QStringLiteral("the midnight saved")), qPrintable(f.error()));
        // Midnight is local too, so the UTC value can fall on another date: two hours ahead of
        // UTC, it is sent as 22:00 of the day before.
        const QDateTime midnight(day, QTime(0, 0), QTimeZone::systemTimeZone());
        QCOMPARE(f.platform().lastRequest(kMetadata).field(QStringLiteral("releaseDate")),
                 midnight.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")));
        QVERIFY2(f.waitForText(QLocale::c().toString(midnight, QStringLiteral("ddd MMM d, yyyy HH:mm"))), qPrintable(f.error()));
        QVERIFY2(back(QStringLiteral("releaseDateField")), qPrintable(f.error()));
    }

    void theSplitsListTheirShares()
    {
        QVERIFY2(openOwnerScreen(QStringLiteral("splits"), QStringLiteral("/SongCustomSplitsScreen")), qPrintable(f.error()));
        // Rows come with the platform's answer; walking before they are there could miss the
        // remove button, which the order below expects last.
        QVERIFY2(f.waitFor([&] { return f.allShown(QStringLiteral("splitRow")).size() >= 2; }, QStringLiteral("the split rows")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("The Harbor Lights")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("song-splits")), qPrintable(f.error()));
        QVERIFY2(tabWalk(QStringLiteral("splitsList"),
                         {QStringLiteral("splitSearchField"), QStringLiteral("splitPercentField"),
                          QStringLiteral("saveSplitButton"), QStringLiteral("removeSplitButton")},
                         40),
                 qPrintable(f.error()));
        QVERIFY2(back(QStringLiteral("splitRow")), qPrintable(f.error()));
    }

    void theStreamOptionIsSwitched()
    {
        QVERIFY2(openOwnerScreen(QStringLiteral("promote"), QStringLiteral("/SongPromotionScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.allShown(QStringLiteral("metricRow")).size() >= 4; }, QStringLiteral("the metrics")),
                 qPrintable(f.error()));
        // The area is the toggle alone, so controls passed on the way to it are not checked for a
        // ring. The options have to follow one another as paid, free, promoted.
        QVERIFY2(tabWalk(QStringLiteral("streamOptionToggle"),
                         {QStringLiteral("streamOption_paid"), QStringLiteral("streamOption_free"),
                          QStringLiteral("streamOption_promoted")},
                         30),
                 qPrintable(f.error()));
        // The counts below are compared for equality with before + 1 and before + 2, so a click
        // that sent its change twice would fail as well.
        const int before = int(f.platform().requests(kChangeOption).size());
        QVERIFY2(f.clickShown(QStringLiteral("streamOption_free")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return int(f.platform().requests(kChangeOption).size()) == before + 1; },
                           QStringLiteral("the change sent")),
                 qPrintable(f.error()));
        // The toggle takes the next change once the platform has answered this one.
        QVERIFY2(f.waitFor([&] {
                     // The toggle is looked up at each poll, as it may not be shown for a moment.
                     // While "held" is true a click would not be taken as a change.
                     QQuickItem *toggle = f.shown(QStringLiteral("streamOptionToggle"));
                     return toggle && !toggle->property("held").toBool();
                 }, QStringLiteral("the toggle free again")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("song-promotion")), qPrintable(f.error()));
        // A second change goes out as well, and the song stands on it.
        QVERIFY2(f.clickShown(QStringLiteral("streamOption_paid")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return int(f.platform().requests(kChangeOption).size()) == before + 2; },
                           QStringLiteral("the second change sent")),
                 qPrintable(f.error()));
        QCOMPARE(f.platform().lastRequest(kChangeOption).field(QStringLiteral("first_stream_options")), QStringLiteral("paid"));
        QVERIFY2(f.waitForText(QStringLiteral("First and every stream is paid by listener")), qPrintable(f.error()));

        // Promoted: PLIM goes to the budget from its card as typed, with no question first.
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *toggle = f.shown(QStringLiteral("streamOptionToggle"));
                     return toggle && !toggle->property("held").toBool();
                 }, QStringLiteral("the toggle free again")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("streamOption_promoted")), qPrintable(f.error()));
        QQuickItem *amount = f.waitForShown(QStringLiteral("budgetAmountField"));
        QVERIFY2(amount, qPrintable(f.error()));
        QVERIFY2(f.click(amount), qPrintable(f.error()));
        // The field refuses what does not belong to an amount: of "2.5x-" only "2.5" stays, and
        // that same text is what the request must carry.
        f.type(QStringLiteral("2.5x-"));
        QCOMPARE(amount->property("text").toString(), QStringLiteral("2.5"));
        const int budgets = int(f.platform().requests(kBudget).size());
        QVERIFY2(f.clickShown(QStringLiteral("addBudgetButton")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return int(f.platform().requests(kBudget).size()) == budgets + 1; },
                           QStringLiteral("the budget sent")),
                 qPrintable(f.error()));
        QCOMPARE(f.platform().lastRequest(kBudget).field(QStringLiteral("plim_amount")), QStringLiteral("2.5"));
        // The button showing again tells that the budget card is back, after which the option is
        // set to paid once more, so the case ends on a known choice.
        QVERIFY2(f.waitForShown(QStringLiteral("addBudgetButton")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("streamOption_paid")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("First and every stream is paid by listener")), qPrintable(f.error()));
        QVERIFY2(back(QStringLiteral("metricRow")), qPrintable(f.error()));
    }

    void theListenHistoryPages()
    {
        QVERIFY2(openOwnerScreen(QStringLiteral("transactions"), QStringLiteral("/SongTransactionsHistoryScreen")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.allShown(QStringLiteral("listenRow")).size() >= 6; }, QStringLiteral("the first listens")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("song-listens")), qPrintable(f.error()));
        // Pulled down at its top, the list asks for its first page again.
        QQuickItem *list = f.shown(QStringLiteral("listensList"));
        QVERIFY2(list, qPrintable(f.error()));
        // Taken before the pull, so that only a request caused by the drag counts. The offset
        // checked below tells a reload of the first page, "0", from a request for a later one.
        const int asked = f.platform().requestCount(kListens);
        // The pull arms past a share of the list's height, which fills the frame.
        const QPoint top = list->mapToScene(QPointF(list->width() / 2, 30)).toPoint();
        // Starts 30 pixels below the list's top and goes down by 60% of its height: in a list 800
        // high, from 30 to 510.
        QVERIFY2(f.drag(top, top + QPoint(0, int(list->height() * 0.6))), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.platform().requestCount(kListens) > asked; }, QStringLiteral("the pulled list asking again")),
                 qPrintable(f.error()));
        QCOMPARE(f.platform().lastRequest(kListens).queryValue(QStringLiteral("offset")), QStringLiteral("0"));
        QVERIFY2(f.waitFor([&] { return f.allShown(QStringLiteral("listenRow")).size() >= 6; }, QStringLiteral("the listens again")),
                 qPrintable(f.error()));
        // The two names come twice, for two rows: the profile and the link of one, then the
        // profile and the link of the next. As they alternate, each needs a stop of its own in
        // tabWalk().
        QVERIFY2(tabWalk(QStringLiteral("listensList"),
                         {QStringLiteral("listenProfile"), QStringLiteral("listenLink"), QStringLiteral("listenProfile"),
                          QStringLiteral("listenLink")},
                         30),
                 qPrintable(f.error()));
        // Every row made, in view or not.
        const auto rows = [&] {
            // Counts by walking the whole tree, because allShown() is about what is shown and
            // would not grow as rows scroll out of sight. More than 12 rows made is taken as the
            // sign that the second page has come.
            int n = 0;
            std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
                n += i->objectName() == QLatin1String("listenRow");
                for (QQuickItem *c : i->childItems())
                    walk(c);
            };
            walk(f.root());
            return n;
        };
        QVERIFY2(journeys::scrollUntil(f, QStringLiteral("listensList"), [&] { return rows() > 12; },
                                       QStringLiteral("the second page of listens")),
                 qPrintable(f.error()));
        QVERIFY2(back(QStringLiteral("listenRow")), qPrintable(f.error()));
    }
    // The owner's song sheet: a named PDF goes up as proof of rights and is
    // listed; its cross asks before the document goes.
    void aProofOfRightsDocumentIsAddedAndRemoved()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("licence.pdf"));
        {
            // The block ends the file's life before the dialog is used: its destructor closes it
            // and writes out what is still buffered, so the upload finds the whole content.
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4\n% a licence\n%%EOF\n");
        }
        // The sheet of the song can still be open from the case before. openOwnerScreen() does not
        // fit here, as this row opens another sheet and not a page with its own location.
        if (f.shown(QStringLiteral("row_play"))) {
            f.key(Qt::Key_Escape);
            QVERIFY2(f.waitForGone(QStringLiteral("row_play")), qPrintable(f.error()));
        }
        QQuickItem *row = nullptr;
        QVERIFY2(f.waitFor([&] { return (row = songRow(QStringLiteral("First Light"))) != nullptr; },
                           QStringLiteral("the playlist's row of First Light")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("songMenu"), row), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("row_play")), qPrintable(f.error()));
        QQuickItem *entry = testsupport::findLastItem(f.root(), QStringLiteral("row_proofOfRights"));
        QVERIFY2(entry, "the song's actions offer no proof of rights");
        QVERIFY2(journeys::scrollIntoView(f, QStringLiteral("sheetFrameContent"), entry) && f.click(entry),
                 qPrintable(f.error()));
        QQuickItem *title = f.waitForText(QStringLiteral("Upload proof of rights documents for song"));
        QVERIFY2(title, qPrintable(f.error()));
        // The later lookups are limited to this sheet, as the song's own sheet can lie beneath it.
        // Waiting until it has settled keeps the clicks from aiming at a moving target.
        QQuickItem *sheet = journeys::settledSheetAround(f, title);
        QVERIFY2(sheet, qPrintable(f.error()));
        QQuickItem *name = f.waitForShown(QStringLiteral("documentNameField"), sheet);
        QVERIFY2(name, qPrintable(f.error()));
        QVERIFY2(f.click(name), qPrintable(f.error()));
        // The blanks around the name are typed on purpose; the saved document must be called
        // "Licence" without them.
        f.type(QStringLiteral(" Licence "));
        const int saves = f.platform().requestCount(kProofOfRights);
        QVERIFY2(f.clickShown(QStringLiteral("selectDocumentPdfButton"), sheet), qPrintable(f.error()));
        QString filter;
        QVERIFY2(journeys::chooseInFileDialog(f, pdf, &filter), qPrintable(f.error()));
        QVERIFY2(filter.contains(QStringLiteral("*.pdf")), qPrintable(filter));
        // Choosing the file is enough to save, with no further button. Exactly one request is
        // expected, so a double save fails.
        QVERIFY2(f.waitFor([&] { return f.platform().requestCount(kProofOfRights) == saves + 1; },
                           QStringLiteral("the documents saved")),
                 qPrintable(f.error()));
        // The documents travel as JSON text inside a single field of the request, so that field is
        // parsed by itself.
        const QJsonArray saved =
            QJsonDocument::fromJson(f.platform().lastRequest(kProofOfRights).field(QStringLiteral("proofOfRightsDocuments")).toUtf8())
                .array();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0).toObject().value(QStringLiteral("documentName")).toString(), QStringLiteral("Licence"));
        QVERIFY2(f.waitForText(QStringLiteral("Uploaded documents"), sheet), qPrintable(f.error()));
        QCOMPARE(name->property("text").toString(), QString());
        QVERIFY2(f.shoot(QStringLiteral("proof-of-rights")), qPrintable(f.error()));

        QVERIFY2(f.clickShown(QStringLiteral("deleteDocument_0"), sheet), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Delete document?")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("confirmButton")), qPrintable(f.error()));
        // Removing sends the remaining list as a second save. With the only document gone it is an
        // empty array, "[]", and not a missing field.
        QVERIFY2(f.waitFor([&] { return f.platform().requestCount(kProofOfRights) == saves + 2; },
                           QStringLiteral("the emptied list saved")),
                 qPrintable(f.error()));
        QCOMPARE(f.platform().lastRequest(kProofOfRights).field(QStringLiteral("proofOfRightsDocuments")), QStringLiteral("[]"));
        QVERIFY2(f.waitForGone(QStringLiteral("deleteDocument_0")), qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("documentNameField")), qPrintable(f.error()));
        // Closing the upload sheet may bring back the song's sheet under it. It is closed too, so
        // that the next case starts from the page.
        if (f.shown(QStringLiteral("row_play"))) {
            f.key(Qt::Key_Escape);
            QVERIFY2(f.waitForGone(QStringLiteral("row_play")), qPrintable(f.error()));
        }
    }

    void aCollaborationRequestIsAccepted()
    {
        // The account menu is the header's: back out of the pages over it.
        QVERIFY2(journeys::backToTheFrame(f), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("accountMenuButton")), qPrintable(f.error()));
        QQuickItem *entry = f.waitForShown(QStringLiteral("menuItem_View profile"));
        QVERIFY2(entry, qPrintable(f.error()));
        QVERIFY2(f.click(entry), qPrintable(f.error()));
        // The link stands after the music lists.
        QQuickItem *scroller = f.waitForShown(QStringLiteral("profileScroller"));
        QVERIFY2(scroller, qPrintable(f.error()));
        QQuickItem *link = nullptr;
        QVERIFY2(f.waitFor(
                     [&] {
                         // Searched among all items of the page and not only the shown ones, as
                         // the link can lie below the fold. isVisible() says nothing about
                         // scrolling: it is true for an item that is merely out of view.
                         link = testsupport::findItem(scroller, QStringLiteral("songCollaborationsLink"));
                         return link && link->isVisible();
                     },
                     QStringLiteral("the song collaborations link on the page")),
                 qPrintable(f.error()));
        QVERIFY2(journeys::scrollIntoView(f, scroller, link), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("songCollaborationsLink")), qPrintable(f.error()));
        QQuickItem *sheet = f.waitForShown(QStringLiteral("songCollaborationsDropup"));
        QVERIFY2(sheet, qPrintable(f.error()));
        QQuickItem *pending = f.waitForShown(QStringLiteral("pendingCollaborations"), sheet);
        QVERIFY2(pending, qPrintable(f.error()));
        QQuickItem *row = f.waitForShown(QStringLiteral("collaborationRow_903/c3f1a2"), pending);
        QVERIFY2(row, qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("song-collaborations")), qPrintable(f.error()));
        // The walk is confined to one request's row and ends on its accept button, with reject
        // before it.
        QVERIFY2(tabWalk(QStringLiteral("collaborationRow_903/c3f1a2"),
                         {QStringLiteral("collaborationSong"), QStringLiteral("collaborationRequestor"),
                          QStringLiteral("rejectCollaboration"), QStringLiteral("acceptCollaboration")},
                         30),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("acceptCollaboration"), row), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Accept collaboration?")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("confirmButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Collaboration accepted")), qPrintable(f.error()));
        // Read again, the request has moved to the accepted ones.
        QVERIFY2(f.waitFor([&] {
                     // The row keeps its name when it moves, so it is searched inside the accepted
                     // section; a search over the whole sheet would also find it while it is still
                     // pending. The section is looked up anew at each poll, because it may appear
                     // only after the lists are read again.
                     QQuickItem *accepted = f.shown(QStringLiteral("acceptedCollaborations"), sheet);
                     return accepted && f.shown(QStringLiteral("collaborationRow_903/c3f1a2"), accepted);
                 }, QStringLiteral("the request among the accepted")),
                 qPrintable(f.error()));
        QCOMPARE(f.platform().lastRequest(kCollaboration).field(QStringLiteral("action")), QStringLiteral("accept"));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("songCollaborationsDropup")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneySongManagement)
#include "tst_journey_song_management.moc"
