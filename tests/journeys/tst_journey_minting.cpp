// Minting a drop as the demo artist, by clicks and keys: the mint page from
// discover's Collectible Drops with its one-time tour, the drop details with their dates picked by keys in the kit's pickers, a
// fixed-price tier with its name, colour, supply, price, a picture and a
// video picked in the program's own file dialog, a song from the searchable
// picker and an audio upload given up from its row, and a perk, an auction tier of a hundred million PLIM
// (read back from the draft as typed) with a perk gated on the first,
// back to the mint page with each tier's minting fee, then the saved-drafts sheet, and the mint button, which lands on the
// new drop's page.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/minting_routes.h"
#include "support/quick_items.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

using journeys::JourneyFixture;

namespace {

// A visible item of that name, in view or not (a scroller brings it in).
QQuickItem *visibleNamed(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = visibleNamed(child, name))
            return found;
    return nullptr;
}

// Every visible item of that name, in view or not.
void visibleAllNamed(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
{
    if (!item || !item->isVisible())
        return;
    if (item->objectName() == name)
        found << item;
    for (QQuickItem *child : item->childItems())
        visibleAllNamed(child, name, found);
}

const QString kSheet = QStringLiteral("sheetFrameContent");

const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");

// A QML list property's texts, whether it came as a list or a script array.
QStringList textsOf(QVariant value)
{
    if (value.canConvert<QJSValue>() && value.metaType() == QMetaType::fromType<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    return value.toStringList();
}

} // namespace

class TestJourneyMinting : public QObject {
    Q_OBJECT

    JourneyFixture f;
    QTemporaryDir m_dir;
    QString m_picture;
    QString m_clip;
    QString m_song;

    // The wheel over `scrollerName` until the whole item is in its view: the
    // tier editor is long, and a notch scrolls less on some displays.
    bool wheelIntoView(const QString &scrollerName, QQuickItem *item)
    {
        QQuickItem *scroller = f.waitForShown(scrollerName);
        if (!scroller)
            return false;
        QPointer<QQuickItem> target(item);
        const auto view = [&] { return scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height())); };
        const auto inside = [&] {
            if (target)
                testsupport::layOutAround(target);
            return target && view().contains(target->mapRectToScene(QRectF(0, 0, target->width(), target->height())));
        };
        for (int i = 0; i < 120 && target && !inside(); ++i) {
            const bool below = target->mapToScene(QPointF(0, target->height())).y() > view().bottom();
            if (!f.wheel(scroller, below ? -1 : 1))
                return false;
            if (!f.waitFor([&] { return !scroller->property("moving").toBool(); }, QStringLiteral("%1 at rest").arg(scrollerName), 5000))
                return false;
        }
        return inside() || f.fail(QStringLiteral("the wheel did not bring %1 into view").arg(item->objectName()));
    }
    // Scrolls `scroller` until the item is in view, then clicks it.
    bool clickIn(const QString &name, const QString &scroller)
    {
        QQuickItem *item = nullptr;
        if (!f.waitFor([&] { return (item = visibleNamed(f.root(), name)) != nullptr; }, QStringLiteral("a %1").arg(name)))
            return false;
        if (!wheelIntoView(scroller, item))
            return false;
        return f.click(item);
    }
    bool waitForPresent(const QString &name)
    {
        return f.waitFor([&] { return visibleNamed(f.root(), name) != nullptr; }, QStringLiteral("a %1").arg(name));
    }
    // In the kit's calendar, open on today: `dayKeys`, Enter; in its time
    // picker, open at this minute: `timeKeys`, then Enter unless they
    // dismissed it. `picked` gets the day and time taken.
    bool pickByKeys(const QList<Qt::Key> &dayKeys, const QList<Qt::Key> &timeKeys, QDateTime *picked)
    {
        QQuickItem *days = f.waitForShown(QStringLiteral("datePickerDays"));
        if (!days || !f.waitFor([&] { return days->hasActiveFocus(); }, QStringLiteral("the days taking the keys")))
            return false;
        QObject *calendar = days;
        while (calendar && calendar->objectName() != QLatin1String("datePicker"))
            calendar = calendar->parent();
        if (!calendar)
            return f.fail(QStringLiteral("the days belong to no date picker"));
        if (calendar->property("markedDay").toDateTime().date() != QDate::currentDate())
            return f.fail(QStringLiteral("the calendar did not open on today"));
        for (const Qt::Key key : dayKeys)
            f.key(key);
        const QDate day = calendar->property("markedDay").toDateTime().date();
        f.key(Qt::Key_Return);
        QQuickItem *hour = f.waitForShown(QStringLiteral("timePickerHour"));
        if (!hour || !f.waitFor([&] { return journeys::focusIsIn(f, QStringLiteral("timePickerHour")); }, QStringLiteral("the hour taking the keys")))
            return false;
        bool dismissed = false;
        for (const Qt::Key key : timeKeys) {
            f.key(key);
            dismissed = dismissed || key == Qt::Key_Escape;
        }
        if (!dismissed) {
            const int h = hour->property("value").toInt();
            const int m = f.shown(QStringLiteral("timePickerMinute"))->property("value").toInt();
            if (picked)
                *picked = QDateTime(day, QTime(h, m));
            f.key(Qt::Key_Return);
        }
        return f.waitForGone(QStringLiteral("timePickerHour"));
    }
    bool typeInto(const QString &field, const QString &text, const QString &scroller)
    {
        if (!clickIn(field, scroller))
            return false;
        f.type(text);
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QFile cover(m_dir.filePath(QStringLiteral("harbor-cover.png")));
        QVERIFY(cover.open(QIODevice::WriteOnly));
        cover.write(kPng);
        cover.close();
        // The opening of an MP4 file: enough for its type to be read from its bytes.
        QFile clip(m_dir.filePath(QStringLiteral("harbor-clip.mp4")));
        QVERIFY(clip.open(QIODevice::WriteOnly));
        clip.write(QByteArray::fromHex("0000001866747970" "69736f6d" "00000200" "69736f6d" "6d703431") + QByteArray(64, '\0'));
        clip.close();
        // A take of 23 announced megabytes: the demo's storage holds its second part.
        QFile song(m_dir.filePath(QStringLiteral("harbor-take.wav")));
        QVERIFY(song.open(QIODevice::WriteOnly));
        song.write(QByteArray("RIFF") + QByteArray(22'500'000, '\0'));
        song.close();
        m_picture = cover.fileName();
        m_clip = clip.fileName();
        m_song = song.fileName();
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void mintPageOpensFromDiscover()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Discover"), QStringLiteral("/DiscoverScreen")), qPrintable(f.error()));
        QQuickItem *strip = f.waitForShown(QStringLiteral("discoverTabStrip"));
        QVERIFY2(strip, qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Collectible Drops"), strip), qPrintable(f.error()));
        // The tab's header takes its place once its drops are in: the button
        // is clicked where it then stays, as a user sees it.
        QVERIFY2(f.waitForText(QStringLiteral("Harbor Nights")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("mintNewDropButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("dropDetailsRow")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Enter drop details")), qPrintable(f.error()));
        // The first visit shows the page's tour, on the drop details alone.
        QVERIFY2(f.waitForText(QStringLiteral("Set the drop details e.g. drop name and drop start and end dates")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("mint-tour")), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("mintTour")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("mint-empty")), qPrintable(f.error()));
    }

    void dropDetailsMakeTheDraft()
    {
        QVERIFY2(f.clickShown(QStringLiteral("dropDetailsRow")), qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("dropNameFieldInput"), QStringLiteral("Harbor Lights Live"), kSheet), qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("dropDescriptionFieldInput"), QStringLiteral("Editions from the live record"), kSheet),
                 qPrintable(f.error()));
        // The start today at this minute, by keys: Tab reaches its field,
        // Enter opens the calendar on today, Enter takes the day and Enter
        // the time the time picker opens on.
        QVERIFY2(journeys::tabTo(f, QStringLiteral("startDateRowTap"), 40), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QDateTime start;
        QVERIFY2(pickByKeys({}, {}, &start), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QLocale::c().toString(start, QStringLiteral("ddd MMM d, yyyy HH:mm"))), qPrintable(f.error()));
        QVERIFY2(journeys::focusIsIn(f, QStringLiteral("startDateRowTap")), "the focus did not come back to the start");
        // The end two months on, an hour later; a time picker dismissed
        // first leaves the end unset.
        QVERIFY2(clickIn(QStringLiteral("endDateRowTap"), kSheet), qPrintable(f.error()));
        QVERIFY2(pickByKeys({Qt::Key_PageDown}, {Qt::Key_Escape}, nullptr), qPrintable(f.error()));
        QVERIFY2(f.shownTexts(f.shown(QStringLiteral("endDateRow"))).contains(QStringLiteral("End Date & End Time")),
                 qPrintable(f.describeScreen()));
        QVERIFY2(clickIn(QStringLiteral("endDateRowTap"), kSheet), qPrintable(f.error()));
        QDateTime end;
        QVERIFY2(pickByKeys({Qt::Key_PageDown, Qt::Key_PageDown}, {Qt::Key_Up}, &end), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QLocale::c().toString(end, QStringLiteral("ddd MMM d, yyyy HH:mm"))), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("mint-drop-details")), qPrintable(f.error()));
        QVERIFY2(clickIn(QStringLiteral("saveDropDetailsButton"), kSheet), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("dropNameFieldInput")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Harbor Lights Live")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("addTierRow")), qPrintable(f.error()));
    }

    void aTierIsFilledInItsEditor()
    {
        if (!f.shown(QStringLiteral("addTierRow")))
            QSKIP("the draft was not made");
        QVERIFY2(f.clickShown(QStringLiteral("addTierRow")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Add Collectible Tier")), qPrintable(f.error()));
        const QString scroll = QStringLiteral("tierScroll");
        QVERIFY2(typeInto(QStringLiteral("tierNameFieldInput"), QStringLiteral("Gold"), scroll), qPrintable(f.error()));
        // The colour row opens the picker on the default colour; Select takes it.
        QVERIFY2(clickIn(QStringLiteral("tagColorRowTap"), scroll), qPrintable(f.error()));
        QVERIFY2(clickIn(QStringLiteral("pickerSelect"), kSheet), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("pickerSelect")), qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("nftNameFieldInput"), QStringLiteral("Gold Pass"), scroll), qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("supplyFieldInput"), QStringLiteral("10"), scroll), qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("symbolFieldInput"), QStringLiteral("GLD"), scroll), qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("descriptionFieldInput"), QStringLiteral("Front row, signed"), scroll), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("tier-details")), qPrintable(f.error()));
        QVERIFY2(clickIn(QStringLiteral("saleFixedTap"), scroll), qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("priceFieldInput"), QStringLiteral("5"), scroll), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("~$ 0.06")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("tier-sale-terms")), qPrintable(f.error()));
        // A picture and a video, whose thumbnail the thumbnail service makes,
        // each picked in turn.
        QVERIFY2(clickIn(QStringLiteral("chooseVisualsTap"), scroll), qPrintable(f.error()));
        QVERIFY2(journeys::chooseInFileDialog(f, m_picture), qPrintable(f.error()));
        QVERIFY2(waitForPresent(QStringLiteral("visualRow")), qPrintable(f.error()));
        QVERIFY2(clickIn(QStringLiteral("chooseVisualsTap"), scroll), qPrintable(f.error()));
        QVERIFY2(journeys::chooseInFileDialog(f, m_clip), qPrintable(f.error()));
        // The rows come below the picker, in view or not as the editor lies:
        // both are there, and the wheel brings the last in, as a user looks.
        QList<QQuickItem *> rows;
        QVERIFY2(f.waitFor(
                     [&] {
                         rows.clear();
                         visibleAllNamed(f.root(), QStringLiteral("visualRow"), rows);
                         return rows.size() == 2;
                     },
                     QStringLiteral("two visuals")),
                 qPrintable(f.error()));
        QVERIFY2(wheelIntoView(scroll, rows.last()), qPrintable(f.error()));
        QVERIFY2(f.waitFor([this] { return f.allShown(QStringLiteral("visualRow")).size() == 2; }, QStringLiteral("two visuals in view")),
                 qPrintable(f.error()));
        QCOMPARE(f.platform().requests(MintingRoutes::kVideoThumbnails).size(), 1);
        QVERIFY2(f.shoot(QStringLiteral("tier-visuals")), qPrintable(f.error()));

        // A song of the artist's from the searchable picker, then an audio
        // file uploaded in the audio section, whose row shows there.
        QQuickItem *picker = nullptr;
        QVERIFY2(f.waitFor([&] { return (picker = visibleNamed(f.root(), QStringLiteral("songPicker"))) != nullptr; },
                           QStringLiteral("the song picker")),
                 qPrintable(f.error()));
        const QStringList options = textsOf(picker->property("options"));
        QVERIFY(!options.isEmpty());
        QVERIFY2(clickIn(QStringLiteral("dropDownButton"), scroll), qPrintable(f.error()));
        QVERIFY2(f.waitFor([picker] { return picker->property("menuOpen").toBool(); }, QStringLiteral("the song menu open")),
                 qPrintable(f.error()));
        const QString chosenTitle = options.first().section(QStringLiteral(") "), 1);
        f.type(chosenTitle.left(3));
        QVERIFY2(f.shoot(QStringLiteral("tier-song-picker")), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([this, chosenTitle] {
            QQuickItem *title = visibleNamed(f.root(), QStringLiteral("songRowTitle"));
            return title && title->property("text").toString() == chosenTitle;
        }, QStringLiteral("the chosen song in the tier")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([picker] { return picker->property("showsHint").toBool(); }, QStringLiteral("the picker's hint again")),
                 qPrintable(f.error()));
        QVERIFY2(clickIn(QStringLiteral("chooseSongsTap"), scroll), qPrintable(f.error()));
        QVERIFY2(journeys::chooseInFileDialog(f, m_song), qPrintable(f.error()));
        QQuickItem *uploadRow = nullptr;
        QVERIFY2(f.waitFor([&] {
            QQuickItem *uploads = visibleNamed(f.root(), QStringLiteral("songUploads"));
            uploadRow = uploads ? visibleNamed(uploads, QStringLiteral("uploadRow")) : nullptr;
            return uploadRow != nullptr;
        }, QStringLiteral("the audio upload's row in the audio section")), qPrintable(f.error()));
        QVERIFY(!visibleNamed(f.root(), QStringLiteral("visualUploads")));
        QVERIFY2(wheelIntoView(scroll, uploadRow), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("tier-audio-upload")), qPrintable(f.error()));
        // The demo's storage holds this size at its second part: the user gives it up.
        QVERIFY2(f.click(visibleNamed(uploadRow, QStringLiteral("uploadItemCancel"))), qPrintable(f.error()));
        QVERIFY2(f.waitFor([this] { return !visibleNamed(f.root(), QStringLiteral("songUploads")); },
                           QStringLiteral("the cancelled upload's row gone")),
                 qPrintable(f.error()));

        QVERIFY2(clickIn(QStringLiteral("addPerkTap"), scroll), qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("perkTitleFieldInput"), QStringLiteral("Backstage meet"), kSheet), qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("perkDescriptionFieldInput"), QStringLiteral("Meet the band after the show"), kSheet),
                 qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("perkLockedFieldInput"), QStringLiteral("Door code 4711"), kSheet), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("tier-perk-sheet")), qPrintable(f.error()));
        QVERIFY2(clickIn(QStringLiteral("savePerkButton"), kSheet), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("perkTitleFieldInput")), qPrintable(f.error()));
        QVERIFY2(waitForPresent(QStringLiteral("perkRow")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("tier-perks")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("backButtonBox")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("tierRow")), qPrintable(f.error()));
    }

    void anAuctionTierHasAPerkGatedOnTheFirst()
    {
        if (!f.shown(QStringLiteral("tierRow")))
            QSKIP("the first tier was not made");
        QVERIFY2(clickIn(QStringLiteral("addTierRow"), QStringLiteral("mintScroll")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Add Collectible Tier")), qPrintable(f.error()));
        const QString scroll = QStringLiteral("tierScroll");
        QVERIFY2(typeInto(QStringLiteral("tierNameFieldInput"), QStringLiteral("Silver"), scroll), qPrintable(f.error()));
        // The colour row opens the picker on the default colour; Select takes it.
        QVERIFY2(clickIn(QStringLiteral("tagColorRowTap"), scroll), qPrintable(f.error()));
        QVERIFY2(clickIn(QStringLiteral("pickerSelect"), kSheet), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("pickerSelect")), qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("nftNameFieldInput"), QStringLiteral("Silver Bid"), scroll), qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("supplyFieldInput"), QStringLiteral("3"), scroll), qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("symbolFieldInput"), QStringLiteral("SLV"), scroll), qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("descriptionFieldInput"), QStringLiteral("Bid for the balcony"), scroll), qPrintable(f.error()));
        QVERIFY2(clickIn(QStringLiteral("saleAuctionTap"), scroll), qPrintable(f.error()));
        // A hundred million PLIM: taken as typed, with no line against it.
        QVERIFY2(typeInto(QStringLiteral("priceFieldInput"), QStringLiteral("100000000"), scroll), qPrintable(f.error()));
        QVERIFY2(f.waitFor([this] {
                     QQuickItem *usd = visibleNamed(f.root(), QStringLiteral("auctionUsd"));
                     return usd && usd->property("text").toString() == QLatin1String("$ 1,250,000.0000");
                 }, QStringLiteral("the auction price in dollars")),
                 qPrintable(f.error()));
        QVERIFY(!visibleNamed(f.root(), QStringLiteral("priceError")));
        QVERIFY2(typeInto(QStringLiteral("minimumBidFieldInput"), QStringLiteral("2"), scroll), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("tier-auction-terms")), qPrintable(f.error()));
        // The picture the first tier has as well.
        QVERIFY2(clickIn(QStringLiteral("chooseVisualsTap"), scroll), qPrintable(f.error()));
        QVERIFY2(journeys::chooseInFileDialog(f, m_picture), qPrintable(f.error()));
        QVERIFY2(waitForPresent(QStringLiteral("visualRow")), qPrintable(f.error()));

        // A perk only holders of a Gold edition as well may open.
        QVERIFY2(clickIn(QStringLiteral("addPerkTap"), scroll), qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("perkTitleFieldInput"), QStringLiteral("Soundcheck"), kSheet), qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("perkDescriptionFieldInput"), QStringLiteral("Sit in on the soundcheck"), kSheet),
                 qPrintable(f.error()));
        QVERIFY2(typeInto(QStringLiteral("perkLockedFieldInput"), QStringLiteral("Side door, 5 pm"), kSheet), qPrintable(f.error()));
        QVERIFY2(clickIn(QStringLiteral("gatingButtonTap"), kSheet), qPrintable(f.error()));
        QVERIFY2(f.waitFor([this] { return f.allShown(QStringLiteral("gatingTierRow")).size() == 2; },
                           QStringLiteral("both tiers offered for gating")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("tier-perk-gating-open")), qPrintable(f.error()));
        // The rows in tier order: Gold, then this tier, whose own box is held.
        QQuickItem *gold = nullptr;
        QQuickItem *own = nullptr;
        QVERIFY2(f.waitFor([&] {
            const QList<QQuickItem *> rows = f.allShown(QStringLiteral("gatingTierRow"));
            gold = rows.size() == 2 ? f.shown(QStringLiteral("gatingTierCheck"), rows.first()) : nullptr;
            own = rows.size() == 2 ? f.shown(QStringLiteral("gatingTierCheck"), rows.last()) : nullptr;
            return gold && own && gold->isEnabled() && !own->isEnabled();
        }, QStringLiteral("a box to tick for Gold, and the tier's own box held")), qPrintable(f.error()));
        // A tap on Gold's row, away from its box, ticks it.
        QQuickItem *goldRow = f.allShown(QStringLiteral("gatingTierRow")).first();
        QVERIFY2(f.click(visibleNamed(goldRow, QStringLiteral("gatingTierRowTap"))), qPrintable(f.error()));
        QVERIFY2(f.waitFor([gold] { return gold->property("checked").toBool(); }, QStringLiteral("Gold ticked")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("tier-perk-gating")), qPrintable(f.error()));
        // The gating sheet is short and lies over the perk sheet: its button shows without scrolling.
        QVERIFY2(f.clickShown(QStringLiteral("saveGatingButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("gatingTierRow")), qPrintable(f.error()));
        QVERIFY2(clickIn(QStringLiteral("savePerkButton"), kSheet), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("perkTitleFieldInput")), qPrintable(f.error()));
        QVERIFY2(waitForPresent(QStringLiteral("perkRow")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("backButtonBox")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([this] { return f.allShown(QStringLiteral("tierRow")).size() == 2; }, QStringLiteral("two tiers")),
                 qPrintable(f.error()));

        // The tier opened again reads the stored draft back: the price as typed.
        QList<QQuickItem *> rows = f.allShown(QStringLiteral("tierRow"));
        QVERIFY2(f.click(visibleNamed(rows.last(), QStringLiteral("openTierArea"))), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Add Collectible Tier")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([this] {
                     QQuickItem *price = visibleNamed(f.root(), QStringLiteral("priceFieldInput"));
                     return price && price->property("text").toString() == QLatin1String("100000000.0");
                 }, QStringLiteral("the stored price read back")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("tier-price-read-back")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("backButtonBox")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([this] { return f.allShown(QStringLiteral("tierRow")).size() == 2; }, QStringLiteral("two tiers again")),
                 qPrintable(f.error()));
    }

    void theFeeShowsAndTheDraftIsSaved()
    {
        if (!f.shown(QStringLiteral("tierRow")))
            QSKIP("the tier was not made");
        // Each tier's editions are quoted by the platform and kept.
        QVERIFY2(f.waitFor([this] {
            const QList<QQuickItem *> fees = f.allShown(QStringLiteral("feeRowPlim"));
            if (fees.size() != 2)
                return false;
            for (QQuickItem *fee : fees) {
                if (fee->property("text").toString().endsWith(QStringLiteral(" 0.0000")))
                    return false;
            }
            return true;
        }, QStringLiteral("both tiers' minting fees")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("mint-with-tier")), qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("SAVED DROPS")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("savedDropSelected")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("mint-saved-drafts")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("savedDropOpen")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("savedDropSelected")), qPrintable(f.error()));
    }

    void mintingLandsOnTheNewDrop()
    {
        if (!f.shown(QStringLiteral("tierRow")))
            QSKIP("the tier was not made");
        QVERIFY2(clickIn(QStringLiteral("mintButton"), QStringLiteral("mintScroll")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("confirmButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Success")), qPrintable(f.error()));
        // The auction tier's terms and its perk's gating on the first tier.
        const RecordedRequest sent = f.platform().lastRequest(MintingRoutes::kCreateDrop);
        QCOMPARE(sent.field(QStringLiteral("form-TOTAL_FORMS")), QStringLiteral("2"));
        QCOMPARE(sent.field(QStringLiteral("form-0-nft_type")), QStringLiteral("FIXED_PRICE"));
        QCOMPARE(sent.field(QStringLiteral("form-1-nft_type")), QStringLiteral("AUCTION"));
        QCOMPARE(sent.field(QStringLiteral("form-1-auction_reserve_price")), QStringLiteral("100000000.0"));
        QCOMPARE(sent.field(QStringLiteral("form-1-auction_minimum_bid_increase")).toDouble(), 2.0);
        QCOMPARE(sent.field(QStringLiteral("form-1-unlockable-0-name")), QStringLiteral("Soundcheck"));
        QCOMPARE(sent.field(QStringLiteral("form-1-unlockable-0-internal_conditionals")), QStringLiteral("0"));
        // The video went with the mark of its thumbnail, and the second tier has the same picture as the first.
        const QJsonArray gold = QJsonDocument::fromJson(sent.field(QStringLiteral("form-0-nft_visuals")).toUtf8()).array();
        QCOMPARE(gold.size(), 2);
        QVERIFY(gold.at(0).toObject().value("url").toString().endsWith(QLatin1String("?v"))
                || gold.at(1).toObject().value("url").toString().endsWith(QLatin1String("?v")));
        QCOMPARE(QJsonDocument::fromJson(sent.field(QStringLiteral("form-1-nft_visuals")).toUtf8()).array().size(), 1);
        QVERIFY2(f.waitForShown(QStringLiteral("tierBadge")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Harbor Lights Live")), qPrintable(f.error()));
        // The drop page shows the picture the service made for the video.
        QVERIFY2(f.waitFor([this] {
            for (QQuickItem *image : f.allShown(QStringLiteral("visualThumbnailImage")))
                if (image->property("source").toUrl().path().startsWith(MintingRoutes::kVideoThumbnailFiles)
                    && image->property("status").toInt() == 1)
                    return true;
            return false;
        }, QStringLiteral("the video's thumbnail on the drop page")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("minted-drop")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyMinting)
#include "tst_journey_minting.moc"
