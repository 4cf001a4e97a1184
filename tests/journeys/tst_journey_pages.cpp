// Artist pages: the demo user opens the pages dashboard from the account
// menu, sees the band she runs and the invitation to another, looks at the
// creates a page with an account type chosen in the form and finds it on the
// dashboard, creates another by the keyboard alone (a genre picked by keys
// stays in the form when its picker closes with Escape, an instrument picked
// and saved), comes back to it later without its tour showing again, looks
// at the band's members, switches to the band page (the header then names
// the band) and switches back to her own profile from the header.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"

#include "ff/ff_theme.h"
#include "ff/haptic_feedback.h"
#include "ff/icons.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using journeys::JourneyFixture;

class TestJourneyPages : public QObject {
    Q_OBJECT

    JourneyFixture f;

    // The dashboard row that shows `name`.
    QQuickItem *rowOf(const QString &name)
    {
        for (QQuickItem *row : f.allShown(QStringLiteral("pageRow"))) {
            if (f.shownTexts(row).contains(name))
                return row;
        }
        return nullptr;
    }

    bool headerNames(const QString &name)
    {
        return f.waitFor([&] {
            QQuickItem *text = f.shown(QStringLiteral("profileNameText"));
            return text && text->property("text").toString() == name;
        }, QStringLiteral("the header naming %1").arg(name));
    }

    bool openDashboard()
    {
        if (!f.clickShown(QStringLiteral("accountMenuButton")))
            return false;
        // The menu is a popup over the window: its entries are found there.
        if (!f.clickShown(QStringLiteral("menuItem_Pages")))
            return false;
        return f.waitFor([&] { return rowOf(QStringLiteral("Cedar Choir")) != nullptr; }, QStringLiteral("the dashboard listing Cedar Choir"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    // The program draws its icons and text with the faces it bundles: an icon
    // font missing from the build draws every icon as an empty box, a text
    // face missing draws in whatever the system has.
    void theHomePageDrawsWithTheBundledFaces()
    {
        QVERIFY2(headerNames(QStringLiteral("Nova Lumen")), qPrintable(f.error()));
        const QStringList iconFamilies{QString::fromLatin1(Icons::kRemixFamily), QString::fromLatin1(Icons::kIoniconsFamily),
                                       QString::fromLatin1(Icons::kMaterialFamily)};
        const QString textFace = QString::fromLatin1(ThemeFonts::kFallbackFamily);
        for (const QString &family : iconFamilies + QStringList{textFace})
            QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family + QStringLiteral(" is not in the program")));

        QSet<QString> drawnWith;
        QStringList wrong;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!item->isVisible() || item->opacity() == 0)
                return;
            if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty()) {
                const QFont font = item->property("font").value<QFont>();
                const QString face = QFontInfo(font).family();
                const bool icon = iconFamilies.contains(font.family());
                drawnWith.insert(icon ? font.family() : face);
                // An icon in its own face; text in the bundled face, whatever
                // family the style names.
                if (icon ? face != font.family() : face != textFace)
                    wrong.append(QStringLiteral("%1 (%2): %3").arg(item->objectName(), font.family(), face));
            }
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(f.root());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        QVERIFY2(drawnWith.contains(textFace), qPrintable(QStringList(drawnWith.values()).join(QStringLiteral(", "))));
        QVERIFY2(drawnWith.contains(QString::fromLatin1(Icons::kRemixFamily)) || drawnWith.contains(QString::fromLatin1(Icons::kIoniconsFamily)),
                 qPrintable(QStringList(drawnWith.values()).join(QStringLiteral(", "))));
    }

    void dashboardListsPagesAndInvites()
    {
        QVERIFY2(headerNames(QStringLiteral("Nova Lumen")), qPrintable(f.error()));
        QVERIFY2(openDashboard(), qPrintable(f.error()));
        // The first visit runs the dashboard's tour, from the create button on.
        QQuickItem *tour = f.waitForShown(QStringLiteral("pagesTour"));
        QVERIFY2(tour, qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Create a new page (sub-account) that will fall under your main account"), tour),
                 qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("pagesTour")), qPrintable(f.error()));
        QQuickItem *row = rowOf(QStringLiteral("Cedar Choir"));
        QVERIFY2(f.waitForText(QStringLiteral("Band "), row), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Pending Invites (1)")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("pages-dashboard")), qPrintable(f.error()));
    }

    // A new page: name, account type from the form's drop-down, location,
    // "Create Page"; the dashboard then lists it.
    void aPageIsCreatedWithAnAccountType()
    {
        QVERIFY2(f.clickShown(QStringLiteral("createPageTap")), qPrintable(f.error()));
        QQuickItem *form = f.waitForShown(QStringLiteral("createPageScreen"));
        QVERIFY2(form, qPrintable(f.error()));
        auto fill = [&](const QString &field, const QString &text) {
            QQuickItem *item = f.waitForShown(field, form);
            QQuickItem *input = item ? item->property("input").value<QQuickItem *>() : nullptr;
            if (!input || !f.click(input))
                return false;
            if (!f.waitFor([&] { return input->hasActiveFocus(); }, QStringLiteral("%1 taking the focus").arg(field)))
                return false;
            f.type(text);
            return f.waitFor([&] { return input->property("text").toString() == text; }, QStringLiteral("%1 holding the text").arg(field));
        };
        QVERIFY2(fill(QStringLiteral("pageNameField"), QStringLiteral("Lumen Fans")), qPrintable(f.error()));
        QQuickItem *types = f.waitForShown(QStringLiteral("accountTypeField"), form);
        QVERIFY2(types && f.click(types), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return types->property("menuOpen").toBool(); }, QStringLiteral("the account types opening")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Fan")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return !types->property("menuOpen").toBool() && types->property("currentLabel").toString() == QLatin1String("Fan"); },
                           QStringLiteral("the account type kept")),
                 qPrintable(f.error()));
        QVERIFY2(fill(QStringLiteral("pageLocationField"), QStringLiteral("Berlin")), qPrintable(f.error()));
        QQuickItem *submit = f.waitForShown(QStringLiteral("createPageSubmit"), form);
        QVERIFY2(submit, qPrintable(f.error()));
        QVERIFY2(journeys::scrollIntoView(f, QStringLiteral("createPageScroll"), submit), qPrintable(f.error()));
        const int ticks = HapticFeedback::instance().lightImpactCount();
        QVERIFY2(f.click(submit), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("createPageScreen")), qPrintable(f.error()));
        // One press of "Create Page", one tick.
        QCOMPARE(HapticFeedback::instance().lightImpactCount() - ticks, 1);
        QVERIFY2(f.waitFor([&] { return rowOf(QStringLiteral("Lumen Fans")) != nullptr; }, QStringLiteral("the dashboard listing the new page")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("pages-created")), qPrintable(f.error()));
    }

    // The same by the keyboard alone: Tab from field to field in reading
    // order, the account type and the location's suggestion chosen by keys,
    // the genre picked by keys and the picker closed with Escape (the genre
    // stays in the form), the instrument picked and saved by keys.
    void aPageIsCreatedByTheKeyboard()
    {
        QVERIFY2(journeys::tabTo(f, QStringLiteral("createPageTap"), 60), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QQuickItem *form = f.waitForShown(QStringLiteral("createPageScreen"));
        QVERIFY2(form, qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("pageNameField"), 20), qPrintable(f.error()));
        f.type(QStringLiteral("Tidal Keys"));
        QQuickItem *name = f.shown(QStringLiteral("pageNameField"), form)->property("input").value<QQuickItem *>();
        QVERIFY2(f.waitFor([&] { return name->property("text").toString() == QLatin1String("Tidal Keys"); },
                           QStringLiteral("the name typed, no tab in it")),
                 qPrintable(f.error()));
        // Tab leaves the name for the account type.
        f.key(Qt::Key_Tab);
        QVERIFY2(journeys::focusIsIn(f, QStringLiteral("accountTypeField")), qPrintable(f.describeScreen()));
        QCOMPARE(name->property("text").toString(), QStringLiteral("Tidal Keys"));
        QQuickItem *types = f.shown(QStringLiteral("accountTypeField"), form);
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return types->property("menuOpen").toBool(); }, QStringLiteral("the account types open")),
                 qPrintable(f.error()));
        // Fan, Artist, Band: the third.
        f.key(Qt::Key_Home);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return !types->property("menuOpen").toBool() && types->property("currentLabel").toString() == QLatin1String("Band"); },
                           QStringLiteral("Band chosen by keys")),
                 qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("pageLocationField"), 3), qPrintable(f.error()));
        f.type(QStringLiteral("Lisb"));
        QQuickItem *location = f.shown(QStringLiteral("pageLocationAutocomplete"), form);
        QVERIFY2(f.waitFor([&] { return location->property("optionsShown").toBool(); }, QStringLiteral("the location's suggestions")),
                 qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QQuickItem *locationInput = f.shown(QStringLiteral("pageLocationField"), form);
        QVERIFY2(f.waitFor([&] { return locationInput->property("text").toString() == QLatin1String("Lisbon, Portugal"); },
                           QStringLiteral("the suggestion taken")),
                 qPrintable(f.error()));
        // The genres picker: the first match of "ja" taken by Enter, then Escape.
        QVERIFY2(journeys::tabTo(f, QStringLiteral("genresRow"), 3), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QQuickItem *search = f.waitForShown(QStringLiteral("pickerSearchField"));
        QVERIFY2(search, qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("pickerSearchField"), 6), qPrintable(f.error()));
        f.type(QStringLiteral("ja"));
        QVERIFY2(f.waitFor([&] { QQuickItem *c = f.shown(QStringLiteral("pickerAutocomplete")); return c && c->property("optionsShown").toBool(); },
                           QStringLiteral("the genres matching")),
                 qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitForShown(QStringLiteral("pickerChip_0")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("pages-create-genres-picker")), qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("pickerSearchField")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Jazz"), f.shown(QStringLiteral("genresRow"), form)), qPrintable(f.error()));
        // The instruments picker: picked, then Tab past the chip to "Save".
        QVERIFY2(journeys::tabTo(f, QStringLiteral("instrumentsRow"), 6), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitForShown(QStringLiteral("pickerSearchField")), qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("pickerSearchField"), 6), qPrintable(f.error()));
        f.type(QStringLiteral("pian"));
        QVERIFY2(f.waitFor([&] { QQuickItem *c = f.shown(QStringLiteral("pickerAutocomplete")); return c && c->property("optionsShown").toBool(); },
                           QStringLiteral("the instruments matching")),
                 qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitForShown(QStringLiteral("pickerChip_0")), qPrintable(f.error()));
        // After the pick the next Tab goes on to the chip, not to the sheet's close.
        f.key(Qt::Key_Tab);
        QVERIFY2(journeys::focusIsIn(f, QStringLiteral("pickerChip_0")), qPrintable(f.describeScreen()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("pickerSaveButton"), 3), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitForGone(QStringLiteral("pickerSearchField")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Piano"), f.shown(QStringLiteral("instrumentsRow"), form)), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("pages-create-by-keys")), qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("createPageSubmit"), 10), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitForGone(QStringLiteral("createPageScreen")), qPrintable(f.error()));
        const RecordedRequest sent = f.platform().lastRequest(QStringLiteral("/api/v1/dashboard/pages/create-page"));
        QCOMPARE(sent.field(QStringLiteral("name")), QStringLiteral("Tidal Keys"));
        QCOMPARE(sent.field(QStringLiteral("account_type")), QStringLiteral("band"));
        QCOMPARE(sent.field(QStringLiteral("city")), QStringLiteral("Lisbon, Portugal"));
        QCOMPARE(sent.field(QStringLiteral("genre")), QStringLiteral("Jazz"));
        QCOMPARE(sent.field(QStringLiteral("instruments")), QStringLiteral("Piano"));
        QVERIFY2(f.waitFor([&] { return rowOf(QStringLiteral("Tidal Keys")) != nullptr; }, QStringLiteral("the dashboard listing the page")),
                 qPrintable(f.error()));
    }

    // The dashboard's tour ran on the first visit; coming back (through
    // Home and the account menu again) shows it no more.
    void theTourShowsOnceOnly()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("pagesDashboard")), qPrintable(f.error()));
        QVERIFY2(openDashboard(), qPrintable(f.error()));
        // The loading rows gone (the tour's check follows the load) and a tab
        // switch answered: the tour would have shown by now.
        QVERIFY2(f.waitForGone(QStringLiteral("pageRowPlaceholder")), qPrintable(f.error()));
        const auto tab = [&](int i) { const QList<QQuickItem *> tabs = f.allShown(QStringLiteral("pagesTab")); return i < tabs.size() ? tabs.at(i) : nullptr; };
        QVERIFY2(f.click(tab(1)), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return rowOf(QStringLiteral("Golden Sound")) != nullptr; }, QStringLiteral("the invitation listed")),
                 qPrintable(f.error()));
        QVERIFY2(f.click(tab(0)), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return rowOf(QStringLiteral("Cedar Choir")) != nullptr; }, QStringLiteral("the pages listed again")),
                 qPrintable(f.error()));
        QVERIFY2(!f.shown(QStringLiteral("pagesTour")), "the dashboard's tour shown a second time");
    }

    void bandMembersShowTheirSplits()
    {
        QQuickItem *row = rowOf(QStringLiteral("Cedar Choir"));
        QVERIFY2(row, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("pageMembersTap"), row), qPrintable(f.error()));
        QQuickItem *sheet = f.waitForShown(QStringLiteral("membersTitle"));
        QVERIFY2(sheet, qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("The Harbor Lights")), qPrintable(f.error()));
        // An admin may remove every row, her own too.
        QVERIFY2(f.waitFor([&] { return f.allShown(QStringLiteral("memberRow")).size() == 3; }, QStringLiteral("three member rows")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.allShown(QStringLiteral("removeMemberButton")).size() == 3; },
                           QStringLiteral("remove on every row")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("pages-members")), qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("membersTitle")), qPrintable(f.error()));
    }

    void switchingToTheBandAndBack()
    {
        QQuickItem *row = rowOf(QStringLiteral("Cedar Choir"));
        QVERIFY2(row, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("pageActionsTap"), row), qPrintable(f.error()));
        QQuickItem *action = f.waitForShown(QStringLiteral("pageAction_switch"));
        QVERIFY2(action, qPrintable(f.error()));
        QVERIFY2(journeys::settledSheetAround(f, action), qPrintable(f.error()));
        QVERIFY2(f.click(action), qPrintable(f.error()));
        QQuickItem *confirm = f.waitForShown(QStringLiteral("promptActionButton"));
        QVERIFY2(confirm, qPrintable(f.error()));
        QVERIFY2(journeys::settledSheetAround(f, confirm), qPrintable(f.error()));
        QVERIFY2(f.click(confirm), qPrintable(f.error()));
        // Both sheets close once the switch is done.
        QVERIFY2(f.waitForGone(QStringLiteral("promptActionButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("pageActionsTitle")), qPrintable(f.error()));

        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(headerNames(QStringLiteral("Cedar Choir")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("pages-acting-as-band")), qPrintable(f.error()));

        // Back to her own profile from the header's accounts.
        QVERIFY2(f.clickShown(QStringLiteral("profileNameRow")), qPrintable(f.error()));
        QQuickItem *rows = f.waitForShown(QStringLiteral("switchProfileRows"));
        QVERIFY2(rows, qPrintable(f.error()));
        QVERIFY2(journeys::settledSheetAround(f, rows), qPrintable(f.error()));
        QQuickItem *own = nullptr;
        QVERIFY2(f.waitFor([&] {
                     for (QQuickItem *r : f.allShown(QStringLiteral("switchProfileRow"), rows)) {
                         if (f.shownTexts(r).contains(QStringLiteral("Nova Lumen")))
                             own = f.shown(QStringLiteral("switchProfileRowSwitch"), r);
                     }
                     return own != nullptr;
                 }, QStringLiteral("the own profile's row")),
                 qPrintable(f.error()));
        QVERIFY2(f.click(own), qPrintable(f.error()));
        QVERIFY2(headerNames(QStringLiteral("Nova Lumen")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyPages)
#include "tst_journey_pages.moc"
