#include "ff/nav/route_table.h"

#include <QHash>

namespace {

using T = ParamType;
using U = ParamUse;

RouteParam p(const char *name, ParamType type, ParamUse use)
{
    return RouteParam{QString::fromLatin1(name), type, use};
}

// Every JSON parameter may be absent; the page then gets nothing.
RouteParam json(const char *name) { return p(name, T::JSON, U::Optional); }

FFRoute fullWindow(FFRoute r)
{
    r.fullWindow = true;
    return r;
}

FFRoute route(const char *name, const char *pageName, QList<RouteParam> params = {})
{
    FFRoute r;
    r.name = QString::fromLatin1(name);
    r.path = QLatin1Char('/') + r.name;
    r.pageName = QString::fromLatin1(pageName);
    r.params = std::move(params);
    return r;
}

ShellBranch branch(NavigationShellPages page, FFRoute root)
{
    root.branchIndex = int(page);
    for (FFRoute &child : root.routes)
        child.branchIndex = int(page);
    return ShellBranch{page, root.name, std::move(root)};
}

QList<ShellBranch> makeShellBranches()
{
    FFRoute home = route("HomeScreen", "HomeScreenWidget");
    FFRoute moreListings = route("MoreListingsScreen", "MoreListingsScreenWidget",
                                 {json("sectionJSON"), p("sectionTitle", T::String, U::Optional)});
    moreListings.path = QStringLiteral("MoreListingsScreen");
    home.routes.push_back(std::move(moreListings));

    return {
        branch(NavigationShellPages::home, std::move(home)),
        branch(NavigationShellPages::discover, route("DiscoverScreen", "DiscoverScreenWidget")),
        branch(NavigationShellPages::library, route("BottomNavLibraryScreen", "BottomNavLibraryScreenWidget")),
        branch(NavigationShellPages::wallet, route("WalletScreen", "WalletScreenWidget")),
        branch(NavigationShellPages::settings,
               route("SettingsScreen", "SettingsScreenWidget",
                     {p("showBuySellDropup", T::Bool, U::FalseWhenAbsent),
                      p("profileJSON", T::JSON, U::NotPassed)})),
        branch(NavigationShellPages::fanmail, route("FanmailChatHistoryScreen", "FanmailChatHistoryScreenWidget")),
    };
}

QList<FFRoute> makeTopLevelRoutes()
{
    FFRoute initialize = route("_initialize", "SplashScreenWidget");
    initialize.path = QStringLiteral("/");

    // The registration screens pass a handle to the answers kept in memory,
    // never the answers (the password among them) in the location.
    const RouteParam registrationDraft = p("registrationDraft", T::String, U::Optional);
    const RouteParam profileJSON = json("profileJSON");
    const RouteParam songJSON = json("songJSON");
    const RouteParam selectedPlatform = p("selectedPlatform", T::String, U::Required);

    return {
        initialize,
        route("SplashScreen", "SplashScreenWidget"),
        route("WelcomeScreen", "WelcomeScreenWidget"),
        route("SignInScreen", "SignInScreenWidget"),
        route("TwoFactorAuthenticationCodeScreen", "TwoFactorAuthenticationCodeScreenWidget"),
        route("ForgotPasswordScreen", "ForgotPasswordScreenWidget"),
        route("SignUpScreen", "SignUpScreenWidget"),
        route("AccountTypeSelectionScreen", "AccountTypeSelectionScreenWidget", {registrationDraft}),
        route("SpecializationSelectionScreen", "SpecializationSelectionScreenWidget", {registrationDraft}),
        route("GenreSelectionScreen", "GenreSelectionScreenWidget", {registrationDraft}),
        route("InstrumentSelectionScreen", "InstrumentSelectionScreenWidget", {registrationDraft}),
        route("EmailVerificationScreen", "EmailVerificationScreenWidget", {p("userEmail", T::String, U::Required)}),
        route("VectorMapScreen", "VectorMapScreenWidget",
              {json("preselectedMarkerJSON"), json("preselectedRegionLatLngJSON"),
               p("preselectedLocationName", T::String, U::Optional)}),
        route("ProfileScreen", "ProfileScreenWidget", {p("profileKeyword", T::String, U::Optional), profileJSON}),
        route("ProfileLibraryScreen", "ProfileLibraryScreenWidget", {profileJSON}),
        route("ReviewsScreen", "ReviewsScreenWidget",
              {p("entityType", T::String, U::Required), p("entityId", T::Int, U::Required), json("entityJson"),
               json("entityParentJSON")}),
        route("ProfilePlaylistsScreen", "ProfilePlaylistsScreenWidget", {profileJSON}),
        route("PlaylistViewScreen", "PlaylistViewScreenWidget",
              {p("playlistId", T::Int, U::Optional), json("playlistJSON"),
               p("appLinking_playlistKeyword", T::String, U::Optional),
               p("appLinking_playlistCreatorKeyword", T::String, U::Optional)}),
        route("GalleryScreen", "GalleryScreenWidget", {profileJSON, p("profileKeyword", T::String, U::Optional)}),
        route("PlayQueueScreen", "PlayQueueScreenWidget", {json("showAppBar")}),
        fullWindow(route("VideoPlayerScreen", "VideoPlayerScreenWidget",
                         {p("videoId", T::Int, U::Optional), p("isOwnVideo", T::Bool, U::Required),
                          p("isYouTubeVideo", T::Bool, U::Required), p("videoEmbedId", T::String, U::Optional),
                          p("videoUrl", T::String, U::Optional)})),
        route("ActivityScreen", "ActivityScreenWidget", {profileJSON}),
        route("OwnedDropsCollectiblesScreen", "OwnedDropsCollectiblesScreenWidget",
              {profileJSON, p("isDropsView", T::Bool, U::FalseWhenAbsent), p("pageTitle", T::String, U::Required)}),
        route("KYCLevelSelectionScreen", "KYCLevelSelectionScreenWidget"),
        route("KYCLevel2Screen", "KYCLevel2ScreenWidget"),
        route("KYCLevel3Screen", "KYCLevel3ScreenWidget"),
        route("PagesScreen", "PagesScreenWidget"),
        route("CreatePageScreen", "CreatePageScreenWidget"),
        route("PrivacySettingsScreen", "PrivacySettingsScreenWidget"),
        route("NotificationSettingsScreen", "NotificationSettingsScreenWidget"),
        route("SecuritySettingsScreen", "SecuritySettingsScreenWidget"),
        route("TwoFactorAuthenticationSetupScreen", "TwoFactorAuthenticationSetupScreenWidget"),
        route("ChangePasswordScreen", "ChangePasswordScreenWidget"),
        route("DeactivateAccountScreen", "DeactivateAccountScreenWidget"),
        route("LegalLinksScreen", "LegalLinksScreenWidget"),
        route("FanmailChatScreen", "FanmailChatScreenWidget",
              {json("counterpartyProfileJSON"), json("ownProfileJSON")}),
        route("BuyTokenScreen", "BuyTokenScreenWidget",
              {selectedPlatform, json("buyPlatformsJSON"), p("defaultPLIMToBuy", T::Double, U::Optional)}),
        route("SellTokenScreen", "SellTokenScreenWidget", {selectedPlatform, json("sellPlatformsJSON")}),
        route("SwapTokensScreen", "SwapTokensScreenWidget",
              {selectedPlatform, p("swapPlatformsJSON", T::JSON, U::NotPassed)}),
        route("MintNFTScreen", "MintNFTScreenWidget"),
        route("AddNFTTierScreen", "AddNFTTierScreenWidget",
              {p("hiveStorageCollectionName", T::String, U::Required),
               p("hiveStorageBoxName", T::String, U::Required), p("tierIndex", T::Int, U::Required)}),
        route("ViewDropScreen", "ViewDropScreenWidget",
              {p("dropSlug", T::String, U::Required), p("dropCreatorProfileKeyword", T::String, U::Required)}),
        route("ViewNFTScreen", "ViewNFTScreenWidget", {p("nftTokenId", T::String, U::Required)}),
        route("ViewMintedNFTScreen", "ViewMintedNFTScreenWidget", {p("tokenIdWithSerial", T::String, U::Required)}),
        fullWindow(route("NFTVisualVideoPlayerScreen", "NFTVisualVideoPlayerScreenWidget",
                         {p("videoUrl", T::String, U::Optional)})),
        route("ScanNFTTicketScreen", "ScanNFTTicketScreenWidget",
              {p("signature", T::String, U::Required), p("tokenId", T::String, U::Required)}),
        route("ViewNFTTicketsScreen", "ViewNFTTicketsScreenWidget", {p("tokenId", T::String, U::Required)}),
        fullWindow(route("MobileVisualizerScreen", "MobileVisualizerScreenWidget")),
        route("WebViewScreen", "WebViewScreenWidget",
              {p("title", T::String, U::Required), p("url", T::String, U::Required)}),
        route("SongTransactionsHistoryScreen", "SongTransactionsHistoryScreenWidget", {songJSON}),
        route("SongPromotionScreen", "SongPromotionScreenWidget", {songJSON}),
        route("SongCustomSplitsScreen", "SongCustomSplitsScreenWidget", {songJSON}),
        route("SongMetadataScreen", "SongMetadataScreenWidget", {songJSON}),
    };
}

struct Index {
    QList<const FFRoute *> all;
    QHash<QString, const FFRoute *> byName;
    QHash<QString, const FFRoute *> byPath;
};

const Index &index()
{
    static const Index idx = [] {
        Index i;
        auto add = [&i](const FFRoute &r) {
            i.all.append(&r);
            i.byName.insert(r.name, &r);
            i.byPath.insert(RouteTable::fullPath(r), &r);
        };
        for (const ShellBranch &b : RouteTable::shellBranches()) {
            add(b.root);
            for (const FFRoute &child : b.root.routes)
                add(child);
        }
        for (const FFRoute &r : RouteTable::topLevelRoutes())
            add(r);
        return i;
    }();
    return idx;
}

} // namespace

const QList<ShellBranch> &RouteTable::shellBranches()
{
    static const QList<ShellBranch> branches = makeShellBranches();
    return branches;
}

const QList<FFRoute> &RouteTable::topLevelRoutes()
{
    static const QList<FFRoute> routes = makeTopLevelRoutes();
    return routes;
}

const QList<const FFRoute *> &RouteTable::allRoutes() { return index().all; }

const FFRoute *RouteTable::find(const QString &routeName) { return index().byName.value(routeName); }

const FFRoute *RouteTable::findByPath(const QString &path) { return index().byPath.value(path); }

QString RouteTable::fullPath(const FFRoute &route)
{
    if (route.path.startsWith(QLatin1Char('/')))
        return route.path;
    // A child of a branch root: the root's path, a slash, the child's path.
    if (route.branchIndex >= 0)
        return branchRoot(route.branchIndex).path + QLatin1Char('/') + route.path;
    return QLatin1Char('/') + route.path;
}

const QStringList &RouteTable::onboardingPaths()
{
    static const QStringList paths{
        QStringLiteral("/SplashScreen"),
        QStringLiteral("/WelcomeScreen"),
        QStringLiteral("/SignInScreen"),
        QStringLiteral("/SignUpScreen"),
        QStringLiteral("/ForgotPasswordScreen"),
        QStringLiteral("/EmailVerificationScreen"),
        QStringLiteral("/AccountTypeSelectionScreen"),
        QStringLiteral("/SpecializationSelectionScreen"),
        QStringLiteral("/GenreSelectionScreen"),
        QStringLiteral("/InstrumentSelectionScreen"),
    };
    return paths;
}

const FFRoute &RouteTable::branchRoot(int branchIndex)
{
    return shellBranches().at(branchIndex).root;
}

// Beside the table, so the pure readers of routes need nothing of the router.
const RouteParam *FFRoute::param(const QString &paramName) const
{
    for (const RouteParam &p : params) {
        if (p.name == paramName)
            return &p;
    }
    return nullptr;
}
