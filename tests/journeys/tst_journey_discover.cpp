// Finding music: a search for "tide" from the header bar opens discover with
// that search's results, and its tabs each show their own kind of result; the
// artists map zooms under the wheel and a marker opens its region's artists;
// from home, the map section's "Filter" lands on discover with its filters
// sheet open, a section's "View More" lists the whole section, as cards or
// rows, home opened anew from there keeps its cached sections in their order,
// and a pull on home asks for its sections again; discover's artists
// tab shows its kinds of artist as chips in the order the platform counts them.
#include "support/test_registry.h"

#include "common/notifiers/discover_state.h"
#include "components/discover/map/region_map_view.h"

#include "ff/nav/app_router.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"

#include <QPointer>
#include <QQuickItem>
#include <QtTest>

using journeys::JourneyFixture;

namespace {

// The titles of the results shown, cards and rows alike.
QStringList resultTitles(JourneyFixture &f)
{
    QQuickItem *content = f.shown(QStringLiteral("discoverContent"));
    QStringList titles;
    for (const char *name : {"cardTitle", "tileTitle"}) {
        for (QQuickItem *t : f.allShown(QLatin1String(name), content))
            titles << t->property("text").toString();
    }
    return titles;
}

QString location()
{
    return AppRouter::current() ? AppRouter::current()->location() : QString();
}

bool allContain(const QStringList &titles, const QString &word)
{
    return !titles.isEmpty()
        && std::all_of(titles.begin(), titles.end(), [&](const QString &t) { return t.contains(word, Qt::CaseInsensitive); });
}

} // namespace

class TestJourneyDiscover : public QObject {
    Q_OBJECT

    JourneyFixture f;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void searchShowsEachTabsKind_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("expected"); // results the tab must show
        QTest::addColumn<QStringList>("foreign");  // results of other kinds it must not
        // demo/data: the song "Slow Tide" and the drop "Tide Demos".
        QTest::newRow("songs") << "Songs" << QStringList{"Slow Tide"} << QStringList{"Tide Demos"};
        QTest::newRow("collectible drops") << "Collectible Drops" << QStringList{"Tide Demos"} << QStringList{"Slow Tide"};
        QTest::newRow("songs again") << "Songs" << QStringList{"Slow Tide"} << QStringList{"Tide Demos"};
    }

    void searchShowsEachTabsKind()
    {
        QFETCH(QString, tab);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, foreign);
        if (!f.shown(QStringLiteral("discoverContent"))) {
            QQuickItem *field = f.waitForShown(QStringLiteral("headerSearchField"));
            QVERIFY2(field, qPrintable(f.error()));
            QVERIFY2(f.click(field), qPrintable(f.error()));
            // A slow typist: the first letter's search opens discover before
            // the rest is typed, and the field keeps every key.
            f.type(QStringLiteral("t"));
            QVERIFY2(f.waitFor([&] { return f.shown(QStringLiteral("discoverContent")); },
                               QStringLiteral("the search opening discover")),
                     qPrintable(f.error()));
            f.type(QStringLiteral("ide"));
            QVERIFY2(f.waitFor([&] {
                QQuickItem *typed = f.shown(QStringLiteral("headerSearchField"));
                return typed && typed->property("text").toString() == QLatin1String("tide");
            }, QStringLiteral("the field holding \"tide\"")),
                     qPrintable(f.error()));
        }
        QQuickItem *strip = f.waitForShown(QStringLiteral("discoverTabStrip"));
        QVERIFY2(strip, qPrintable(f.error()));
        QVERIFY2(f.clickText(tab, strip), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     const QStringList titles = resultTitles(f);
                     return allContain(titles, QStringLiteral("tide"))
                         && std::all_of(expected.begin(), expected.end(), [&](const QString &e) { return titles.contains(e); })
                         && std::none_of(foreign.begin(), foreign.end(), [&](const QString &e) { return titles.contains(e); });
                 }, QStringLiteral("the %1 tab showing %2 for \"tide\" (shown: %3)")
                        .arg(tab, expected.join(", "), resultTitles(f).join(", "))),
                 qPrintable(f.error()));
        // A single hit opens its quick-view sheet a frame after it lands: the
        // user reads the hit there and closes the sheet before going on (it
        // would take the next click).
        if (resultTitles(f).size() == 1) {
            const DiscoverState &s = DiscoverState::instance();
            QVERIFY2(f.waitFor([&] { return s.singleEntityViewAlreadyShown(); },
                               QStringLiteral("the %1 tab's single hit opening its quick view").arg(tab)),
                     qPrintable(f.error()));
            if (s.isSingleEntityViewShowing()) {
                // The sheet opens a frame after the flag: Escape closes it once it is there.
                QQuickItem *panel = f.waitForShown(QStringLiteral("sheetPanel"));
                QVERIFY2(panel, qPrintable(f.error()));
                QVERIFY2(journeys::settledSheetAround(f, panel), qPrintable(f.error()));
                QVERIFY2(f.shoot(QStringLiteral("discover-tide-quick-view")), qPrintable(f.error()));
                f.key(Qt::Key_Escape);
                QVERIFY2(f.waitFor([&] { return !s.isSingleEntityViewShowing() && !f.shown(QStringLiteral("sheetPanel")); },
                                   QStringLiteral("the quick view closing")),
                         qPrintable(f.error()));
            }
        }
        QVERIFY2(f.shoot(QStringLiteral("discover-tide-") + QString(QTest::currentDataTag()).replace(' ', '-')),
                 qPrintable(f.error()));
    }

    void artistsMapZoomsAndOpensAMarker()
    {
        QVERIFY2(f.clickShown(QStringLiteral("discoverMapButton")), qPrintable(f.error()));
        QQuickItem *mapItem = f.waitForShown(QStringLiteral("vectorMap"));
        QVERIFY2(mapItem, qPrintable(f.error()));
        auto *map = qobject_cast<RegionMapView *>(f.waitForShown(QStringLiteral("regionMapView"), mapItem));
        QVERIFY2(map, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return map->isReady() && !map->markers().isEmpty() && !map->visibleClusters().isEmpty(); },
                           QStringLiteral("the map showing its markers")),
                 qPrintable(f.error()));
        // The countries and the US states, from the files the program reads beside itself.
        QVERIFY2(f.waitFor([&] { return map->regionCount() > 200; },
                           QStringLiteral("the map showing its regions (%1)").arg(map->regionCount())),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("map")), qPrintable(f.error()));

        // Berlin and Oslo, on screen: the wheel over the map moves them apart.
        const auto apart = [&] {
            const QPointF a = map->screenPoint(52.62, 13.33);
            const QPointF b = map->screenPoint(59.86, 10.89);
            return QLineF(a, b).length();
        };
        const double before = apart();
        QVERIFY2(f.wheel(map, 3), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return !map->isAnimating() && apart() > before * 1.2; },
                           QStringLiteral("the wheel zooming in")),
                 qPrintable(f.error()));

        // A marker on its own: clicked where it is drawn, it lists its region's artists.
        MapMarker lone;
        QVERIFY2(f.waitFor([&] {
                     for (const MapMarkerCluster &c : map->visibleClusters()) {
                         if (c.members.size() != 1)
                             continue;
                         const MapMarker m = map->markers().value(c.members.first());
                         const QPointF at = map->screenPoint(m.latitude, m.longitude);
                         if (QRectF(0, 0, map->width(), map->height()).adjusted(20, 20, -20, -20).contains(at)) {
                             lone = m;
                             return true;
                         }
                     }
                     return false;
                 }, QStringLiteral("a lone marker on the map")),
                 qPrintable(f.error()));
        const QPointF at = map->mapToScene(map->screenPoint(lone.latitude, lone.longitude));
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, at.toPoint());
        const QString region = lone.name;
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *location = f.shown(QStringLiteral("vectorMapLocation"));
                     QQuickItem *listings = f.shown(QStringLiteral("vectorMapListings"));
                     return location && location->property("text").toString().contains(region)
                         && listings && (f.shown(QStringLiteral("cardTitle"), listings) || f.shown(QStringLiteral("tileTitle"), listings));
                 }, QStringLiteral("the marker of %1 listing its artists").arg(region)),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("map-marker")), qPrintable(f.error()));
    }

    // The home map section's "Filter" switches to discover, which opens its
    // filters sheet by itself.
    void homeMapFilterOpensDiscoversFilters()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("homeMapFilterButton")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *panel = f.shown(QStringLiteral("sheetPanel"));
                     return location().startsWith(QStringLiteral("/DiscoverScreen")) && panel
                         && f.shownWithText(QStringLiteral("Filter results"), panel);
                 }, QStringLiteral("discover showing its filters sheet")),
                 qPrintable(f.error()));
        QVERIFY2(journeys::settledSheetAround(f, f.shown(QStringLiteral("sheetPanel"))), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("home-map-filters")), qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("sheetPanel")), qPrintable(f.error()));
    }

    // "View More" of a home section opens the whole section under its title,
    // as cards, then as rows, and Back returns home.
    void homeSectionViewMoreListsTheSection()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(journeys::homeShowsSections(f), qPrintable(f.error()));
        // demo/data/home_sections.json: the first section.
        const QString title = QStringLiteral("Back to your songs");
        QQuickItem *viewMore = nullptr;
        QVERIFY2(f.waitFor([&] {
                     for (QQuickItem *t : f.allShown(QStringLiteral("homeSectionTitle"))) {
                         if (t->property("text").toString() == title)
                             viewMore = f.shown(QStringLiteral("homeSectionViewMore"), t->parentItem());
                     }
                     return viewMore != nullptr;
                 }, QStringLiteral("the section \"%1\" with its View More").arg(title)),
                 qPrintable(f.error()));
        QVERIFY2(f.click(viewMore), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *grid = f.shown(QStringLiteral("moreListingsGridView"));
                     return location().endsWith(QStringLiteral("/MoreListingsScreen")) && grid
                         && f.shown(QStringLiteral("cardTitle"), grid) && f.shownWithText(title);
                 }, QStringLiteral("the section's cards under its title")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("more-listings-grid")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("moreListingsGridListToggle")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *list = f.shown(QStringLiteral("moreListingsListView"));
                     return list && f.shown(QStringLiteral("tileTitle"), list);
                 }, QStringLiteral("the section's rows")),
                 qPrintable(f.error()));
        // The choice holds for every listing page: the user turns the cards back on.
        QVERIFY2(f.clickShown(QStringLiteral("moreListingsGridListToggle")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("moreListingsGridView")), qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitFor([&] { return location().startsWith(QStringLiteral("/HomeScreen")) && !location().endsWith(QStringLiteral("/MoreListingsScreen")); },
                           QStringLiteral("back on home")),
                 qPrintable(f.error()));
    }

    // Home's entry tapped on a page over home (a section's "View More")
    // opens home anew, its sections' listings now cached: every section
    // stands in the platform's order, each once.
    void homeOpenedAnewKeepsTheSectionsOrder()
    {
        QStringList expected;
        for (const QJsonValue &section : f.data().array(QStringLiteral("home_sections")))
            expected << section.toObject().value(QStringLiteral("title")).toString();
        QVERIFY(expected.size() >= 3);
        // The titles in the order the column stacks them, shown or scrolled below.
        const auto sectionsInOrder = [&] {
            QStringList titles;
            QQuickItem *first = f.shown(QStringLiteral("homeSectionTitle"));
            QQuickItem *column = first ? first->parentItem()->parentItem()->parentItem() : nullptr;
            if (!column)
                return titles;
            for (QQuickItem *row : column->childItems()) {
                if (QQuickItem *title = testsupport::findItem(row, QStringLiteral("homeSectionTitle")))
                    titles << title->property("text").toString();
            }
            return titles;
        };
        if (!location().startsWith(QStringLiteral("/HomeScreen")) || location().endsWith(QStringLiteral("/MoreListingsScreen")))
            QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return sectionsInOrder() == expected; }, QStringLiteral("every home section in order")),
                 qPrintable(f.error()));
        // Each section's listings are kept for the next visit once they are in.
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *first = f.shown(QStringLiteral("homeSectionTitle"));
                     QQuickItem *column = first ? first->parentItem()->parentItem()->parentItem() : nullptr;
                     const QList<QQuickItem *> rows = column ? column->childItems() : QList<QQuickItem *>();
                     return std::none_of(rows.begin(), rows.end(), [](QQuickItem *row) {
                         QQuickItem *placeholders = testsupport::findItem(row, QStringLiteral("homeSectionPlaceholders"));
                         return placeholders && placeholders->isVisible();
                     });
                 }, QStringLiteral("every section's cards in")),
                 qPrintable(f.error()));
        const QPointer<QQuickItem> before = f.shown(QStringLiteral("homeContent"));
        QVERIFY2(f.clickShown(QStringLiteral("homeSectionViewMore")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return location().endsWith(QStringLiteral("/MoreListingsScreen"))
                                        && f.shown(QStringLiteral("moreListingsGridView")); },
                           QStringLiteral("a section's whole list")),
                 qPrintable(f.error()));
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *now = f.shown(QStringLiteral("homeContent"));
                     return !location().endsWith(QStringLiteral("/MoreListingsScreen")) && now && now != before;
                 }, QStringLiteral("home made anew")),
                 qPrintable(f.error()));
        QVERIFY2(journeys::homeShowsSections(f), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return sectionsInOrder().size() == expected.size(); },
                           QStringLiteral("every home section again")),
                 qPrintable(f.error()));
        QCOMPARE(sectionsInOrder(), expected);
    }

    // A home row's right arrow: it shows before the row has moved; a click
    // scrolls the row on (then the left arrow shows) or, on a row with
    // nothing further, takes the arrow away.
    void homeRowArrowScrollsTheRow()
    {
        if (!location().startsWith(QStringLiteral("/HomeScreen")) || location().endsWith(QStringLiteral("/MoreListingsScreen")))
            QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(journeys::homeShowsSections(f), qPrintable(f.error()));
        QQuickItem *section = nullptr;
        QQuickItem *row = nullptr;
        QQuickItem *right = nullptr;
        QVERIFY2(f.waitFor([&] {
                     for (QQuickItem *t : f.allShown(QStringLiteral("homeSectionTitle"))) {
                         QQuickItem *s = t->parentItem() ? t->parentItem()->parentItem() : nullptr;
                         QQuickItem *r = s ? f.shown(QStringLiteral("homeSectionRow"), s) : nullptr;
                         QQuickItem *a = s ? f.shown(QStringLiteral("homeSectionRightArrow"), s) : nullptr;
                         if (r && a && !r->property("moving").toBool()) {
                             section = s;
                             row = r;
                             right = a;
                             return true;
                         }
                     }
                     return false;
                 }, QStringLiteral("a home row with its right arrow")),
                 qPrintable(f.error()));
        const qreal startX = row->property("contentX").toReal();
        const qreal end = row->property("originX").toReal() + row->property("contentWidth").toReal()
                          + row->property("rightMargin").toReal() - row->width();
        const bool room = end > startX + 0.5;
        QVERIFY2(f.click(right), qPrintable(f.error()));
        if (room) {
            QVERIFY2(f.waitFor([&] {
                         return row->property("contentX").toReal() > startX + 0.5
                             && f.shown(QStringLiteral("homeSectionLeftArrow"), section);
                     }, QStringLiteral("the row scrolled on, with its left arrow")),
                     qPrintable(f.error()));
        } else {
            QVERIFY2(f.waitFor([&] { return !right->isVisible(); },
                               QStringLiteral("the arrow of a row with nothing further gone")),
                     qPrintable(f.error()));
        }
    }

    // Pulled down at its top, home asks for its sections again and shows them.
    void homePullRefreshesTheSections()
    {
        const QString sectionsPath = QStringLiteral("/api/v1/home/home-sections");
        if (!location().startsWith(QStringLiteral("/HomeScreen")) || location().endsWith(QStringLiteral("/MoreListingsScreen")))
            QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(journeys::homeShowsSections(f), qPrintable(f.error()));
        QQuickItem *scroller = f.waitForShown(QStringLiteral("homeScroller"));
        QVERIFY2(scroller, qPrintable(f.error()));
        QVERIFY2(f.wheel(scroller, 10), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     return !scroller->property("moving").toBool()
                         && scroller->property("contentY").toReal() <= scroller->property("originY").toReal() + 0.5;
                 },
                           QStringLiteral("home at its top")),
                 qPrintable(f.error()));
        const int asked = f.platform().requestCount(sectionsPath);
        const QPoint top = scroller->mapToScene(QPointF(scroller->width() / 2, 30)).toPoint();
        QVERIFY2(f.drag(top, top + QPoint(0, int(scroller->height() * 0.6))), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.platform().requestCount(sectionsPath) > asked; },
                           QStringLiteral("the pulled home asking for its sections again")),
                 qPrintable(f.error()));
        // The pull settles once the answer is in.
        QQuickItem *pull = f.shown(QStringLiteral("homePullToRefresh"));
        QVERIFY2(pull, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     const QObject *state = qvariant_cast<QObject *>(pull->property("refreshState"));
                     return state && !state->property("active").toBool();
                 },
                           QStringLiteral("the pull done")),
                 qPrintable(f.error()));
        QVERIFY2(journeys::homeShowsSections(f), qPrintable(f.error()));
    }

    // The artists tab's chips, one per kind of artist the reply counts, in
    // the reply's order (demo/data/discover.json: four bands, two venues, one
    // label), not the alphabet's.
    void artistsChipsFollowTheReplysOrder()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Discover"), QStringLiteral("/DiscoverScreen")), qPrintable(f.error()));
        QQuickItem *strip = f.waitForShown(QStringLiteral("discoverTabStrip"));
        QVERIFY2(strip, qPrintable(f.error()));
        // The search of earlier steps goes first.
        if (f.shown(QStringLiteral("discoverClearSearch"))) {
            QVERIFY2(f.clickShown(QStringLiteral("discoverClearSearch")), qPrintable(f.error()));
            QVERIFY2(f.waitForGone(QStringLiteral("discoverClearSearch")), qPrintable(f.error()));
        }
        QVERIFY2(f.clickText(QStringLiteral("Artists"), strip), qPrintable(f.error()));
        const auto chips = [&] {
            QList<QQuickItem *> items;
            if (QQuickItem *flow = f.shown(QStringLiteral("discoverSubNouns"))) {
                for (QQuickItem *child : flow->childItems()) {
                    if (child->isVisible() && child->property("name").isValid())
                        items.append(child);
                }
            }
            // As the eye reads them: by row, then from the left.
            std::sort(items.begin(), items.end(), [](QQuickItem *a, QQuickItem *b) {
                return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
            });
            QStringList names;
            for (QQuickItem *item : items)
                names << item->property("name").toString();
            return names;
        };
        const QStringList expected{QStringLiteral("bands"), QStringLiteral("venues"), QStringLiteral("labels")};
        QVERIFY2(f.waitFor([&] { return chips() == expected; },
                           QStringLiteral("the chips %1 (shown: %2)").arg(expected.join(", "), chips().join(", "))),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("discover-artist-chips")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyDiscover)
#include "tst_journey_discover.moc"
