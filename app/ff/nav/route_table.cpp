/*
 * Builds the whole route table in memory on first use and answers lookups by route name and by
 * full path. Two builder functions describe the shell branches and the top-level routes, and each
 * result is kept in a function-local static. The index then walks both lists once and stores
 * pointers into them, so the lists must stay unchanged for as long as the program runs. The path
 * key comes from fullPath, which reads a child's branch root through shellBranches and not through
 * the index, so building the index doesn't depend on itself.
 */
#include "ff/nav/route_table.h"

#include "ff/nav/route_names.h"

#include <QHash>

namespace {

using T = ParamType;
using U = ParamUse;

// The name is read byte by byte as Latin-1, so it has to be plain ASCII; an accented letter in a
// UTF-8 source would turn into two characters and param() would no longer find it.
RouteParam p(const char *name, ParamType type, ParamUse use)
{
    return RouteParam{QString::fromLatin1(name), type, use};
}

// Every JSON parameter may be absent; the page then gets nothing.
RouteParam json(const char *name) { return p(name, T::JSON, U::Optional); }

// Takes the route by value and hands the changed copy back, so it can wrap a route() call inside
// the list below.
FFRoute fullWindow(FFRoute r)
{
    r.fullWindow = true;
    return r;
}

// Derives the path from the name: "HomeScreen" gives "/HomeScreen". The branch index is left at
// its default; branch() sets it for shell routes. A route that needs another path has it
// overwritten after this call.
FFRoute route(const QString &name, const char *pageName, QList<RouteParam> params = {})
{
    FFRoute r;
    r.name = name;
    r.path = QLatin1Char('/') + r.name;
    r.pageName = QString::fromLatin1(pageName);
    r.params = std::move(params);
    return r;
}

// Stamps the branch's index on the root and on its direct children, the two levels that the index
// and fullPath know. Children have to be in root.routes before this call, or they go without an
// index.
ShellBranch branch(NavigationShellPages page, FFRoute root)
{
    // The enum value doubles as a position: branchRoot() uses this number to index the list of
    // branches.
    root.branchIndex = int(page);
    for (FFRoute &child : root.routes)
        child.branchIndex = int(page);
    // Members are initialised in order, so root.name is copied for the label before root itself is
    // moved from. Swapping the two members in ShellBranch would leave the label reading a
    // moved-from route.
    return ShellBranch{page, root.name, std::move(root)};
}

// The order of the returned list must follow the numeric values of NavigationShellPages, because
// branchRoot(int(page)) looks a branch up by position. A new branch also means a new kBranchCount.
QList<ShellBranch> makeShellBranches()
{
    FFRoute home = route(RouteNames::home(), "HomeScreenWidget");
    FFRoute moreListings = route(RouteNames::moreListings(), "MoreListingsScreenWidget",
                                 {json("sectionJSON"), p("sectionTitle", T::String, U::Optional)});
    // Dropping the leading slash marks the path as relative, so fullPath puts the home root's path
    // before it: "/HomeScreen" and "MoreListingsScreen" give "/HomeScreen/MoreListingsScreen".
    // With the slash kept, the child would be found under "/MoreListingsScreen".
    moreListings.path = moreListings.name;
    // Attached before home is passed to branch(), which gives the child its branch index.
    home.routes.push_back(std::move(moreListings));

    return {
        branch(NavigationShellPages::home, std::move(home)),
        branch(NavigationShellPages::discover, route(RouteNames::discover(), "DiscoverScreenWidget")),
        branch(NavigationShellPages::library, route(RouteNames::bottomNavLibrary(), "BottomNavLibraryScreenWidget")),
        branch(NavigationShellPages::wallet, route(RouteNames::wallet(), "WalletScreenWidget")),
        branch(NavigationShellPages::settings,
               route(RouteNames::settings(), "SettingsScreenWidget",
                     {p("showBuySellDropup", T::Bool, U::FalseWhenAbsent),
                      p("profileJSON", T::JSON, U::NotPassed)})),
        branch(NavigationShellPages::fanmail, route(RouteNames::fanmailChatHistory(), "FanmailChatHistoryScreenWidget")),
    };
}

// Routes outside the shell, in the order in which allRoutes() lists them after the branches. Names
// and paths must differ from those of the other routes, shell ones included, since the index keeps
// one route per key. kTopLevelRouteCount is a separate constant and has to be changed along with
// this list.
QList<FFRoute> makeTopLevelRoutes()
{
    FFRoute initialize = route(RouteNames::initialize(), "SplashScreenWidget");
    // The path is replaced by the bare root, so "/" finds this route. It shows the same page as
    // the splash route, which keeps its own name and path.
    initialize.path = QStringLiteral("/");

    // The registration screens pass a handle to the answers kept in memory,
    // never the answers (the password among them) in the location.
    const RouteParam registrationDraft = p("registrationDraft", T::String, U::Optional);
    // These parameters are shared by several routes below; changing the type or use of one here
    // changes it for each route that lists it.
    const RouteParam profileJSON = json("profileJSON");
    const RouteParam songJSON = json("songJSON");
    const RouteParam selectedPlatform = p("selectedPlatform", T::String, U::Required);

    return {
        initialize,
        route(RouteNames::splash(), "SplashScreenWidget"),
        route(RouteNames::welcome(), "WelcomeScreenWidget"),
        route(RouteNames::signIn(), "SignInScreenWidget"),
        route(RouteNames::twoFactorAuthenticationCode(), "TwoFactorAuthenticationCodeScreenWidget"),
        route(RouteNames::forgotPassword(), "ForgotPasswordScreenWidget"),
        route(RouteNames::signUp(), "SignUpScreenWidget"),
        route(RouteNames::accountTypeSelection(), "AccountTypeSelectionScreenWidget", {registrationDraft}),
        route(RouteNames::specializationSelection(), "SpecializationSelectionScreenWidget", {registrationDraft}),
        route(RouteNames::genreSelection(), "GenreSelectionScreenWidget", {registrationDraft}),
        route(RouteNames::instrumentSelection(), "InstrumentSelectionScreenWidget", {registrationDraft}),
        route(RouteNames::emailVerification(), "EmailVerificationScreenWidget", {p("userEmail", T::String, U::Required)}),
        route(RouteNames::vectorMap(), "VectorMapScreenWidget",
              {json("preselectedMarkerJSON"), json("preselectedRegionLatLngJSON"),
               p("preselectedLocationName", T::String, U::Optional)}),
        route(RouteNames::profile(), "ProfileScreenWidget", {p("profileKeyword", T::String, U::Optional), profileJSON}),
        route(RouteNames::profileLibrary(), "ProfileLibraryScreenWidget", {profileJSON}),
        route(RouteNames::reviews(), "ReviewsScreenWidget",
              {p("entityType", T::String, U::Required), p("entityId", T::Int, U::Required), json("entityJson"),
               json("entityParentJSON")}),
        route(RouteNames::profilePlaylists(), "ProfilePlaylistsScreenWidget", {profileJSON}),
        route(RouteNames::playlistView(), "PlaylistViewScreenWidget",
              {p("playlistId", T::Int, U::Optional), json("playlistJSON"),
               p("appLinking_playlistKeyword", T::String, U::Optional),
               p("appLinking_playlistCreatorKeyword", T::String, U::Optional)}),
        route(RouteNames::gallery(), "GalleryScreenWidget", {profileJSON, p("profileKeyword", T::String, U::Optional)}),
        route(RouteNames::playQueue(), "PlayQueueScreenWidget", {json("showAppBar")}),
        fullWindow(route(RouteNames::videoPlayer(), "VideoPlayerScreenWidget",
                         {p("videoId", T::Int, U::Optional), p("isOwnVideo", T::Bool, U::Required),
                          p("isYouTubeVideo", T::Bool, U::Required), p("videoEmbedId", T::String, U::Optional),
                          p("videoUrl", T::String, U::Optional)})),
        route(RouteNames::activity(), "ActivityScreenWidget", {profileJSON}),
        route(RouteNames::ownedDropsCollectibles(), "OwnedDropsCollectiblesScreenWidget",
              {profileJSON, p("isDropsView", T::Bool, U::FalseWhenAbsent), p("pageTitle", T::String, U::Required)}),
        route(RouteNames::kycLevelSelection(), "KYCLevelSelectionScreenWidget"),
        route(RouteNames::kycLevel2(), "KYCLevel2ScreenWidget"),
        route(RouteNames::kycLevel3(), "KYCLevel3ScreenWidget"),
        route(RouteNames::pages(), "PagesScreenWidget"),
        route(RouteNames::createPage(), "CreatePageScreenWidget"),
        route(RouteNames::privacySettings(), "PrivacySettingsScreenWidget"),
        route(RouteNames::notificationSettings(), "NotificationSettingsScreenWidget"),
        route(RouteNames::securitySettings(), "SecuritySettingsScreenWidget"),
        route(RouteNames::twoFactorAuthenticationSetup(), "TwoFactorAuthenticationSetupScreenWidget"),
        route(RouteNames::changePassword(), "ChangePasswordScreenWidget"),
        route(RouteNames::deactivateAccount(), "DeactivateAccountScreenWidget"),
        route(RouteNames::legalLinks(), "LegalLinksScreenWidget"),
        route(RouteNames::fanmailChat(), "FanmailChatScreenWidget",
              {json("counterpartyProfileJSON"), json("ownProfileJSON")}),
        route(RouteNames::buyToken(), "BuyTokenScreenWidget",
              {selectedPlatform, json("buyPlatformsJSON"), p("defaultPLIMToBuy", T::Double, U::Optional)}),
        route(RouteNames::sellToken(), "SellTokenScreenWidget", {selectedPlatform, json("sellPlatformsJSON")}),
        route(RouteNames::swapTokens(), "SwapTokensScreenWidget",
              {selectedPlatform, p("swapPlatformsJSON", T::JSON, U::NotPassed)}),
        route(RouteNames::mintNFT(), "MintNFTScreenWidget"),
        route(RouteNames::addNFTTier(), "AddNFTTierScreenWidget",
              {p("hiveStorageCollectionName", T::String, U::Required),
               p("hiveStorageBoxName", T::String, U::Required), p("tierIndex", T::Int, U::Required)}),
        route(RouteNames::viewDrop(), "ViewDropScreenWidget",
              {p("dropSlug", T::String, U::Required), p("dropCreatorProfileKeyword", T::String, U::Required)}),
        route(RouteNames::viewNFT(), "ViewNFTScreenWidget", {p("nftTokenId", T::String, U::Required)}),
        route(RouteNames::viewMintedNFT(), "ViewMintedNFTScreenWidget", {p("tokenIdWithSerial", T::String, U::Required)}),
        // The gallery viewers take a handle to what they show, kept in memory.
        fullWindow(route(RouteNames::galleryImagesViewer(), "SwipeableGalleryImagesViewWidget",
                         {p("viewerSession", T::String, U::Required)})),
        fullWindow(route(RouteNames::galleryVideosViewer(), "SwipeableGalleryVideosViewWidget",
                         {p("viewerSession", T::String, U::Required)})),
        fullWindow(route(RouteNames::nftVisualVideoPlayer(), "NFTVisualVideoPlayerScreenWidget",
                         {p("videoUrl", T::String, U::Optional)})),
        route(RouteNames::scanNFTTicket(), "ScanNFTTicketScreenWidget",
              {p("signature", T::String, U::Required), p("tokenId", T::String, U::Required)}),
        route(RouteNames::viewNFTTickets(), "ViewNFTTicketsScreenWidget", {p("tokenId", T::String, U::Required)}),
        fullWindow(route(RouteNames::mobileVisualizer(), "MobileVisualizerScreenWidget")),
        route(RouteNames::webView(), "WebViewScreenWidget",
              {p("title", T::String, U::Required), p("url", T::String, U::Required)}),
        route(RouteNames::songTransactionsHistory(), "SongTransactionsHistoryScreenWidget", {songJSON}),
        route(RouteNames::songPromotion(), "SongPromotionScreenWidget", {songJSON}),
        route(RouteNames::songCustomSplits(), "SongCustomSplitsScreenWidget", {songJSON}),
        route(RouteNames::songMetadata(), "SongMetadataScreenWidget", {songJSON}),
    };
}

// Pointers into the static lists of RouteTable; nothing here owns a route. The hashes serve find()
// and findByPath(), the list keeps the table's order.
struct Index {
    QList<const FFRoute *> all;
    QHash<QString, const FFRoute *> byName;
    QHash<QString, const FFRoute *> byPath;
};

// Built on the first call, and the language makes that initialisation run once even when threads
// race for it. Afterwards it is only read.
const Index &index()
{
    static const Index idx = [] {
        Index i;
        // Inserting a key that is already there replaces its value, so of two routes with one name
        // or path the later is found, while `all` still holds both. The reference passed in must
        // be to an element of a static list, not to a copy, since its address is stored.
        auto add = [&i](const FFRoute &r) {
            i.all.append(&r);
            i.byName.insert(r.name, &r);
            i.byPath.insert(RouteTable::fullPath(r), &r);
        };
        // Branches go first and each root before its children, which is the order promised for
        // allRoutes().
        for (const ShellBranch &b : RouteTable::shellBranches()) {
            add(b.root);
            // Goes one level deep: routes nested under a child would not be indexed.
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

// Made once and then constant. The index and the callers of branchRoot() hold addresses inside
// this list, so it must not be rebuilt or appended to.
const QList<ShellBranch> &RouteTable::shellBranches()
{
    static const QList<ShellBranch> branches = makeShellBranches();
    return branches;
}

// The same rule as for the branches: the elements keep their addresses because the list is never
// changed after it is built.
const QList<FFRoute> &RouteTable::topLevelRoutes()
{
    static const QList<FFRoute> routes = makeTopLevelRoutes();
    return routes;
}

const QList<const FFRoute *> &RouteTable::allRoutes() { return index().all; }

// An unknown name yields a null pointer, the default value of the hash, so callers have to test
// the result.
const FFRoute *RouteTable::find(const QString &routeName) { return index().byName.value(routeName); }

// Matches the full path exactly, and gives null otherwise. A query has to be cut off first:
// "/ProfileScreen" is found, "/ProfileScreen?profileKeyword=abc" is not.
const FFRoute *RouteTable::findByPath(const QString &path) { return index().byPath.value(path); }

QString RouteTable::fullPath(const FFRoute &route)
{
    // Branch roots and top-level routes carry an absolute path and end here; of the table's routes
    // only the more-listings child goes on to the next step.
    if (route.path.startsWith(QLatin1Char('/')))
        return route.path;
    // A child of a branch root: the root's path, a slash, the child's path.
    if (route.branchIndex >= 0)
        return branchRoot(route.branchIndex).path + QLatin1Char('/') + route.path;
    // Fallback for a relative path outside any branch; no route in the table takes it.
    return QLatin1Char('/') + route.path;
}

// Puts a slash before each name, the rule route() follows, so the result equals fullPath() only
// while none of these routes has its path overwritten. A renamed route is followed automatically.
const QStringList &RouteTable::onboardingPaths()
{
    static const QStringList paths = [] {
        QStringList list;
        for (const QString &name : {RouteNames::splash(), RouteNames::welcome(), RouteNames::signIn(),
                                    RouteNames::signUp(), RouteNames::forgotPassword(),
                                    RouteNames::emailVerification(), RouteNames::accountTypeSelection(),
                                    RouteNames::specializationSelection(), RouteNames::genreSelection(),
                                    RouteNames::instrumentSelection()})
            list.append(QLatin1Char('/') + name);
        return list;
    }();
    return paths;
}

// The index must lie in 0 to kBranchCount - 1, as at() does not accept a position outside the
// list. A negative one, as on a route outside the shell, has to be ruled out by the caller, as
// fullPath does.
const FFRoute &RouteTable::branchRoot(int branchIndex)
{
    return shellBranches().at(branchIndex).root;
}

// Beside the table, so the pure readers of routes need nothing of the router.
const RouteParam *FFRoute::param(const QString &paramName) const
{
    // The pointer leads into this route's own params and lives no longer than they do. Null means
    // that the route declares no such parameter.
    for (const RouteParam &p : params) {
        if (p.name == paramName)
            return &p;
    }
    return nullptr;
}
