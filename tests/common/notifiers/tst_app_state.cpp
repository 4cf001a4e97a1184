// The state singletons (application, session, wallet, window, filters): each
// property tells its own watchers, once per change and never for the same
// value; what a logout clears; the shell switch; and the view-side binding.

#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/filters_state.h"
#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"
#include "ff/window_metrics.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <limits>

namespace {

// Writes to the process-wide state singletons through their setters and checks both what they hold
// and which signals they emit. A table gives one row per property with its owner, signal, writer
// and reader, and a single data-driven test takes each row through the same steps; the other tests
// play out scenarios of their own. Some notices go out inside the setter, others wait until
// FrameScheduler::flush(), so the place of a flush between write and count is part of what is
// tested. The singletons outlive each test, so values carry over from one to the next and the
// order of the slots matters.
enum class Notice { AtOnce, AfterFrame };

// One property under test. The int given to apply picks the value, and 1 and 2 must give different
// ones: a boolean row goes by parity, so 1 and 3 are the same value there while 2 is the other.
struct SetterCase {
    const char *name;
    Notice notice;
    // Points at a singleton, so the row doesn't own it and nothing here deletes it.
    QObject *owner;
    const char *signal; // SIGNAL() form
    std::function<void(int)> apply; // the value is chosen by the int
    // Wraps the held value for comparison. The plimBalance and plimPrice rows return an invalid
    // QVariant when nothing is held, which the test takes as a failed write.
    std::function<QVariant()> read;
};

// Both ids come from n, so collaboration(1) has song_meta_data_id 1 and view_id "v1", and a
// different n gives a different entry.
QJsonObject collaboration(int n)
{
    return QJsonObject{{QStringLiteral("song_meta_data_id"), n}, {QStringLiteral("view_id"), QStringLiteral("v%1").arg(n)}};
}

// Carries the keyword alone: profile(7) reads back as "user7", which is how the tests tell one
// profile from another.
QJsonObject profile(int n) { return QJsonObject{{QStringLiteral("keyword"), QStringLiteral("user%1").arg(n)}}; }

// Builds the table on the first call and returns the same one afterwards, so a row index and a
// reference to a row stay good between the data function and the test. The singletons are bound to
// static references, which the lambdas use without capturing; the stored functions therefore still
// work once this function has returned.
const std::vector<SetterCase> &setterCases()
{
    static AppState &app = AppState::instance();
    static UserSession &session = UserSession::instance();
    static WalletState &wallet = WalletState::instance();
    static WindowMetrics &window = WindowMetrics::instance();
    static FiltersState &filters = FiltersState::instance();
    static const std::vector<SetterCase> cases = {
        {"userProfile", Notice::AtOnce, &session, SIGNAL(userProfileChanged()),
         [&](int v) { session.setUserProfile(profile(v)); }, [&] { return QVariant(session.profile().keyword); }},
        {"existingUserPlaylists", Notice::AtOnce, &session, SIGNAL(existingUserPlaylistsChanged()),
         [&](int v) { session.setExistingUserPlaylists({QStringLiteral("list %1").arg(v)}); },
         [&] { return QVariant(session.existingUserPlaylists()); }},
        {"myAcceptedCollaborations", Notice::AfterFrame, &session, SIGNAL(myAcceptedCollaborationsChanged()),
         [&](int v) { session.setMyAcceptedCollaborationsFromSongMetadata(QJsonArray{collaboration(v)}); },
         [&] {
             // The list is reduced to its keys, so that two reads can be compared as plain string
             // lists inside a QVariant.
             QStringList keys;
             for (const SongCollaboration &c : session.myAcceptedCollaborations())
                 keys << c.key();
             return QVariant(keys);
         }},
        {"plimBalance", Notice::AtOnce, &wallet, SIGNAL(plimBalanceChanged()),
         [&](int v) { wallet.setPLIMBalance(QJsonValue(v * 100000000.0)); }, [&] { return wallet.plimBalance() ? QVariant(*wallet.plimBalance()->units64()) : QVariant(); }},
        {"plimPrice", Notice::AtOnce, &wallet, SIGNAL(plimPriceChanged()),
         [&](int v) { wallet.setPlimPrice(QJsonValue(v / 100.0)); }, [&] { return wallet.plimPrice() ? QVariant(wallet.plimPrice()->toPlainText()) : QVariant(); }},
        {"pageContainerWidth", Notice::AtOnce, &window, SIGNAL(pageContainerWidthChanged()),
         [&](int v) { window.setPageContainerWidth(1000.5 + v); }, [&] { return QVariant(window.pageContainerWidth()); }},
        {"desktopBottomPlayerHeight", Notice::AtOnce, &window, SIGNAL(desktopBottomPlayerHeightChanged()),
         [&](int v) { window.setDesktopBottomPlayerHeight(80.0 + v); }, [&] { return QVariant(window.desktopBottomPlayerHeight()); }},
        {"showMobileBottomNavigationBar", Notice::AtOnce, &window, SIGNAL(showMobileBottomNavigationBarChanged()),
         [&](int v) { window.setShowMobileBottomNavigationBar(v % 2 == 0); }, [&] { return QVariant(window.showMobileBottomNavigationBar()); }},
        {"windowSize", Notice::AfterFrame, &window, SIGNAL(windowSizeChanged()),
         [&](int v) { window.setWindowSize(QSizeF(1000 + v, 700)); }, [&] { return QVariant(window.windowSize()); }},
        {"deviceOrientation", Notice::AfterFrame, &window, SIGNAL(deviceOrientationChanged()),
         [&](int v) { window.setDeviceOrientation(v % 2 ? WindowMetrics::DeviceOrientation::Landscape : WindowMetrics::DeviceOrientation::Portrait); },
         [&] { return QVariant::fromValue(window.deviceOrientation()); }},
        {"discoverSubNounsList", Notice::AtOnce, &filters, SIGNAL(discoverSubNounsListChanged()),
         [&](int v) { filters.setDiscoverSubNounsList(QJsonArray{v}); }, [&] { return filters.discoverSubNounsList().toVariantList(); }},
        {"defaultListingsCount", Notice::AtOnce, &filters, SIGNAL(defaultListingsCountChanged()),
         [&](int v) { filters.setDefaultListingsCount(20 + v); }, [&] { return QVariant(filters.defaultListingsCount()); }},
        {"showingMobileDropup", Notice::AtOnce, &app, SIGNAL(showingMobileDropupChanged()),
         [&](int v) { app.setShowingMobileDropup(v % 2); }, [&] { return QVariant(app.showingMobileDropup()); }},
        {"currentRouterLocation", Notice::AtOnce, &app, SIGNAL(currentRouterLocationChanged()),
         [&](int v) { app.setCurrentRouterLocation(QStringLiteral("/Screen%1").arg(v)); }, [&] { return QVariant(app.currentRouterLocation()); }},
        {"deviceHasInternetConnection", Notice::AfterFrame, &app, SIGNAL(deviceHasInternetConnectionChanged()),
         [&](int v) { app.setDeviceHasInternetConnection(v % 2 == 0); }, [&] { return QVariant(app.deviceHasInternetConnection()); }},
        {"currentPatchVersion", Notice::AfterFrame, &app, SIGNAL(currentPatchVersionChanged()),
         [&](int v) { app.setCurrentPatchVersion(v); }, [&] { return QVariant(app.currentPatchVersion().value_or(-1)); }},
    };
    return cases;
}

} // namespace

class TestAppState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. It delivers notices still
    // queued by the previous one, which would otherwise reach the new spies and be counted as
    // theirs.
    void init() { FrameScheduler::flush(); }

    // Has to stay the first test slot, since Qt Test runs slots in the order they are declared and
    // later tests leave their values behind. The table run, for one, leaves defaultListingsCount
    // at 20 + 2 = 22, where 12 is expected here.
    void startsWithDocumentedValues()
    {
        // First test: nothing has touched the instances yet.
        const AppState &s = AppState::instance();
        QVERIFY(s.deviceHasInternetConnection());
        QVERIFY(!s.splashScreenLoadCompleted());
        QVERIFY(!s.currentPatchVersion().has_value());
        QCOMPARE(s.currentRouterLocation(), QString(""));
        QVERIFY(WindowMetrics::instance().showMobileBottomNavigationBar());
        QCOMPARE(WindowMetrics::instance().deviceOrientation(), WindowMetrics::DeviceOrientation::Unset);
        QCOMPARE(WindowMetrics::instance().windowSize(), QSizeF(0, 0));
        QCOMPARE(FiltersState::instance().defaultListingsCount(), 12);
        QVERIFY(!FiltersState::instance().globalDiscoverFiltersModel().has_value());
        QVERIFY(FiltersState::instance().discoverSubNounsList().isEmpty());
        QVERIFY(!UserSession::instance().profile().isValid());
        QVERIFY(UserSession::instance().userProfilePhotoUrl().isNull());
        QVERIFY(UserSession::instance().existingUserPlaylists().isEmpty());
        QVERIFY(UserSession::instance().myPendingCollaborations().isEmpty());
        QVERIFY(!WalletState::instance().plimBalance());
        for (NavigationShellPages page : kAllNavigationShellPages)
            QCOMPARE(s.shellPageIndex(page), int(page));
        // The loop above compares an index with the enumerator's own value, so both sides could
        // move together if the enum were reordered. These literals pin two positions to fixed
        // numbers.
        QCOMPARE(s.shellPageIndex(NavigationShellPages::fanmail), 5);
        QCOMPARE(s.shellPageIndex(NavigationShellPages::wallet), 3);
        QCOMPARE(navigationShellPagesText(NavigationShellPages::library), QStringLiteral("NavigationShellPages.library"));
    }

    void eachPropertyTellsOnlyItsChanges_data()
    {
        QTest::addColumn<int>("row");
        // The row index travels as test data instead of the case itself, because a struct of
        // std::function members would first have to be made known to the meta-type system.
        for (int i = 0; i < int(setterCases().size()); ++i)
            QTest::newRow(setterCases()[i].name) << i;
    }

    // Takes a property from value 1, written twice, to value 2. The first write only sets a known
    // start, the repeat must stay silent, and the change must give one notice of the kind the row
    // names.
    void eachPropertyTellsOnlyItsChanges()
    {
        QFETCH(int, row);
        const SetterCase &c = setterCases()[row];
        QSignalSpy field(c.owner, c.signal);
        QVERIFY(field.isValid());
        // Every other signal of the owner: a change tells no one else.
        std::vector<std::unique_ptr<QSignalSpy>> others;
        // Starting at methodOffset() leaves out inherited signals such as QObject's destroyed(),
        // so just those declared by the owner's own class are watched.
        const QMetaObject *meta = c.owner->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            // SIGNAL() puts the digit 2 before the signature, so "plimPriceChanged()" must become
            // "2plimPriceChanged()" to match. Without the prefix the property's own signal would
            // land among the others and fail the test.
            if (m.methodType() == QMetaMethod::Signal && QByteArray("2") + m.methodSignature() != c.signal)
                others.push_back(std::make_unique<QSignalSpy>(c.owner, m));
        }

        // Whether this write gives a notice depends on what earlier tests left, so the property's
        // own spy is cleared after it. The other spies are not cleared: a stray signal from this
        // step still counts against the row.
        c.apply(1);
        FrameScheduler::flush();
        field.clear();
        c.apply(1); // the value it already holds: no notice
        // Needed for the deferred rows, where an unwanted notice for the repeated value would show
        // up only now.
        FrameScheduler::flush();
        QCOMPARE(field.count(), 0);

        c.apply(2);
        // An invalid QVariant would mean that the setter refused the value or the reader found
        // none; the counts below would then say little.
        QVERIFY(c.read() != QVariant());
        const QVariant second = c.read();
        if (c.notice == Notice::AfterFrame) {
            // Stored at once, told after the frame, once however often it changed.
            QCOMPARE(field.count(), 0);
            // With the write above this makes 2, 3, 2 within one frame. The last value still
            // differs from the 1 that was told before, so one notice is due, not three and not
            // none.
            c.apply(3);
            c.apply(2);
            QCOMPARE(c.read(), second);
            FrameScheduler::flush();
        }
        // An AtOnce row gets here without a flush since apply(2), so the notice must have come
        // from inside the setter; an AfterFrame row gets its one from the flush just above.
        QCOMPARE(field.count(), 1);
        for (const auto &other : others)
            QVERIFY2(other->isEmpty(), other->signal().constData());
    }

    // NaN is unequal to itself, so a plain comparison sees a change even when NaN replaces NaN:
    // two writes, two notices. The first 500 makes the third, and the second 500 equals the held
    // value and adds none.
    void nanAlwaysCountsAsChange()
    {
        WindowMetrics &w = WindowMetrics::instance();
        QSignalSpy spy(&w, &WindowMetrics::pageContainerHeightChanged);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        w.setPageContainerHeight(nan);
        w.setPageContainerHeight(nan);
        QCOMPARE(spy.count(), 2);
        w.setPageContainerHeight(500);
        w.setPageContainerHeight(500);
        QCOMPARE(spy.count(), 3);
    }

    // Passing false as the second argument stores the filters without a signal; leaving it out
    // signals when the value differs.
    void filterSetsAreTypedAndStoreSilentlyWhenAsked()
    {
        FiltersState &f = FiltersState::instance();
        QSignalSpy global(&f, &FiltersState::globalDiscoverFiltersModelChanged);
        QSignalSpy map(&f, &FiltersState::mapPageFiltersModelChanged);
        DiscoverFiltersModel quiet;
        quiet.genreFilter = QStringLiteral("Jazz");
        f.setGlobalDiscoverFiltersModel(quiet, false);
        QCOMPARE(f.globalDiscoverFiltersModel(), std::optional<DiscoverFiltersModel>(quiet));
        QCOMPARE(global.count(), 0);
        // Differs from the held set in the genre alone, so the notice expected below depends on
        // the comparison taking that field into account.
        DiscoverFiltersModel loud = quiet;
        loud.genreFilter = QStringLiteral("Folk");
        f.setGlobalDiscoverFiltersModel(loud);
        f.setGlobalDiscoverFiltersModel(loud);
        // Three writes, one notice: the Jazz set was stored silently, the first Folk set differs
        // from it, and the second Folk set equals what is held.
        QCOMPARE(global.count(), 1);
        // The map's set is its own.
        QVERIFY(!f.mapPageFiltersModel().has_value());
        f.setMapPageFiltersModel(quiet);
        QCOMPARE(map.count(), 1);
        QCOMPARE(f.mapPageFiltersModel()->genreFilter, std::optional<QString>(QStringLiteral("Jazz")));
        QCOMPARE(f.globalDiscoverFiltersModel()->genreFilter, std::optional<QString>(QStringLiteral("Folk")));
    }

    // The setters report by their return value whether the JSON was a list. An object, a null and
    // a string are refused, and a refusal must neither alter the held list nor queue a notice.
    void collaborationSettersTakeOnlyLists()
    {
        UserSession &s = UserSession::instance();
        QVERIFY(s.setMyPendingCollaborationsFromSongMetadata(QJsonArray{collaboration(1)}));
        // Delivers the notice of the accepted list before the spy exists, so that the count of
        // zero below speaks for the refused writes alone.
        FrameScheduler::flush();
        QSignalSpy spy(&s, &UserSession::myPendingCollaborationsChanged);
        QVERIFY(!s.setMyPendingCollaborationsFromSongMetadata(QJsonObject{{QStringLiteral("x"), 1}}));
        QVERIFY(!s.setMyPendingCollaborationsFromSongMetadata(QJsonValue(QJsonValue::Null)));
        // Text that looks like a list is still a string; it is not parsed. The spy watches the
        // pending list, so the return value is the check for this setter.
        QVERIFY(!s.setMyAcceptedCollaborationsFromSongMetadata(QJsonValue(QStringLiteral("[]"))));
        FrameScheduler::flush();
        QCOMPARE(spy.count(), 0);
        // The list accepted at the start is still held after the refusals.
        QCOMPARE(s.myPendingCollaborations(), SongCollaboration::listFromJson(QJsonArray{collaboration(1)}));
    }

    // Covers setters that store without any signal. The table run leaves the orientation at
    // Portrait, so writing Landscape is a real change, and the flush would bring out a deferred
    // notice as well as an immediate one.
    void directWritesTellNobody()
    {
        WindowMetrics &w = WindowMetrics::instance();
        QSignalSpy orientation(&w, &WindowMetrics::deviceOrientationChanged);
        w.setDeviceOrientationWithoutNotice(WindowMetrics::DeviceOrientation::Landscape);
        w.setDeviceType(WindowMetrics::DeviceType::Desktop);
        AppState::instance().setSongPlayabilityCheckInProgress(true);
        FrameScheduler::flush();
        QCOMPARE(orientation.count(), 0);
        QCOMPARE(w.deviceOrientation(), WindowMetrics::DeviceOrientation::Landscape);
        QCOMPARE(w.deviceType(), WindowMetrics::DeviceType::Desktop);
        QVERIFY(AppState::instance().songPlayabilityCheckInProgress());
        // Puts the orientation and the check flag back, because the singletons keep their values
        // for the tests that follow. The orientation goes back through the silent setter too, so
        // nothing is queued.
        w.setDeviceOrientationWithoutNotice(WindowMetrics::DeviceOrientation::Unset);
        AppState::instance().setSongPlayabilityCheckInProgress(false);
    }

    // Fills the session and the wallet, resets both, and checks each value as well as the notices.
    // The spies are made after the filling, so they count what the resets cause.
    void resetClearsEverythingOfTheUser()
    {
        UserSession &s = UserSession::instance();
        WalletState &w = WalletState::instance();
        s.setUserProfile(profile(7));
        s.setUserProfilePhotoUrl(QStringLiteral("https://cdn.example/p.png"));
        s.setUserProfileAccounts(QJsonArray{profile(7), profile(8)});
        s.setUserSettings(QJsonObject{{QStringLiteral("x"), false}});
        s.setUserKYCData(QJsonObject{{QStringLiteral("kyc_approved"), true}});
        s.setExistingUserPlaylists({QStringLiteral("Mine")});
        AppTourViewsTrackerModel tours;
        tours.hasStartedAppTour = true;
        s.setUserDesktopAppPageTourViewsModel(tours);
        s.setUserHasUsedDesktopApp();
        s.setMyAcceptedCollaborationsFromSongMetadata(QJsonArray{collaboration(1)});
        s.setMyPendingCollaborationsFromSongMetadata(QJsonArray{collaboration(2)});
        w.setUserWallet(QJsonObject{{QStringLiteral("hedera_account_id"), QStringLiteral("0.0.1")}});
        w.setPreloadedUserWalletNFTDetails(QJsonObject{{QStringLiteral("nfts"), QJsonArray{QJsonObject{}}}});
        w.setPLIMBalance(QJsonValue(QStringLiteral("500000000")));
        w.setUnpaidPLIMAmount(QJsonValue(3));
        // The platform's, not the user's: kept.
        w.setPlimPrice(QJsonValue(0.25));
        w.setPlimPerMinuteRate(QJsonValue(0.5));
        // Drains the deferred collaboration notices raised by the filling; left queued, they could
        // hide whether the reset asked for one itself.
        FrameScheduler::flush();

        QSignalSpy profileSpy(&s, &UserSession::userProfileChanged);
        QSignalSpy collabSpy(&s, &UserSession::myPendingCollaborationsChanged);
        QSignalSpy priceSpy(&w, &WalletState::plimPriceChanged);
        s.reset();
        w.reset();
        // Checked before any flush: the profile notice comes from inside reset(), while the one
        // for the collaborations is counted only after the flush further down.
        QCOMPARE(profileSpy.count(), 1);

        QVERIFY(!s.profile().isValid());
        QVERIFY(s.userProfilePhotoUrl().isNull());
        QVERIFY(s.accounts().isEmpty());
        QVERIFY(!s.settings().loaded);
        QVERIFY(!s.kycData().loaded);
        QVERIFY(s.existingUserPlaylists().isEmpty());
        QVERIFY(!s.userDesktopAppPageTourViewsModel());
        QVERIFY(!s.userHasUsedDesktopApp());
        QVERIFY(s.myAcceptedCollaborations().isEmpty());
        QVERIFY(s.myPendingCollaborations().isEmpty());
        QVERIFY(!w.hasWallet());
        QVERIFY(!w.preloadedCollectibles());
        QVERIFY(!w.plimBalance());
        QVERIFY(!w.unpaidTokens());
        FrameScheduler::flush();
        QCOMPARE(collabSpy.count(), 1);

        // The price 0.25 is held as 2500000000 units, a scale of ten decimal places, and the rate
        // 0.5 as 50000000 units, a scale of eight. Integer units make the comparison exact.
        QCOMPARE(w.plimPrice(), Money(2500000000, Money::kRateDecimals));
        QCOMPARE(w.plimPerMinuteRate(), Money::plim(50000000));
        QCOMPARE(priceSpy.count(), 0);
        // A second reset changes nothing and tells no one.
        s.reset();
        FrameScheduler::flush();
        // Still one each, from the first reset: clearing what is already clear is no change.
        QCOMPARE(profileSpy.count(), 1);
        QCOMPARE(collabSpy.count(), 1);
    }

    // Follows shell navigation through the life of a router: none set, set but without a shell,
    // with a shell, and gone again. The calls without a usable shell must simply do nothing.
    void navigateToShelledPage()
    {
        AppState &s = AppState::instance();
        s.navigateToShelledPage(3); // no router yet: nothing happens, nothing breaks
        {
            // Lives in an inner scope so that it is destroyed before the checks at the end, which
            // expect the current router to be null by then.
            AppRouter router;
            AppRouter::setCurrent(&router);
            s.navigateToShelledPage(3); // no shell built yet: nothing either
            QCOMPARE(router.location(), QStringLiteral("/SplashScreen"));
            // Entering HomeScreen brings up the shell, and the push puts a second page on the home
            // branch. That gives the branch a history to keep while another one is shown.
            router.goNamed(QStringLiteral("HomeScreen"));
            router.pushNamed(QStringLiteral("MoreListingsScreen"));
            // The wallet's index is 3, the same number that had no effect before the shell
            // existed.
            s.navigateToShelledPage(s.shellPageIndex(NavigationShellPages::wallet));
            QCOMPARE(router.location(), QStringLiteral("/WalletScreen"));
            s.navigateToShelledPage(0); // another branch: where it was left
            QCOMPARE(router.location(), QStringLiteral("/HomeScreen/MoreListingsScreen"));
            s.navigateToShelledPage(0); // the branch shown: back to its first page
            QCOMPARE(router.location(), QStringLiteral("/HomeScreen"));
        }
        // The router went away: nothing dangles.
        QVERIFY(!AppRouter::current());
        s.navigateToShelledPage(1);
        // Runs anything the calls left queued while no router is set, so that trouble from it
        // would surface in this test and not in the next.
        FrameScheduler::flush();
    }

    // Checks that the names QML sees lead to the same instances C++ writes to, and that bindings
    // re-evaluate when the notice arrives and not when the value is stored.
    void viewsBindAndFollowDeferredNotices()
    {
        // Declared before the component and the object, so it is destroyed after them.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/")); // as the app's engine: the module's own qmldir too
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Ondrix.Kit
            import Ondrix.Common
            QtObject {
                property real width: WindowMetrics.windowSize.width
                property bool online: AppState.deviceHasInternetConnection
                property string keyword: UserSession.profileKeyword
            })", QUrl());
        // create() returns null when the QML has errors, and the check below then prints them. The
        // caller owns the object, hence the unique_ptr.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));

        WindowMetrics::instance().setWindowSize(QSizeF(1500, 900));
        // The setter has already stored 1500, but the binding has not been told and still shows
        // the earlier width.
        QVERIFY(object->property("width").toDouble() != 1500);
        FrameScheduler::flush();
        QCOMPARE(object->property("width").toDouble(), 1500.0);

        // The profile notice is immediate, so the bound keyword follows without a flush.
        UserSession::instance().setUserProfile(profile(42));
        QCOMPARE(object->property("keyword").toString(), QStringLiteral("user42"));
        // A JSON null takes the profile away, and the binding must drop "user42" with it.
        UserSession::instance().setUserProfile(QJsonValue::Null);
        QCOMPARE(object->property("keyword").toString(), QString());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file and
// has no header for moc to handle separately.
ONDRIX_TEST_MAIN(TestAppState)
#include "tst_app_state.moc"
