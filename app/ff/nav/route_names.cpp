/*
 * Holds the text of the route names and turns a name into its full path through the route table.
 * The getters return fixed literals and read no object state, so C++ can call them without the
 * instance. The instance serves QML, which reaches the same getters through properties. Only
 * path() depends on the table; the names themselves can be read before anything else is set up.
 */
#include "ff/nav/route_names.h"

#include "ff/nav/route_table.h"

#include <QJSEngine>

RouteNames &RouteNames::instance()
{
    // Created on first use and never deleted, so the pointer given to a QML engine stays valid
    // until the process ends.
    static RouteNames *names = new RouteNames;
    return *names;
}

RouteNames *RouteNames::create(QQmlEngine *, QJSEngine *)
{
    RouteNames *names = &instance();
    // An object returned to the engine from a singleton factory may otherwise be owned by it and
    // deleted with it, while the static pointer above would go on being returned.
    QJSEngine::setObjectOwnership(names, QJSEngine::CppOwnership);
    return names;
}

QString RouteNames::path(const QString &routeName)
{
    // For "WalletScreen" the table gives a route whose full path is "/WalletScreen". A name it
    // does not hold gives a null pointer, which must be tested before the dereference below; the
    // caller then gets an empty string.
    const FFRoute *route = RouteTable::find(routeName);
    return route ? RouteTable::fullPath(*route) : QString();
}

// These strings are the keys that path() looks up in the route table, so changing one changes what
// the lookup has to match. They can't be derived from the getter names: kycLevel2 gives
// "KYCLevel2Screen" and mintNFT gives "MintNFTScreen", with their own capitals.
QString RouteNames::home() { return QStringLiteral("HomeScreen"); }
QString RouteNames::moreListings() { return QStringLiteral("MoreListingsScreen"); }
QString RouteNames::discover() { return QStringLiteral("DiscoverScreen"); }
// Distinct from "ProfileLibraryScreen" below; the two library routes must not be swapped.
QString RouteNames::bottomNavLibrary() { return QStringLiteral("BottomNavLibraryScreen"); }
QString RouteNames::wallet() { return QStringLiteral("WalletScreen"); }
QString RouteNames::settings() { return QStringLiteral("SettingsScreen"); }
QString RouteNames::fanmailChatHistory() { return QStringLiteral("FanmailChatHistoryScreen"); }
// Has a leading underscore and no "Screen" ending, unlike its neighbours, so code that tests for
// that ending would miss it.
QString RouteNames::initialize() { return QStringLiteral("_initialize"); }
QString RouteNames::splash() { return QStringLiteral("SplashScreen"); }
QString RouteNames::welcome() { return QStringLiteral("WelcomeScreen"); }
QString RouteNames::signIn() { return QStringLiteral("SignInScreen"); }
QString RouteNames::twoFactorAuthenticationCode() { return QStringLiteral("TwoFactorAuthenticationCodeScreen"); }
QString RouteNames::forgotPassword() { return QStringLiteral("ForgotPasswordScreen"); }
QString RouteNames::signUp() { return QStringLiteral("SignUpScreen"); }
QString RouteNames::accountTypeSelection() { return QStringLiteral("AccountTypeSelectionScreen"); }
QString RouteNames::specializationSelection() { return QStringLiteral("SpecializationSelectionScreen"); }
QString RouteNames::genreSelection() { return QStringLiteral("GenreSelectionScreen"); }
QString RouteNames::instrumentSelection() { return QStringLiteral("InstrumentSelectionScreen"); }
QString RouteNames::emailVerification() { return QStringLiteral("EmailVerificationScreen"); }
QString RouteNames::vectorMap() { return QStringLiteral("VectorMapScreen"); }
QString RouteNames::profile() { return QStringLiteral("ProfileScreen"); }
QString RouteNames::profileLibrary() { return QStringLiteral("ProfileLibraryScreen"); }
QString RouteNames::reviews() { return QStringLiteral("ReviewsScreen"); }
QString RouteNames::profilePlaylists() { return QStringLiteral("ProfilePlaylistsScreen"); }
// The getters for a playlist differ by subject: this one names the view of a single playlist,
// while profilePlaylists names the list belonging to a profile.
QString RouteNames::playlistView() { return QStringLiteral("PlaylistViewScreen"); }
QString RouteNames::gallery() { return QStringLiteral("GalleryScreen"); }
QString RouteNames::playQueue() { return QStringLiteral("PlayQueueScreen"); }
QString RouteNames::videoPlayer() { return QStringLiteral("VideoPlayerScreen"); }
QString RouteNames::activity() { return QStringLiteral("ActivityScreen"); }
QString RouteNames::ownedDropsCollectibles() { return QStringLiteral("OwnedDropsCollectiblesScreen"); }
QString RouteNames::kycLevelSelection() { return QStringLiteral("KYCLevelSelectionScreen"); }
QString RouteNames::kycLevel2() { return QStringLiteral("KYCLevel2Screen"); }
QString RouteNames::kycLevel3() { return QStringLiteral("KYCLevel3Screen"); }
QString RouteNames::pages() { return QStringLiteral("PagesScreen"); }
QString RouteNames::createPage() { return QStringLiteral("CreatePageScreen"); }
QString RouteNames::privacySettings() { return QStringLiteral("PrivacySettingsScreen"); }
QString RouteNames::notificationSettings() { return QStringLiteral("NotificationSettingsScreen"); }
QString RouteNames::securitySettings() { return QStringLiteral("SecuritySettingsScreen"); }
QString RouteNames::twoFactorAuthenticationSetup() { return QStringLiteral("TwoFactorAuthenticationSetupScreen"); }
QString RouteNames::changePassword() { return QStringLiteral("ChangePasswordScreen"); }
QString RouteNames::deactivateAccount() { return QStringLiteral("DeactivateAccountScreen"); }
QString RouteNames::legalLinks() { return QStringLiteral("LegalLinksScreen"); }
QString RouteNames::fanmailChat() { return QStringLiteral("FanmailChatScreen"); }
QString RouteNames::buyToken() { return QStringLiteral("BuyTokenScreen"); }
QString RouteNames::sellToken() { return QStringLiteral("SellTokenScreen"); }
QString RouteNames::swapTokens() { return QStringLiteral("SwapTokensScreen"); }
QString RouteNames::mintNFT() { return QStringLiteral("MintNFTScreen"); }
QString RouteNames::addNFTTier() { return QStringLiteral("AddNFTTierScreen"); }
QString RouteNames::viewDrop() { return QStringLiteral("ViewDropScreen"); }
QString RouteNames::viewNFT() { return QStringLiteral("ViewNFTScreen"); }
QString RouteNames::viewMintedNFT() { return QStringLiteral("ViewMintedNFTScreen"); }
QString RouteNames::nftVisualVideoPlayer() { return QStringLiteral("NFTVisualVideoPlayerScreen"); }
// The two gallery viewers end in "View", not "Screen", and their text starts with "Swipeable",
// which the getter names leave out.
QString RouteNames::galleryImagesViewer() { return QStringLiteral("SwipeableGalleryImagesView"); }
QString RouteNames::galleryVideosViewer() { return QStringLiteral("SwipeableGalleryVideosView"); }
QString RouteNames::scanNFTTicket() { return QStringLiteral("ScanNFTTicketScreen"); }
QString RouteNames::viewNFTTickets() { return QStringLiteral("ViewNFTTicketsScreen"); }
QString RouteNames::mobileVisualizer() { return QStringLiteral("MobileVisualizerScreen"); }
QString RouteNames::webView() { return QStringLiteral("WebViewScreen"); }
QString RouteNames::songTransactionsHistory() { return QStringLiteral("SongTransactionsHistoryScreen"); }
QString RouteNames::songPromotion() { return QStringLiteral("SongPromotionScreen"); }
QString RouteNames::songCustomSplits() { return QStringLiteral("SongCustomSplitsScreen"); }
QString RouteNames::songMetadata() { return QStringLiteral("SongMetadataScreen"); }
