/*
 * Builds the requests that AppRouter opens pages from: a route name plus query text. Apart from
 * named(), the factories pick a route and list QVariants under its parameter names; make() then
 * looks up the route in RouteTable, drops absent values and lets serializeParam turn the rest into
 * text by declared type. The helpers json, text and id decide which inputs count as absent by
 * returning an invalid QVariant. Building a request navigates nowhere: that happens when push, go
 * or replace is called on it. An unknown route yields a request with an empty name.
 */
#include "ff/nav/nav_request.h"

#include "ff/nav/app_router.h"
#include "ff/nav/route_names.h"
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
    // A QVariant that wraps a JSON null is itself valid and not null, so the JSON value has to be
    // unwrapped and asked separately.
    if (value.metaType().id() == QMetaType::QJsonValue) {
        const QJsonValue json = value.value<QJsonValue>();
        return json.isUndefined() || json.isNull();
    }
    return false;
}

// The one place values become a route's parameter text: each by the kind
// its route reads; absent values are left out. A name the route does not
// take is a fault of this file, reported and dropped.
NavRequest make(const QString &routeName, const Values &values = {})
{
    NavRequest request;
    request.routeName = routeName;
    const FFRoute *route = RouteTable::find(request.routeName);
    if (!route) {
        qCWarning(lcNavRequest).noquote() << "No route" << request.routeName;
        // The name is cleared along with the query, so the caller gets a wholly empty request
        // instead of one naming a route that does not exist.
        return NavRequest{};
    }
    for (const auto &[name, value] : values) {
        const RouteParam *param = route->param(name);
        // The name is looked up before the value is tested, so a misspelled key is reported even
        // when its value happens to be absent.
        if (!param) {
            qCWarning(lcNavRequest).noquote() << "Route" << request.routeName << "takes no parameter" << name;
            continue;
        }
        if (absent(value))
            continue;
        // The route's declared type, not the QVariant's own, picks the text form. When the
        // serializer gives nothing, the parameter is left out like an absent one.
        if (const std::optional<QString> text = serializeParam(value, param->type))
            request.query.append({name, *text});
    }
    return request;
}

QVariant json(const QJsonValue &value) { return QVariant::fromValue(value); }
// An empty object counts as not given. Factories whose page must receive even an empty object,
// such as songScreen, wrap it in a QJsonValue themselves instead of calling this.
QVariant json(const QJsonObject &object) { return object.isEmpty() ? QVariant() : QVariant::fromValue(QJsonValue(object)); }
QVariant text(const QString &value) { return value.isEmpty() ? QVariant() : QVariant(value); }

// An id as the platform sends it: a number, or its text.
QVariant id(const QJsonValue &value)
{
    // Text is parsed straight to a 64-bit integer, so a long id is not rounded by passing through
    // a double. "42" gives 42; "abc" and empty text give nothing.
    if (value.isString()) {
        bool ok = false;
        const qint64 number = value.toString().toLongLong(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    // A JSON number stays wrapped for serializeParam to convert; null, booleans, arrays and
    // objects are no id and count as absent.
    return value.isDouble() ? QVariant::fromValue(value) : QVariant();
}

} // namespace

// Factories without parameters still go through make(), so a route name missing from the table is
// logged and gives an empty request.
NavRequest NavRequest::welcome() { return make(RouteNames::welcome()); }
NavRequest NavRequest::signIn() { return make(RouteNames::signIn()); }
NavRequest NavRequest::signUp() { return make(RouteNames::signUp()); }
NavRequest NavRequest::forgotPassword() { return make(RouteNames::forgotPassword()); }
NavRequest NavRequest::twoFactorCode() { return make(RouteNames::twoFactorAuthenticationCode()); }
NavRequest NavRequest::emailVerification(const QString &email)
{
    // The address is wrapped directly and not by text(), so an empty one still reaches make() as a
    // value and is not turned into an absent one.
    return make(RouteNames::emailVerification(), {{QStringLiteral("userEmail"), QVariant(email)}});
}
NavRequest NavRequest::changePassword() { return make(RouteNames::changePassword()); }

NavRequest NavRequest::registrationStep(RegistrationStep step, const QString &draftHandle)
{
    // The account type route is the starting value, so its case has nothing to assign, and a step
    // outside the enumerators would also land there.
    QString route = RouteNames::accountTypeSelection();
    switch (step) {
    case RegistrationStep::AccountType:
        break;
    case RegistrationStep::Specialization:
        route = RouteNames::specializationSelection();
        break;
    case RegistrationStep::Genre:
        route = RouteNames::genreSelection();
        break;
    case RegistrationStep::Instrument:
        route = RouteNames::instrumentSelection();
        break;
    }
    // All steps share this key, so each of the four routes has to declare it; make() would drop
    // the draft handle for one that does not. An empty handle is left out.
    return make(route, {{QStringLiteral("registrationDraft"), text(draftHandle)}});
}

NavRequest NavRequest::home() { return make(RouteNames::home()); }
NavRequest NavRequest::discover() { return make(RouteNames::discover()); }
NavRequest NavRequest::wallet() { return make(RouteNames::wallet()); }
NavRequest NavRequest::settings(std::optional<bool> showBuySellSheet)
{
    // Three states are kept apart: true and false are both sent, while nullopt leaves the
    // parameter out.
    return make(RouteNames::settings(), {{QStringLiteral("showBuySellDropup"),
                                    showBuySellSheet ? QVariant(*showBuySellSheet) : QVariant()}});
}
NavRequest NavRequest::fanmail() { return make(RouteNames::fanmailChatHistory()); }

NavRequest NavRequest::moreListings(const QJsonObject &section)
{
    // The page reads the section as an object, an empty one included.
    return make(RouteNames::moreListings(), {{QStringLiteral("sectionJSON"), QVariant::fromValue(QJsonValue(section))}});
}

NavRequest NavRequest::moreListingsTitled(const QString &sectionTitle)
{
    // Same route as moreListings, but under another key: the page gets a title and no section
    // object.
    return make(RouteNames::moreListings(), {{QStringLiteral("sectionTitle"), text(sectionTitle)}});
}

NavRequest NavRequest::profile(const QString &keyword, const QJsonObject &profileListing)
{
    // Either part may be missing. An empty keyword with an empty listing gives a request with no
    // parameters at all.
    return make(RouteNames::profile(),
                {{QStringLiteral("profileKeyword"), text(keyword)}, {QStringLiteral("profileJSON"), json(profileListing)}});
}

NavRequest NavRequest::profileLibrary() { return make(RouteNames::profileLibrary()); }

NavRequest NavRequest::profilePlaylists(const QJsonObject &profile)
{
    return make(RouteNames::profilePlaylists(), {{QStringLiteral("profileJSON"), json(profile)}});
}

NavRequest NavRequest::gallery(const QString &profileKeyword)
{
    // gallery and galleryOf open the same route and differ in what they send: a keyword here, the
    // whole profile object there.
    return make(RouteNames::gallery(), {{QStringLiteral("profileKeyword"), text(profileKeyword)}});
}

NavRequest NavRequest::galleryOf(const QJsonObject &profile)
{
    return make(RouteNames::gallery(), {{QStringLiteral("profileJSON"), json(profile)}});
}

NavRequest NavRequest::profileLibraryOf(const QJsonObject &profile)
{
    return make(RouteNames::profileLibrary(), {{QStringLiteral("profileJSON"), json(profile)}});
}

NavRequest NavRequest::activity(const QJsonObject &profile)
{
    return make(RouteNames::activity(), {{QStringLiteral("profileJSON"), json(profile)}});
}

NavRequest NavRequest::ownedDropsCollectibles(const QJsonObject &profile, bool isDropsView, const QString &pageTitle)
{
    // isDropsView is sent even when false, unlike the title and profile, which are left out when
    // empty.
    return make(RouteNames::ownedDropsCollectibles(),
                {{QStringLiteral("profileJSON"), json(profile)},
                 {QStringLiteral("isDropsView"), QVariant(isDropsView)},
                 {QStringLiteral("pageTitle"), text(pageTitle)}});
}

NavRequest NavRequest::fanmailChat(const QJsonValue &counterpartyProfile, const QJsonValue &ownProfile)
{
    // These arguments are QJsonValue, so the other json overload applies: null or undefined is
    // left out, but an empty object is sent.
    return make(RouteNames::fanmailChat(), {{QStringLiteral("counterpartyProfileJSON"), json(counterpartyProfile)},
                                      {QStringLiteral("ownProfileJSON"), json(ownProfile)}});
}

NavRequest NavRequest::playlist(const QJsonValue &playlistId, const QJsonObject &playlistListing)
{
    // With id 7 and an empty listing, the query holds playlistId alone.
    return make(RouteNames::playlistView(),
                {{QStringLiteral("playlistId"), id(playlistId)}, {QStringLiteral("playlistJSON"), json(playlistListing)}});
}

NavRequest NavRequest::playlistByKeyword(const QString &playlistKeyword, const QString &creatorKeyword)
{
    // Reaches the same route as playlist() through two keywords in place of an id; each is left
    // out on its own when empty.
    return make(RouteNames::playlistView(), {{QStringLiteral("appLinking_playlistKeyword"), text(playlistKeyword)},
                                       {QStringLiteral("appLinking_playlistCreatorKeyword"), text(creatorKeyword)}});
}

NavRequest NavRequest::reviews(const QString &entityType, const QJsonValue &entityId, const QJsonObject &entity,
                               const QJsonObject &listing)
{
    // The type is wrapped directly, so it is passed on even when empty. `listing` travels as the
    // entity's parent, and the keys must keep the spelling the route declares, or make() drops
    // them.
    return make(RouteNames::reviews(), {{QStringLiteral("entityType"), QVariant(entityType)},
                                  {QStringLiteral("entityId"), id(entityId)},
                                  {QStringLiteral("entityJson"), json(entity)},
                                  {QStringLiteral("entityParentJSON"), json(listing)}});
}

NavRequest NavRequest::playQueue(bool showAppBar)
{
    // The flag is sent in both states, so the page can tell an explicit false from a missing
    // parameter.
    return make(RouteNames::playQueue(), {{QStringLiteral("showAppBar"), QVariant(showAppBar)}});
}

NavRequest NavRequest::video(const QJsonValue &videoId, bool isOwnVideo, const QString &youTubeEmbedId,
                             const QString &videoUrl)
{
    // isYouTubeVideo is derived from the embed id, so the two cannot disagree. With an empty embed
    // id the flag is false, videoEmbedId is left out and videoUrl is what remains to play; with
    // one given, the flag is true and the id goes along.
    return make(RouteNames::videoPlayer(), {{QStringLiteral("videoId"), id(videoId)},
                                      {QStringLiteral("isOwnVideo"), QVariant(isOwnVideo)},
                                      {QStringLiteral("isYouTubeVideo"), QVariant(!youTubeEmbedId.isEmpty())},
                                      {QStringLiteral("videoEmbedId"), text(youTubeEmbedId)},
                                      {QStringLiteral("videoUrl"), text(videoUrl)}});
}

NavRequest NavRequest::songScreen(SongScreen screen, const QJsonObject &song)
{
    // Promotion is the starting route, which its case leaves unchanged.
    QString route = RouteNames::songPromotion();
    switch (screen) {
    case SongScreen::Promotion:
        break;
    case SongScreen::TransactionsHistory:
        route = RouteNames::songTransactionsHistory();
        break;
    case SongScreen::CustomSplits:
        route = RouteNames::songCustomSplits();
        break;
    case SongScreen::Metadata:
        route = RouteNames::songMetadata();
        break;
    }
    // Wrapped directly because json() would drop an empty object; the song is sent whatever it
    // holds.
    return make(route, {{QStringLiteral("songJSON"), QVariant::fromValue(QJsonValue(song))}});
}

NavRequest NavRequest::artistsMap() { return make(RouteNames::vectorMap()); }

NavRequest NavRequest::artistsMapAtMarker(const QJsonObject &marker)
{
    // The map factories share one route and each sets a different key, so a request carries at
    // most one kind of preselection. An empty marker opens the map as artistsMap() does.
    return make(RouteNames::vectorMap(), {{QStringLiteral("preselectedMarkerJSON"), json(marker)}});
}

NavRequest NavRequest::artistsMapAtPoint(double latitude, double longitude)
{
    // The object has two keys whatever the numbers are, so json() does not take it for empty, and
    // the point 0, 0 is sent like any other.
    const QJsonObject point{{QStringLiteral("latitude"), latitude}, {QStringLiteral("longitude"), longitude}};
    return make(RouteNames::vectorMap(), {{QStringLiteral("preselectedRegionLatLngJSON"), json(point)}});
}

NavRequest NavRequest::artistsMapOfLocation(const QString &locationName)
{
    return make(RouteNames::vectorMap(), {{QStringLiteral("preselectedLocationName"), text(locationName)}});
}

NavRequest NavRequest::drop(const QString &slug, const QString &creatorProfileKeyword)
{
    // The slug and the creator keyword are left out independently, so a request may carry just one
    // of them.
    return make(RouteNames::viewDrop(), {{QStringLiteral("dropSlug"), text(slug)},
                                   {QStringLiteral("dropCreatorProfileKeyword"), text(creatorProfileKeyword)}});
}

NavRequest NavRequest::collectible(const QString &tokenId)
{
    // This route names its parameter nftTokenId, while the tickets and scanner routes below use
    // tokenId; the keys are not interchangeable.
    return make(RouteNames::viewNFT(), {{QStringLiteral("nftTokenId"), text(tokenId)}});
}

NavRequest NavRequest::collectibleTickets(const QString &tokenId)
{
    return make(RouteNames::viewNFTTickets(), {{QStringLiteral("tokenId"), text(tokenId)}});
}

NavRequest NavRequest::ticketScanner(const QString &signature, const QString &tokenId)
{
    // An empty signature or token id is left out, so the scanner route can also be opened with
    // neither.
    return make(RouteNames::scanNFTTicket(), {{QStringLiteral("signature"), text(signature)}, {QStringLiteral("tokenId"), text(tokenId)}});
}

NavRequest NavRequest::mintedCollectible(const QString &tokenIdWithSerial)
{
    return make(RouteNames::viewMintedNFT(), {{QStringLiteral("tokenIdWithSerial"), text(tokenIdWithSerial)}});
}

NavRequest NavRequest::mintDrop() { return make(RouteNames::mintNFT()); }

NavRequest NavRequest::tierEditor(const QString &collectionName, const QString &boxName, int tierIndex)
{
    // tierIndex is sent for every value, 0 included, since an int has no absent state here.
    return make(RouteNames::addNFTTier(), {{QStringLiteral("hiveStorageCollectionName"), text(collectionName)},
                                     {QStringLiteral("hiveStorageBoxName"), text(boxName)},
                                     {QStringLiteral("tierIndex"), QVariant(tierIndex)}});
}

NavRequest NavRequest::visualVideo(const QString &videoUrl)
{
    return make(RouteNames::nftVisualVideoPlayer(), {{QStringLiteral("videoUrl"), text(videoUrl)}});
}

NavRequest NavRequest::galleryImagesViewer(const QString &sessionHandle)
{
    // Only a handle goes into the query, not the images themselves. The video viewer uses the same
    // key on its own route.
    return make(RouteNames::galleryImagesViewer(), {{QStringLiteral("viewerSession"), text(sessionHandle)}});
}

NavRequest NavRequest::galleryVideosViewer(const QString &sessionHandle)
{
    return make(RouteNames::galleryVideosViewer(), {{QStringLiteral("viewerSession"), text(sessionHandle)}});
}

NavRequest NavRequest::buyToken(const QString &selectedPlatform, const QJsonValue &buyPlatforms,
                                std::optional<double> defaultPlimToBuy)
{
    // Each argument can be absent by itself: empty platform text, a null JSON value or nullopt.
    // NavIntents::openBuyToken relies on this and passes only the amount, so an amount of 25 gives
    // a query with defaultPLIMToBuy as its sole entry.
    return make(RouteNames::buyToken(), {{QStringLiteral("selectedPlatform"), text(selectedPlatform)},
                                   {QStringLiteral("buyPlatformsJSON"), json(buyPlatforms)},
                                   {QStringLiteral("defaultPLIMToBuy"),
                                    defaultPlimToBuy ? QVariant(*defaultPlimToBuy) : QVariant()}});
}

NavRequest NavRequest::sellToken(const QString &selectedPlatform, const QJsonValue &sellPlatforms)
{
    // A null platform list is left out, but an empty array is a value and is sent. swapTokens
    // follows the same rule.
    return make(RouteNames::sellToken(), {{QStringLiteral("selectedPlatform"), text(selectedPlatform)},
                                    {QStringLiteral("sellPlatformsJSON"), json(sellPlatforms)}});
}

NavRequest NavRequest::swapTokens(const QString &selectedPlatform, const QJsonValue &swapPlatforms)
{
    return make(RouteNames::swapTokens(), {{QStringLiteral("selectedPlatform"), text(selectedPlatform)},
                                     {QStringLiteral("swapPlatformsJSON"), json(swapPlatforms)}});
}

NavRequest NavRequest::kycLevelSelection() { return make(RouteNames::kycLevelSelection()); }
NavRequest NavRequest::securitySettings() { return make(RouteNames::securitySettings()); }
NavRequest NavRequest::notificationSettings() { return make(RouteNames::notificationSettings()); }
NavRequest NavRequest::privacySettings() { return make(RouteNames::privacySettings()); }
NavRequest NavRequest::legalLinks() { return make(RouteNames::legalLinks()); }
NavRequest NavRequest::twoFactorSetup() { return make(RouteNames::twoFactorAuthenticationSetup()); }
NavRequest NavRequest::deactivateAccount() { return make(RouteNames::deactivateAccount()); }
NavRequest NavRequest::kycLevel2() { return make(RouteNames::kycLevel2()); }
NavRequest NavRequest::kycLevel3() { return make(RouteNames::kycLevel3()); }
NavRequest NavRequest::pages() { return make(RouteNames::pages()); }
NavRequest NavRequest::createPage() { return make(RouteNames::createPage()); }

NavRequest NavRequest::named(const QString &routeName)
{
    // Does not go through make(), so an unknown name is not logged; the caller can recognise it by
    // the empty route name. No parameters can be attached this way.
    if (!RouteTable::find(routeName))
        return NavRequest{};
    return NavRequest{routeName, {}};
}

