// AppState: when each setter tells its watchers, what a logout clears, the
// shell switch, and the view-side binding.

#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

namespace {

enum class Notice { AtOnce, OnlyOnChange, AfterFrame };

struct SetterCase {
    const char *name;
    Notice notice;
    void (AppState::*signal)();
    std::function<void(AppState &, int)> apply; // the value is chosen by the int
    std::function<QVariant(const AppState &)> read;
};

QJsonObject profile(int n) { return QJsonObject{{QStringLiteral("keyword"), QStringLiteral("user%1").arg(n)}}; }

const std::vector<SetterCase> &setterCases()
{
    static const std::vector<SetterCase> cases = {
        {"userProfile", Notice::AtOnce, &AppState::userProfileChanged,
         [](AppState &s, int v) { s.setUserProfile(profile(v)); },
         [](const AppState &s) { return s.userProfile().toVariant(); }},
        {"plimBalance", Notice::AtOnce, &AppState::plimBalanceChanged,
         [](AppState &s, int v) { s.setPLIMBalance(QJsonValue(v * 100000000.0)); },
         [](const AppState &s) { return s.plimBalance().toVariant(); }},
        {"existingUserPlaylists", Notice::AtOnce, &AppState::existingUserPlaylistsChanged,
         [](AppState &s, int v) { s.setExistingUserPlaylists({QStringLiteral("list %1").arg(v)}); },
         [](const AppState &s) { return QVariant(s.existingUserPlaylists()); }},
        {"showingMobileDropup", Notice::AtOnce, &AppState::showingMobileDropupChanged,
         [](AppState &s, int v) { s.setShowingMobileDropup(v % 2); },
         [](const AppState &s) { return QVariant(s.showingMobileDropup()); }},
        {"pageContainerWidth", Notice::OnlyOnChange, &AppState::pageContainerWidthChanged,
         [](AppState &s, int v) { s.setPageContainerWidth(1000.5 + v); },
         [](const AppState &s) { return QVariant(s.pageContainerWidth()); }},
        {"desktopBottomPlayerHeight", Notice::OnlyOnChange, &AppState::desktopBottomPlayerHeightChanged,
         [](AppState &s, int v) { s.setDesktopBottomPlayerHeight(80.0 + v); },
         [](const AppState &s) { return QVariant(s.desktopBottomPlayerHeight()); }},
        {"currentRouterLocation", Notice::OnlyOnChange, &AppState::currentRouterLocationChanged,
         [](AppState &s, int v) { s.setCurrentRouterLocation(QStringLiteral("/Screen%1").arg(v)); },
         [](const AppState &s) { return QVariant(s.currentRouterLocation()); }},
        {"windowSize", Notice::AfterFrame, &AppState::windowSizeChanged,
         [](AppState &s, int v) { s.setWindowSize(QSizeF(1000 + v, 700)); },
         [](const AppState &s) { return QVariant(s.windowSize()); }},
        {"deviceHasInternetConnection", Notice::AfterFrame, &AppState::deviceHasInternetConnectionChanged,
         [](AppState &s, int v) { s.setDeviceHasInternetConnection(v % 2 == 0); },
         [](const AppState &s) { return QVariant(s.deviceHasInternetConnection()); }},
        {"currentPatchVersion", Notice::AfterFrame, &AppState::currentPatchVersionChanged,
         [](AppState &s, int v) { s.setCurrentPatchVersion(v); },
         [](const AppState &s) { return s.currentPatchVersionValue(); }},
        {"myAcceptedCollaborations", Notice::AfterFrame, &AppState::myAcceptedCollaborationsChanged,
         [](AppState &s, int v) { s.setMyAcceptedCollaborationsFromSongMetadata(QJsonArray{v}); },
         [](const AppState &s) { return s.myAcceptedCollaborations().toVariantList(); }},
    };
    return cases;
}

// A stand-in for the router's shell: records the branch switches it is asked for.
} // namespace

class TestAppState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { FrameScheduler::flush(); }

    void startsWithDocumentedValues()
    {
        // First test: nothing has touched the instance yet.
        const AppState &s = AppState::instance();
        QVERIFY(s.deviceHasInternetConnection());
        QVERIFY(!s.splashScreenLoadCompleted());
        QVERIFY(s.showMobileBottomNavigationBar());
        QCOMPARE(s.defaultListingsCount(), 12);
        QVERIFY(s.userProfile().isNull());
        QVERIFY(s.plimBalance().isNull());
        QVERIFY(s.userProfilePhotoUrl().isNull());
        QVERIFY(s.existingUserPlaylists().isEmpty());
        QVERIFY(s.discoverSubNounsList().isEmpty());
        QVERIFY(s.myAcceptedCollaborations().isEmpty());
        QVERIFY(s.myPendingCollaborations().isEmpty());
        QVERIFY(!s.currentPatchVersion().has_value());
        QCOMPARE(s.currentRouterLocation(), QString(""));
        QCOMPARE(s.deviceOrientation(), AppState::DeviceOrientation::Unset);
        for (NavigationShellPages page : kAllNavigationShellPages)
            QCOMPARE(s.shellPageIndex(page), int(page));
        QCOMPARE(s.shellPageIndex(NavigationShellPages::fanmail), 5);
        QCOMPARE(s.shellPageIndexMap().value(QStringLiteral("wallet")).toInt(), 3);
        QCOMPARE(navigationShellPagesText(NavigationShellPages::library), QStringLiteral("NavigationShellPages.library"));
    }

    void settersNotifyByTheirRule_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(setterCases().size()); ++i)
            QTest::newRow(setterCases()[i].name) << i;
    }

    void settersNotifyByTheirRule()
    {
        QFETCH(int, row);
        const SetterCase &c = setterCases()[row];
        AppState &s = AppState::instance();
        QSignalSpy field(&s, c.signal);
        QSignalSpy any(&s, &AppState::notified);

        c.apply(s, 1);
        const QVariant first = c.read(s);
        switch (c.notice) {
        case Notice::AtOnce:
            QCOMPARE(field.count(), 1);
            c.apply(s, 1); // the same value still notifies
            QCOMPARE(field.count(), 2);
            QCOMPARE(c.read(s), first);
            break;
        case Notice::OnlyOnChange:
            QCOMPARE(field.count(), 1);
            c.apply(s, 1);
            QCOMPARE(field.count(), 1);
            c.apply(s, 2);
            QCOMPARE(field.count(), 2);
            QVERIFY(c.read(s) != first);
            break;
        case Notice::AfterFrame:
            // Stored at once, told after the frame; two calls in a frame, two notices.
            QCOMPARE(field.count(), 0);
            c.apply(s, 2);
            QVERIFY(c.read(s) != first);
            QCOMPARE(field.count(), 0);
            FrameScheduler::flush();
            QCOMPARE(field.count(), 2);
            break;
        }
        QCOMPARE(any.count(), field.count());
    }

    void nanAlwaysCountsAsChange()
    {
        AppState &s = AppState::instance();
        QSignalSpy spy(&s, &AppState::pageContainerHeightChanged);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        s.setPageContainerHeight(nan);
        s.setPageContainerHeight(nan);
        QCOMPARE(spy.count(), 2);
        s.setPageContainerHeight(500);
        s.setPageContainerHeight(500);
        QCOMPARE(spy.count(), 3);
    }

    void globalFiltersStoreSilentlyWhenAsked()
    {
        AppState &s = AppState::instance();
        QSignalSpy spy(&s, &AppState::notified);
        s.setGlobalDiscoverFiltersModel(QStringLiteral("silent"), false);
        QCOMPARE(s.globalDiscoverFiltersModel().toString(), QStringLiteral("silent"));
        QCOMPARE(spy.count(), 0);
        s.setGlobalDiscoverFiltersModel(QStringLiteral("loud"));
        QCOMPARE(spy.count(), 1);
    }

    void collaborationSettersTakeOnlyLists()
    {
        AppState &s = AppState::instance();
        QVERIFY(s.setMyPendingCollaborationsFromSongMetadata(QJsonArray{QStringLiteral("a")}));
        FrameScheduler::flush();
        QSignalSpy spy(&s, &AppState::myPendingCollaborationsChanged);
        QVERIFY(!s.setMyPendingCollaborationsFromSongMetadata(QJsonObject{{QStringLiteral("x"), 1}}));
        QVERIFY(!s.setMyPendingCollaborationsFromSongMetadata(QJsonValue(QJsonValue::Null)));
        QVERIFY(!s.setMyAcceptedCollaborationsFromSongMetadata(QJsonValue(QStringLiteral("[]"))));
        FrameScheduler::flush();
        QCOMPARE(spy.count(), 0);
        QCOMPARE(s.myPendingCollaborations(), (QJsonArray{QStringLiteral("a")}));
    }

    void noValueSettersOnlyNotify()
    {
        AppState &s = AppState::instance();
        QSignalSpy spy(&s, &AppState::notified);
        s.setUserIsLoggingOut(true);
        QCOMPARE(spy.count(), 0);
        FrameScheduler::flush();
        QCOMPARE(spy.count(), 1);
        s.setRecaptchaSiteKey(QStringLiteral("site-key"));
        s.setRecaptchaEnabled(true);
        QCOMPARE(spy.count(), 3);
    }

    void directWritesTellNobody()
    {
        AppState &s = AppState::instance();
        QSignalSpy spy(&s, &AppState::notified);
        s.setDeviceOrientationWithoutNotice(AppState::DeviceOrientation::Landscape);
        s.setDeviceType(AppState::DeviceType::Desktop);
        s.setSongPlayabilityCheckInProgress(true);
        FrameScheduler::flush();
        QCOMPARE(spy.count(), 0);
        QCOMPARE(s.deviceOrientation(), AppState::DeviceOrientation::Landscape);
        QVERIFY(s.songPlayabilityCheckInProgress());
        s.setDeviceOrientationWithoutNotice(AppState::DeviceOrientation::Unset);
        s.setSongPlayabilityCheckInProgress(false);
    }

    void resetClearsEverythingOfTheUser()
    {
        AppState &s = AppState::instance();
        s.setUserProfile(profile(7));
        s.setUserProfilePhotoUrl(QStringLiteral("https://cdn.example/p.png"));
        s.setUserProfileAccounts(QJsonArray{profile(7), profile(8)});
        s.setUserWallet(QJsonObject{{QStringLiteral("hedera_account_id"), QStringLiteral("0.0.1")}});
        s.setPreloadedUserWalletNFTDetails(QJsonArray{1});
        s.setUserSettings(QJsonObject{{QStringLiteral("x"), false}});
        s.setUserKYCData(QJsonObject{{QStringLiteral("kyc_approved"), true}});
        s.setExistingUserPlaylists({QStringLiteral("Mine")});
        s.setUserDesktopAppPageTourViewsModel(QJsonObject{{QStringLiteral("hasStartedAppTour"), true}});
        s.setUserHasUsedDesktopApp();
        s.setPLIMBalance(QJsonValue(QStringLiteral("500000000")));
        s.setUnpaidPLIMAmount(QJsonValue(3));
        s.setSongPlayabilityCheckInProgress(true);
        s.setMyAcceptedCollaborationsFromSongMetadata(QJsonArray{1});
        s.setMyPendingCollaborationsFromSongMetadata(QJsonArray{2});
        // Shared, not the user's: kept.
        s.setPlimPrice(QJsonValue(0.25));
        s.setNFTConstants(QJsonObject{{QStringLiteral("fee"), 1}});
        s.setWindowSize(QSizeF(1280, 720));
        FrameScheduler::flush();

        QSignalSpy profileSpy(&s, &AppState::userProfileChanged);
        QSignalSpy collabSpy(&s, &AppState::myPendingCollaborationsChanged);
        s.resetUserDerivedState();
        QCOMPARE(profileSpy.count(), 1);

        QVERIFY(s.userProfile().isNull());
        QVERIFY(s.userProfilePhotoUrl().isNull());
        QVERIFY(s.userProfileAccounts().isNull());
        QVERIFY(s.userWallet().isNull());
        QVERIFY(s.preloadedUserWalletNFTDetails().isNull());
        QVERIFY(s.userSettings().isNull());
        QVERIFY(s.userKYCData().isNull());
        QVERIFY(s.existingUserPlaylists().isEmpty());
        QVERIFY(s.userDesktopAppPageTourViewsModel().isNull());
        QVERIFY(!s.userHasUsedDesktopApp());
        QVERIFY(s.plimBalance().isNull());
        QVERIFY(s.unpaidTokens().isNull());
        QVERIFY(!s.songPlayabilityCheckInProgress());
        QVERIFY(s.myAcceptedCollaborations().isEmpty());
        QVERIFY(s.myPendingCollaborations().isEmpty());
        FrameScheduler::flush();
        QCOMPARE(collabSpy.count(), 1);

        QCOMPARE(s.plimPrice().toDouble(), 0.25);
        QCOMPARE(s.nftConstants().toObject().value(QStringLiteral("fee")).toInt(), 1);
        QCOMPARE(s.windowSize(), QSizeF(1280, 720));
    }

    void navigateToShelledPage()
    {
        AppState &s = AppState::instance();
        s.navigateToShelledPage(3); // no router yet: nothing happens, nothing breaks
        {
            AppRouter router;
            AppRouter::setCurrent(&router);
            s.navigateToShelledPage(3); // no shell built yet: nothing either
            QCOMPARE(router.location(), QStringLiteral("/SplashScreen"));
            router.goNamed(QStringLiteral("HomeScreen"));
            router.pushNamed(QStringLiteral("MoreListingsScreen"));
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
        FrameScheduler::flush();
    }

    void viewsBindAndFollowDeferredNotices()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/")); // as the app's engine: the module's own qmldir too
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Ondrix.Common
            QtObject {
                property real width: AppState.windowSize.width
                property bool online: AppState.deviceHasInternetConnection
                property string keyword: AppState.userProfile ? AppState.userProfile.keyword : ""
                property int walletBranch: AppState.shellPageIndex.wallet
            })", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        AppState &s = AppState::instance();

        s.setWindowSize(QSizeF(1500, 900));
        QVERIFY(object->property("width").toDouble() != 1500);
        FrameScheduler::flush();
        QCOMPARE(object->property("width").toDouble(), 1500.0);

        s.setUserProfile(profile(42));
        QCOMPARE(object->property("keyword").toString(), QStringLiteral("user42"));
        QCOMPARE(object->property("walletBranch").toInt(), 3);
        s.setUserProfile(QJsonValue::Null);
        QCOMPARE(object->property("keyword").toString(), QString());
    }
};

ONDRIX_TEST_MAIN(TestAppState)
#include "tst_app_state.moc"
