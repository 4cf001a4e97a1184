#include "ff/nav/nav_request.h"

#include "ff/nav/app_router.h"
#include "ff/nav/route_table.h"

#include <QJSEngine>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNavRequest, "ondrix.nav.intents")

namespace {

using Values = QList<QPair<QString, QVariant>>;

bool absent(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (value.metaType().id() == QMetaType::QJsonValue) {
        const QJsonValue json = value.value<QJsonValue>();
        return json.isUndefined() || json.isNull();
    }
    return false;
}

// The one place values become a route's parameter text: each by the kind
// its route reads; absent values are left out. A name the route does not
// take is a fault of this file, reported and dropped.
NavRequest make(const char *routeName, const Values &values = {})
{
    NavRequest request;
    request.routeName = QString::fromLatin1(routeName);
    const FFRoute *route = RouteTable::find(request.routeName);
    if (!route) {
        qCWarning(lcNavRequest).noquote() << "No route" << request.routeName;
        return NavRequest{};
    }
    for (const auto &[name, value] : values) {
        const RouteParam *param = route->param(name);
        if (!param) {
            qCWarning(lcNavRequest).noquote() << "Route" << request.routeName << "takes no parameter" << name;
            continue;
        }
        if (absent(value))
            continue;
        if (const std::optional<QString> text = serializeParam(value, param->type))
            request.query.append({name, *text});
    }
    return request;
}

QVariant json(const QJsonValue &value) { return QVariant::fromValue(value); }
QVariant json(const QJsonObject &object) { return object.isEmpty() ? QVariant() : QVariant::fromValue(QJsonValue(object)); }
QVariant text(const QString &value) { return value.isEmpty() ? QVariant() : QVariant(value); }

// An id as the platform sends it: a number, or its text.
QVariant id(const QJsonValue &value)
{
    if (value.isString()) {
        bool ok = false;
        const qint64 number = value.toString().toLongLong(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    return value.isDouble() ? QVariant::fromValue(value) : QVariant();
}

} // namespace

NavRequest NavRequest::welcome() { return make("WelcomeScreen"); }
NavRequest NavRequest::signIn() { return make("SignInScreen"); }
NavRequest NavRequest::signUp() { return make("SignUpScreen"); }
NavRequest NavRequest::forgotPassword() { return make("ForgotPasswordScreen"); }
NavRequest NavRequest::twoFactorCode() { return make("TwoFactorAuthenticationCodeScreen"); }
NavRequest NavRequest::emailVerification(const QString &email)
{
    return make("EmailVerificationScreen", {{QStringLiteral("userEmail"), QVariant(email)}});
}
NavRequest NavRequest::changePassword() { return make("ChangePasswordScreen"); }

NavRequest NavRequest::registrationStep(RegistrationStep step, const QString &draftHandle)
{
    const char *route = "AccountTypeSelectionScreen";
    switch (step) {
    case RegistrationStep::AccountType:
        break;
    case RegistrationStep::Specialization:
        route = "SpecializationSelectionScreen";
        break;
    case RegistrationStep::Genre:
        route = "GenreSelectionScreen";
        break;
    case RegistrationStep::Instrument:
        route = "InstrumentSelectionScreen";
        break;
    }
    return make(route, {{QStringLiteral("registrationDraft"), text(draftHandle)}});
}

NavRequest NavRequest::home() { return make("HomeScreen"); }
NavRequest NavRequest::discover() { return make("DiscoverScreen"); }
NavRequest NavRequest::wallet() { return make("WalletScreen"); }
NavRequest NavRequest::settings(std::optional<bool> showBuySellSheet)
{
    return make("SettingsScreen", {{QStringLiteral("showBuySellDropup"),
                                    showBuySellSheet ? QVariant(*showBuySellSheet) : QVariant()}});
}
NavRequest NavRequest::fanmail() { return make("FanmailChatHistoryScreen"); }

NavRequest NavRequest::moreListings(const QJsonObject &section)
{
    // The page reads the section as an object, an empty one included.
    return make("MoreListingsScreen", {{QStringLiteral("sectionJSON"), QVariant::fromValue(QJsonValue(section))}});
}

NavRequest NavRequest::moreListingsTitled(const QString &sectionTitle)
{
    return make("MoreListingsScreen", {{QStringLiteral("sectionTitle"), text(sectionTitle)}});
}

NavRequest NavRequest::profile(const QString &keyword, const QJsonObject &profileListing)
{
    return make("ProfileScreen",
                {{QStringLiteral("profileKeyword"), text(keyword)}, {QStringLiteral("profileJSON"), json(profileListing)}});
}

NavRequest NavRequest::profileLibrary() { return make("ProfileLibraryScreen"); }

NavRequest NavRequest::profilePlaylists(const QJsonObject &profile)
{
    return make("ProfilePlaylistsScreen", {{QStringLiteral("profileJSON"), json(profile)}});
}

NavRequest NavRequest::gallery(const QString &profileKeyword)
{
    return make("GalleryScreen", {{QStringLiteral("profileKeyword"), text(profileKeyword)}});
}

NavRequest NavRequest::galleryOf(const QJsonObject &profile)
{
    return make("GalleryScreen", {{QStringLiteral("profileJSON"), json(profile)}});
}

NavRequest NavRequest::profileLibraryOf(const QJsonObject &profile)
{
    return make("ProfileLibraryScreen", {{QStringLiteral("profileJSON"), json(profile)}});
}

NavRequest NavRequest::activity(const QJsonObject &profile)
{
    return make("ActivityScreen", {{QStringLiteral("profileJSON"), json(profile)}});
}

NavRequest NavRequest::ownedDropsCollectibles(const QJsonObject &profile, bool isDropsView, const QString &pageTitle)
{
    return make("OwnedDropsCollectiblesScreen",
                {{QStringLiteral("profileJSON"), json(profile)},
                 {QStringLiteral("isDropsView"), QVariant(isDropsView)},
                 {QStringLiteral("pageTitle"), text(pageTitle)}});
}

NavRequest NavRequest::fanmailChat(const QJsonValue &counterpartyProfile, const QJsonValue &ownProfile)
{
    return make("FanmailChatScreen", {{QStringLiteral("counterpartyProfileJSON"), json(counterpartyProfile)},
                                      {QStringLiteral("ownProfileJSON"), json(ownProfile)}});
}

NavRequest NavRequest::playlist(const QJsonValue &playlistId, const QJsonObject &playlistListing)
{
    return make("PlaylistViewScreen",
                {{QStringLiteral("playlistId"), id(playlistId)}, {QStringLiteral("playlistJSON"), json(playlistListing)}});
}

NavRequest NavRequest::playlistByKeyword(const QString &playlistKeyword, const QString &creatorKeyword)
{
    return make("PlaylistViewScreen", {{QStringLiteral("appLinking_playlistKeyword"), text(playlistKeyword)},
                                       {QStringLiteral("appLinking_playlistCreatorKeyword"), text(creatorKeyword)}});
}

NavRequest NavRequest::reviews(const QString &entityType, const QJsonValue &entityId, const QJsonObject &entity,
                               const QJsonObject &listing)
{
    return make("ReviewsScreen", {{QStringLiteral("entityType"), QVariant(entityType)},
                                  {QStringLiteral("entityId"), id(entityId)},
                                  {QStringLiteral("entityJson"), json(entity)},
                                  {QStringLiteral("entityParentJSON"), json(listing)}});
}

NavRequest NavRequest::playQueue(bool showAppBar)
{
    return make("PlayQueueScreen", {{QStringLiteral("showAppBar"), QVariant(showAppBar)}});
}

NavRequest NavRequest::video(const QJsonValue &videoId, bool isOwnVideo, const QString &youTubeEmbedId,
                             const QString &videoUrl)
{
    return make("VideoPlayerScreen", {{QStringLiteral("videoId"), id(videoId)},
                                      {QStringLiteral("isOwnVideo"), QVariant(isOwnVideo)},
                                      {QStringLiteral("isYouTubeVideo"), QVariant(!youTubeEmbedId.isEmpty())},
                                      {QStringLiteral("videoEmbedId"), text(youTubeEmbedId)},
                                      {QStringLiteral("videoUrl"), text(videoUrl)}});
}

NavRequest NavRequest::songScreen(SongScreen screen, const QJsonObject &song)
{
    const char *route = "SongPromotionScreen";
    switch (screen) {
    case SongScreen::Promotion:
        break;
    case SongScreen::TransactionsHistory:
        route = "SongTransactionsHistoryScreen";
        break;
    case SongScreen::CustomSplits:
        route = "SongCustomSplitsScreen";
        break;
    case SongScreen::Metadata:
        route = "SongMetadataScreen";
        break;
    }
    return make(route, {{QStringLiteral("songJSON"), QVariant::fromValue(QJsonValue(song))}});
}

NavRequest NavRequest::artistsMap() { return make("VectorMapScreen"); }

NavRequest NavRequest::artistsMapAtMarker(const QJsonObject &marker)
{
    return make("VectorMapScreen", {{QStringLiteral("preselectedMarkerJSON"), json(marker)}});
}

NavRequest NavRequest::artistsMapAtPoint(double latitude, double longitude)
{
    const QJsonObject point{{QStringLiteral("latitude"), latitude}, {QStringLiteral("longitude"), longitude}};
    return make("VectorMapScreen", {{QStringLiteral("preselectedRegionLatLngJSON"), json(point)}});
}

NavRequest NavRequest::artistsMapOfLocation(const QString &locationName)
{
    return make("VectorMapScreen", {{QStringLiteral("preselectedLocationName"), text(locationName)}});
}

NavRequest NavRequest::drop(const QString &slug, const QString &creatorProfileKeyword)
{
    return make("ViewDropScreen", {{QStringLiteral("dropSlug"), text(slug)},
                                   {QStringLiteral("dropCreatorProfileKeyword"), text(creatorProfileKeyword)}});
}

NavRequest NavRequest::collectible(const QString &tokenId)
{
    return make("ViewNFTScreen", {{QStringLiteral("nftTokenId"), text(tokenId)}});
}

NavRequest NavRequest::collectibleTickets(const QString &tokenId)
{
    return make("ViewNFTTicketsScreen", {{QStringLiteral("tokenId"), text(tokenId)}});
}

NavRequest NavRequest::ticketScanner(const QString &signature, const QString &tokenId)
{
    return make("ScanNFTTicketScreen", {{QStringLiteral("signature"), text(signature)}, {QStringLiteral("tokenId"), text(tokenId)}});
}

NavRequest NavRequest::mintedCollectible(const QString &tokenIdWithSerial)
{
    return make("ViewMintedNFTScreen", {{QStringLiteral("tokenIdWithSerial"), text(tokenIdWithSerial)}});
}

NavRequest NavRequest::mintDrop() { return make("MintNFTScreen"); }

NavRequest NavRequest::tierEditor(const QString &collectionName, const QString &boxName, int tierIndex)
{
    return make("AddNFTTierScreen", {{QStringLiteral("hiveStorageCollectionName"), text(collectionName)},
                                     {QStringLiteral("hiveStorageBoxName"), text(boxName)},
                                     {QStringLiteral("tierIndex"), QVariant(tierIndex)}});
}

NavRequest NavRequest::visualVideo(const QString &videoUrl)
{
    return make("NFTVisualVideoPlayerScreen", {{QStringLiteral("videoUrl"), text(videoUrl)}});
}

NavRequest NavRequest::buyToken(const QString &selectedPlatform, const QJsonValue &buyPlatforms,
                                std::optional<double> defaultPlimToBuy)
{
    return make("BuyTokenScreen", {{QStringLiteral("selectedPlatform"), text(selectedPlatform)},
                                   {QStringLiteral("buyPlatformsJSON"), json(buyPlatforms)},
                                   {QStringLiteral("defaultPLIMToBuy"),
                                    defaultPlimToBuy ? QVariant(*defaultPlimToBuy) : QVariant()}});
}

NavRequest NavRequest::sellToken(const QString &selectedPlatform, const QJsonValue &sellPlatforms)
{
    return make("SellTokenScreen", {{QStringLiteral("selectedPlatform"), text(selectedPlatform)},
                                    {QStringLiteral("sellPlatformsJSON"), json(sellPlatforms)}});
}

NavRequest NavRequest::swapTokens(const QString &selectedPlatform, const QJsonValue &swapPlatforms)
{
    return make("SwapTokensScreen", {{QStringLiteral("selectedPlatform"), text(selectedPlatform)},
                                     {QStringLiteral("swapPlatformsJSON"), json(swapPlatforms)}});
}

NavRequest NavRequest::kycLevelSelection() { return make("KYCLevelSelectionScreen"); }
NavRequest NavRequest::securitySettings() { return make("SecuritySettingsScreen"); }
NavRequest NavRequest::notificationSettings() { return make("NotificationSettingsScreen"); }
NavRequest NavRequest::privacySettings() { return make("PrivacySettingsScreen"); }
NavRequest NavRequest::legalLinks() { return make("LegalLinksScreen"); }
NavRequest NavRequest::twoFactorSetup() { return make("TwoFactorAuthenticationSetupScreen"); }
NavRequest NavRequest::deactivateAccount() { return make("DeactivateAccountScreen"); }
NavRequest NavRequest::kycLevel2() { return make("KYCLevel2Screen"); }
NavRequest NavRequest::kycLevel3() { return make("KYCLevel3Screen"); }
NavRequest NavRequest::pages() { return make("PagesScreen"); }
NavRequest NavRequest::createPage() { return make("CreatePageScreen"); }

NavRequest NavRequest::named(const QString &routeName)
{
    if (!RouteTable::find(routeName))
        return NavRequest{};
    return NavRequest{routeName, {}};
}

