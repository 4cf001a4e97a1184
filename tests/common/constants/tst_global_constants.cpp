// Shared constants: the window-dependent sizes follow AppState on every read,
// and the tables hand out fresh copies.

#include "support/test_registry.h"
#include "common/constants/constants.h"
#include "common/constants/global_constants.h"
#include "common/notifiers/app_state.h"
#include "ff/window_metrics.h"
#include "ff/frame_scheduler.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

// Sets a window size and orientation, lets the frame finish, and compares what the constants then
// return with expected values. The size tests depend on that order, because AppState passes a
// change on only after the frame. The remaining tests need no layout: they pin fixed values, the
// order and content of the tables, and that changing a returned table leaves the next read
// untouched.
class TestGlobalConstants : public QObject {
    Q_OBJECT

    static void layout(double width, double height, bool landscape)
    {
        // Orientation is given separately and not worked out from the size: the 1080 by 700 row is
        // wider than tall and still runs as portrait.
        WindowMetrics::instance().setWindowSize(QSizeF(width, height));
        WindowMetrics::instance().setDeviceOrientationWithoutNotice(landscape ? WindowMetrics::DeviceOrientation::Landscape
                                                      : WindowMetrics::DeviceOrientation::Portrait);
        // Without the flush the constants would still be read from the previous layout.
        FrameScheduler::flush();
    }

private Q_SLOTS:
    void sizesFollowTheWindow_data()
    {
        // The sizes are looked up by these column names in QTEST, so a name changed here has to
        // change there too, and the column type must match the type the constant returns.
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("large");
        QTest::addColumn<double>("padding");
        QTest::addColumn<double>("appBarBottom");
        QTest::addColumn<double>("appBarAllowance");
        QTest::addColumn<double>("cardWidth");
        QTest::addColumn<double>("cardImage");
        QTest::addColumn<double>("wrapper");
        QTest::addColumn<double>("fanFeedWrapper");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("titleFont");
        QTest::addColumn<double>("subtitleFont");
        QTest::addColumn<double>("titleMargin");
        QTest::addColumn<double>("titleIcon");
        // The large layout starts at exactly 1080, while 1079.9 two rows down is still small.
        QTest::newRow("exactly 1080") << 1080.0 << false << true << 20.0 << 10.0 << 86.0 << 160.0 << 140.0 << 220.0
                                      << 262.0 << 16.0 << 14.0 << 12.0 << 10.0 << 16.0;
        // Same sizes as the portrait row above: on a large screen landscape changes none of them.
        QTest::newRow("large landscape") << 1920.0 << true << true << 20.0 << 10.0 << 86.0 << 160.0 << 140.0 << 220.0
                                         << 262.0 << 16.0 << 14.0 << 12.0 << 10.0 << 16.0;
        QTest::newRow("1079.9") << 1079.9 << false << false << 16.0 << 5.0 << 66.0 << 110.0 << 100.0 << 154.0
                                << 196.0 << 14.0 << 12.5 << 10.0 << 8.0 << 14.0;
        // On a small screen landscape adds 20 to the two wrapper heights, 154 to 174 and 196 to
        // 216, and leaves the other sizes alone. In every row the fan feed wrapper is 42 higher
        // than the standard one, here 216 against 174.
        QTest::newRow("narrow landscape") << 800.0 << true << false << 16.0 << 5.0 << 66.0 << 110.0 << 100.0 << 174.0
                                          << 216.0 << 14.0 << 12.5 << 10.0 << 8.0 << 14.0;
    }

    void sizesFollowTheWindow()
    {
        QFETCH(double, width);
        QFETCH(bool, landscape);
        layout(width, 700, landscape);
        QTEST(GlobalConstants::isLargeScreen(), "large");
        QCOMPARE(GlobalConstants::isLandscapeMode(), landscape);
        QTEST(GlobalConstants::pageLeftRightPadding(), "padding");
        // The top padding is the same in all rows, so it has no column.
        QCOMPARE(GlobalConstants::appBarTopPadding(), 10.0);
        QTEST(GlobalConstants::appBarBottomPadding(), "appBarBottom");
        QTEST(GlobalConstants::appBarHeightWithAllowance(), "appBarAllowance");
        QTEST(GlobalConstants::standardListingCardWidth(), "cardWidth");
        QTEST(GlobalConstants::standardListingCardImageHeight(), "cardImage");
        QTEST(GlobalConstants::standardListingCardParentWrapperHeight(), "wrapper");
        QTEST(GlobalConstants::fanFeedListingCardParentWrapperHeight(), "fanFeedWrapper");
        QTEST(GlobalConstants::standardListingCardBorderRadius(), "radius");
        QTEST(GlobalConstants::listingCardTitleFontSize(), "titleFont");
        QTEST(GlobalConstants::listingCardSubtitleFontSize(), "subtitleFont");
        QTEST(GlobalConstants::listingCardTitleSubTitleMargin(), "titleMargin");
        QTEST(GlobalConstants::listingCardTitleIconDimensions(), "titleIcon");
    }

    void viewsSeeTheLayoutChange()
    {
        // Starts above the 1080 limit so that the resize to 900 crosses it. The spy is created
        // after this layout has been flushed and therefore counts only the resize.
        layout(1200, 800, false);
        QSignalSpy spy(&GlobalConstantsQml::instance(), &GlobalConstantsQml::layoutChanged);
        WindowMetrics::instance().setWindowSize(QSizeF(900, 800));
        QCOMPARE(spy.count(), 0); // AppState tells after the frame
        FrameScheduler::flush();
        QCOMPARE(spy.count(), 1);
        // Read by property name through the meta-object, the way QML reads it, so this covers the
        // exposed properties and not just the static functions.
        QCOMPARE(GlobalConstantsQml::instance().property("isLargeScreen").toBool(), false);
        QCOMPARE(GlobalConstantsQml::instance().property("pageLeftRightPadding").toDouble(), 16.0);
    }

    void tabletLooksAtTheShortestSideOfTheFirstWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<bool>("large");
        // Tablet and large are independent: 1000x700 has a shortest side over 600 but a width
        // under 1080, and 1200x580 is the reverse.
        QTest::newRow("1000x700") << QSize(1000, 700) << true << false;
        QTest::newRow("1200x580") << QSize(1200, 580) << false << true;
        // The tablet limit lies between these two rows: a shortest side of 601 counts as a tablet,
        // 600 does not.
        QTest::newRow("601 tall") << QSize(700, 601) << true << false;
        QTest::newRow("600 tall") << QSize(1300, 600) << false << true;
    }

    void tabletLooksAtTheShortestSideOfTheFirstWindow()
    {
        QFETCH(QSize, size);
        // Without a window AppState's size stands in; with one, the window decides.
        layout(size.width(), size.height(), false);
        QTEST(GlobalConstants::isTablet(), "tablet");
        QTEST(GlobalConstants::isLargeScreen(), "large");

        // 500x400 is neither tablet nor large, so a tablet result after this can only come from
        // the window created below.
        layout(500, 400, false);
        // The window is never shown; its existence is enough for isTablet() to use its size. It is
        // destroyed when the test function returns, so the next row starts without it.
        QWindow window;
        window.resize(size);
        QTEST(GlobalConstants::isTablet(), "tablet");
        // The large-screen check keeps following AppState's width of 500, even in the rows where
        // the window is 1200 or 1300 wide.
        QVERIFY(!GlobalConstants::isLargeScreen());
    }

    void fixedValues()
    {
        QCOMPARE(GlobalConstants::primaryFontFamily(), QStringLiteral("RocGrotesk"));
        // rgba() packs a colour as alpha, red, green, blue, so the leading FF in these values
        // means fully opaque.
        QCOMPARE(GlobalConstants::infoToastColor().rgba(), 0xFF515A5Au);
        QCOMPARE(GlobalConstants::successToastColor().rgba(), 0xFF17202Au);
        QCOMPARE(GlobalConstants::errorToastColor().rgba(), 0xFFB03A2Eu);
        QCOMPARE(GlobalConstants::greenToastColor().rgba(), 0xFF22C55Du);
        QCOMPARE(GlobalConstants::fixedListOfScreensToHideMobileBottomPlayer(),
                 QStringList{QStringLiteral("/MobileVisualizerScreen")});
        QCOMPARE(DiscoverConstants::defaultMarkerColor().rgba(), 0xFF0FE0B1u);
        QCOMPARE(DiscoverConstants::defaultPolygonBorderColor(), DiscoverConstants::defaultMarkerColor());
        // rgb() leaves the alpha out, so this compares only the hue of the fill with the marker;
        // the next line checks its transparency, 26 of 255 or about a tenth.
        QCOMPARE(DiscoverConstants::defaultPolygonFillColor().rgb(), DiscoverConstants::defaultMarkerColor().rgb());
        QCOMPARE(DiscoverConstants::defaultPolygonFillColor().alpha(), 26);
        // List comparison is sensitive to order. The extra parentheses stop the macro from
        // splitting its arguments at the commas inside the braces.
        QCOMPARE(AllowedFileTypes::songFileExtensions(),
                 (QStringList{QStringLiteral("flac"), QStringLiteral("wav"), QStringLiteral("aiff"), QStringLiteral("aif")}));
        QCOMPARE(ScreenPathNames::BuyTokenScreen(), QStringLiteral("BuyTokenScreen"));
        QCOMPARE(ScreenPathNames::KYCLevel2Screen(), QStringLiteral("KYCLevel2Screen"));
        QCOMPARE(TradePlimConstants::PlimTokenSymbol(), QStringLiteral("PLIM"));
        QCOMPARE(ProfileLibraryTabs::allTabs(),
                 QString("saved_playlists artists albums songs videos owned_collectibles bands fans labels venues").split(' '));
    }

    void extensionTables()
    {
        const QStringList images = FileExtensions::allImageExtensions();
        const QStringList videos = FileExtensions::allVideoExtensions();
        // The sizes count entries, not distinct extensions: flv is in the video table twice, and
        // removing the repeat would change the 38.
        QCOMPARE(images.size(), 123);
        QCOMPARE(videos.size(), 38);
        QCOMPARE(images.first(), QStringLiteral("ase"));
        QCOMPARE(images.last(), QStringLiteral("heif"));
        // Pins a place in the middle of the table, counted from zero, as well as the capitals,
        // because indexOf is case-sensitive.
        QCOMPARE(images.indexOf(QStringLiteral("PI1")), 42);
        QCOMPARE(videos.first(), QStringLiteral("webm"));
        QCOMPARE(videos.last(), QStringLiteral("mod"));
        QCOMPARE(videos.count(QStringLiteral("flv")), 2);
        // One extension can be in both tables, so finding it in one does not rule out the other.
        QVERIFY(images.contains(QStringLiteral("mng")) && videos.contains(QStringLiteral("mng")));
    }

    void discoverTables()
    {
        const QJsonArray filters = DiscoverConstants::dropDownFilters();
        // The filters are checked by index below, so inserting or moving an entry shifts the
        // expectations that follow it.
        QCOMPARE(filters.size(), 9);
        const QJsonObject year = filters.at(3).toObject();
        QCOMPARE(year.value(QStringLiteral("title")).toString(), QStringLiteral("Hottest This Year"));
        QCOMPARE(year.value(QStringLiteral("time")).toString(), QStringLiteral("year"));
        QCOMPARE(year.value(QStringLiteral("subTitle")).toString(), QStringLiteral("Hottest"));
        int withSubTitle = 0;
        // contains() adds 1 for each filter with the key. Together with the check above, a total
        // of 1 means that only the filter at index 3 has a subTitle.
        for (const QJsonValue &f : filters)
            withSubTitle += f.toObject().contains(QStringLiteral("subTitle"));
        QCOMPARE(withSubTitle, 1);
        const QJsonObject newest = filters.at(5).toObject();
        QVERIFY(newest.value(QStringLiteral("time")).isNull()); // present and null, not absent
        QCOMPARE(newest.value(QStringLiteral("ranking")).toString(), QStringLiteral("newest"));
        const QJsonObject collectibles = filters.at(6).toObject();
        // A missing key would give an undefined value, for which isNull() is false, so this also
        // proves that ranking is present.
        QVERIFY(collectibles.value(QStringLiteral("ranking")).isNull());
        QCOMPARE(collectibles.value(QStringLiteral("includeNFTSongs")), QJsonValue(true));
        QCOMPARE(filters.at(7).toObject().value(QStringLiteral("includePromotedSongs")), QJsonValue(true));
        QCOMPARE(filters.at(8).toObject().value(QStringLiteral("includeFreeSongs")), QJsonValue(true));
        // Compared as a QJsonValue because toBool() would turn a missing key into false as well,
        // and here false has to be written out.
        QCOMPARE(filters.at(8).toObject().value(QStringLiteral("includeNFTSongs")), QJsonValue(false));

        const QJsonArray tabs = DiscoverConstants::allTabs();
        QStringList paths;
        for (const QJsonValue &t : tabs)
            paths << t.toObject().value(QStringLiteral("pathValue")).toString();
        // Joins the tabs' paths into one list, so a single comparison covers their number, order
        // and spelling.
        QCOMPARE(paths, QString("artists songs albums drops videos playlists_tab favorites_feed_tab").split(' '));
        QCOMPARE(tabs.at(3).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Collectible Drops"));
        // The videos tab at index 4 is a standard tab, while the playlists tab right after it is
        // not.
        QCOMPARE(tabs.at(4).toObject().value(QStringLiteral("isStandardDiscoverTab")), QJsonValue(true));
        QCOMPARE(tabs.at(5).toObject().value(QStringLiteral("isStandardDiscoverTab")), QJsonValue(false));
    }

    void readsAreFreshCopies()
    {
        QStringList images = FileExtensions::allImageExtensions();
        // Clearing detaches this list from any data it shares, so the next read must still have
        // all 123 entries.
        images.clear();
        QCOMPARE(FileExtensions::allImageExtensions().size(), 123);
        QJsonArray filters = DiscoverConstants::dropDownFilters();
        QJsonObject first = filters.at(0).toObject();
        first.insert(QStringLiteral("title"), QStringLiteral("changed"));
        // at() returned the object by value, so the changed title reaches the local array only
        // through replace().
        filters.replace(0, first);
        QCOMPARE(DiscoverConstants::dropDownFilters().at(0).toObject().value(QStringLiteral("title")).toString(),
                 QStringLiteral("Hottest Today"));
    }
};

ONDRIX_TEST_MAIN(TestGlobalConstants)
#include "tst_global_constants.moc"
