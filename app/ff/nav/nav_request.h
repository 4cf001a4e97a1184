#pragma once
// Where the program can go, asked for by what the page shows ("the profile
// of this keyword", "the reviews of this song") and not by route name. Each
// destination names its route and turns its values into the route's
// parameter text here, once; the router takes the request as it stands
// (AppRouter::push/go/replace, QML: NavIntents).

#include "ff/nav/nav.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

struct NavRequest {
    QString routeName;
    QueryParams query;

    bool isValid() const { return !routeName.isEmpty(); }
    // On the application's router (false without one, or for an invalid
    // request): the page on top, the whole location, in place of the top page.
    bool push() const;
    bool go() const;
    bool replace() const;
    friend bool operator==(const NavRequest &, const NavRequest &) = default;

    // ---- onboarding ----
    static NavRequest welcome();
    static NavRequest signIn();
    static NavRequest signUp();
    static NavRequest forgotPassword();
    static NavRequest twoFactorCode();
    static NavRequest emailVerification(const QString &email);
    static NavRequest changePassword();
    // The registration steps pass a handle to the answers kept in memory.
    enum class RegistrationStep { AccountType, Specialization, Genre, Instrument };
    static NavRequest registrationStep(RegistrationStep step, const QString &draftHandle);

    // ---- the shell's branches ----
    static NavRequest home();
    static NavRequest discover();
    static NavRequest wallet();
    // With the buy/sell sheet open, or said to be closed; none: not said.
    static NavRequest settings(std::optional<bool> showBuySellSheet = std::nullopt);
    static NavRequest fanmail();
    static NavRequest moreListings(const QJsonObject &section);
    static NavRequest moreListingsTitled(const QString &sectionTitle);

    // ---- profiles ----
    // By keyword; with the profile's listing when the caller has it, so the
    // page shows it at once.
    static NavRequest profile(const QString &keyword, const QJsonObject &profileListing = {});
    static NavRequest profileLibrary();
    static NavRequest profilePlaylists(const QJsonObject &profile);
    static NavRequest gallery(const QString &profileKeyword);
    // With the profile map the page already shows.
    static NavRequest galleryOf(const QJsonObject &profile);
    static NavRequest profileLibraryOf(const QJsonObject &profile);
    static NavRequest activity(const QJsonObject &profile);
    // The profile's collectible drops, or the collectibles its wallet owns.
    static NavRequest ownedDropsCollectibles(const QJsonObject &profile, bool isDropsView, const QString &pageTitle);
    static NavRequest fanmailChat(const QJsonValue &counterpartyProfile, const QJsonValue &ownProfile);

    // ---- music and videos ----
    // By id, with the listing when the caller has it.
    static NavRequest playlist(const QJsonValue &playlistId, const QJsonObject &playlistListing = {});
    // A playlist named in a web address: its keyword and its creator's.
    static NavRequest playlistByKeyword(const QString &playlistKeyword, const QString &creatorKeyword);
    // The reviews of an entity ("song", "album", "playlist", "profile",
    // "video"); the entity and its listing are optional.
    static NavRequest reviews(const QString &entityType, const QJsonValue &entityId, const QJsonObject &entity = {},
                              const QJsonObject &listing = {});
    static NavRequest playQueue(bool showAppBar = true);
    static NavRequest video(const QJsonValue &videoId, bool isOwnVideo, const QString &youTubeEmbedId,
                            const QString &videoUrl);
    // The screens of a song's owner.
    enum class SongScreen { Promotion, TransactionsHistory, CustomSplits, Metadata };
    static NavRequest songScreen(SongScreen screen, const QJsonObject &song);
    static NavRequest artistsMap();
    static NavRequest artistsMapAtMarker(const QJsonObject &marker);
    static NavRequest artistsMapAtPoint(double latitude, double longitude);
    static NavRequest artistsMapOfLocation(const QString &locationName);

    // ---- collectibles and tokens ----
    static NavRequest drop(const QString &slug, const QString &creatorProfileKeyword);
    static NavRequest collectible(const QString &tokenId);
    static NavRequest mintedCollectible(const QString &tokenIdWithSerial);
    // The event tickets the user holds of one collectible.
    static NavRequest collectibleTickets(const QString &tokenId);
    // The door scanner of an event: its scan signature and the event collectible's token.
    static NavRequest ticketScanner(const QString &signature, const QString &tokenId);
    static NavRequest mintDrop();
    // One tier of a stored minting draft: its collection, box and position.
    static NavRequest tierEditor(const QString &collectionName, const QString &boxName, int tierIndex);
    static NavRequest visualVideo(const QString &videoUrl);
    // The full-window gallery viewers, by the handle of what they show
    // (GalleryViewers::put).
    static NavRequest galleryImagesViewer(const QString &sessionHandle);
    static NavRequest galleryVideosViewer(const QString &sessionHandle);
    static NavRequest buyToken(const QString &selectedPlatform, const QJsonValue &buyPlatforms = {},
                               std::optional<double> defaultPlimToBuy = std::nullopt);
    static NavRequest sellToken(const QString &selectedPlatform, const QJsonValue &sellPlatforms);
    static NavRequest swapTokens(const QString &selectedPlatform, const QJsonValue &swapPlatforms = {});

    // ---- account ----
    static NavRequest kycLevelSelection();
    static NavRequest securitySettings();
    static NavRequest notificationSettings();
    static NavRequest privacySettings();
    static NavRequest legalLinks();
    static NavRequest twoFactorSetup();
    static NavRequest deactivateAccount();
    static NavRequest kycLevel2();
    static NavRequest kycLevel3();
    static NavRequest pages();
    // Closes with "refreshPages" once a page was created.
    static NavRequest createPage();

    // ---- by route name, for the tables that map outside names (deep links)
    // to routes; an unknown name gives an invalid request ----
    static NavRequest named(const QString &routeName);
};

Q_DECLARE_METATYPE(NavRequest)
