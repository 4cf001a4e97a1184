/*
 * Declares the web service's addresses as static functions grouped into classes that serve only as
 * named scopes. Each function returns a reference to a string that is built once on top of
 * endpointsBaseUrl(), so the classes hold no state of their own. The bodies come from tables in
 * endpoints.cpp, which means that adding, renaming or removing an address takes a change in both
 * places. The two list functions at the end turn the same tables into EndpointEntry values, for
 * code that needs to go through the addresses instead of naming one.
 */
#pragma once
// Every address of the platform's web service: the origin followed by the path,
// made on first read and kept for the life of the process. Callers append at
// most "/" and an identifier, or query parameters.

#include <QList>
#include <QString>

// The origin every field is built on (read once).
const QString &endpointsBaseUrl();

// The paths do not share one prefix: the password calls are under "/api/v1/password", the app
// settings under "/api/v1/mobile-app", and the others, apart from logout, under "/api/v1/auth".
class AuthEndpoints {
public:
    // Stops a plain variable of this type from being declared, as there is nothing to hold: all
    // members are static. The other classes here do the same.
    AuthEndpoints() = delete;
    static const QString &getMobileAppSettings();
    static const QString &login();
    // Sits directly under the origin, without the "/api/v1" prefix that the rest of this class
    // has.
    static const QString &logout();
    static const QString &refreshJWTToken();
    // "register" is a C++ keyword.
    static const QString &register_();
    static const QString &resendEmailVerificationCode();
    static const QString &resetPasswordAndLogin();
    static const QString &sendPasswordRecoveryEmailVerificationCode();
    static const QString &sendRegistrationVerificationCode();
    static const QString &validateRegistrationData();
    static const QString &verify2FA();
    static const QString &verifyEmailCode();
    static const QString &verifyJWTToken();
};

// The favorites feed and the popular playlists are under "/api/v1/home", the others under
// "/api/v1/discover".
class DiscoverEndpoints {
public:
    DiscoverEndpoints() = delete;
    static const QString &getFavoritesFeed();
    static const QString &getListings();
    static const QString &getMapCoordinates();
    static const QString &getPlayableDiscoverPlaylistsSongs();
    static const QString &getPlayableDiscoverSongs();
    static const QString &getPopularPlaylists();
    static const QString &getUrlPathFromFilters();
};

class FanMailEndpoints {
public:
    FanMailEndpoints() = delete;
    // The path ends in "stop-message-conversation", so a search for the field name will not find
    // it in request logs.
    static const QString &blockUnblockConversation();
    static const QString &chatMessage();
    static const QString &conversation();
    static const QString &getChatMessagesWithProfile();
    static const QString &getChats();
    // The one path here outside "/api/v1/fanmail": it is "/api/v1/fan-mail-page-context", with a
    // hyphen in "fan-mail".
    static const QString &getFanmailPageContext();
    static const QString &getNewChats();
    static const QString &getNewMessages();
    static const QString &markMessagesAsRead();
    static const QString &searchChats();
    static const QString &searchProfile();
};

class HomeEndpoints {
public:
    HomeEndpoints() = delete;
    static const QString &getHomeSections();
};

// Besides the API calls this holds a web page and the bare origin, so not every member is an
// "/api/v1" address.
class KYCEndpoints {
public:
    KYCEndpoints() = delete;
    // Origin of the verification web page.
    static const QString &baseWebUrl();
    // A page path, "/kyc/...", already joined to the origin; do not put baseWebUrl() in front of
    // it again.
    static const QString &desktopAppSumsubVerificationPage();
    static const QString &getSumSubAccessToken();
    static const QString &kyc();
    static const QString &sendOTPToPhoneNumber();
    static const QString &verifyOTP();
};

// All under "/api/v1/dashboard/music" except likeItem ("/api/v1/music/actions") and
// songProofOfRights ("/api/v1/song").
class MusicEndpoints {
public:
    MusicEndpoints() = delete;
    static const QString &addSongPromotionBudget();
    static const QString &album();
    static const QString &albumCoverImage();
    static const QString &albumCoverVideo();
    static const QString &changeSongFirstStreamOption();
    static const QString &getPagedSongListens();
    static const QString &getSongCustomSplits();
    static const QString &getUserMusic();
    static const QString &likeItem();
    static const QString &reorderSongs();
    static const QString &saveArtistAgreement();
    static const QString &searchUserToAddToCustomSplits();
    static const QString &song();
    static const QString &songCoverImage();
    static const QString &songCoverVideo();
    static const QString &songCustomSplitsUser();
    static const QString &songProofOfRights();
    static const QString &songUploadFailed();
    static const QString &toggleSongPrivate();
};

// Five members are outside "/api/v1/nft": the two for bids, and those for minted NFTs, auctions
// and listings, which sit directly under "/api/v1".
class NFTEndpoints {
public:
    NFTEndpoints() = delete;
    static const QString &buyNFT();
    static const QString &claimAllMintedNFTs();
    static const QString &claimMintedNFT();
    static const QString &createNFTDrop();
    static const QString &delistNFT();
    static const QString &getAccountIdNFTSerialNumbers();
    // Has the same text as postBid(), so the address alone does not tell the two apart.
    static const QString &getAuctionBids();
    static const QString &getDropAccessStatus();
    static const QString &getDropDetails();
    static const QString &getDropNFTs();
    static const QString &getHederaAccountNFTDetails();
    static const QString &getMintedNftById();
    static const QString &getNFTAuctions();
    static const QString &getNFTByTokenId();
    static const QString &getNFTConstants();
    static const QString &getNFTFees();
    static const QString &getNFTListingsByNFTId();
    static const QString &getNFTOwnersByNFTId();
    static const QString &getNFTSongs();
    static const QString &getNFTTickets();
    static const QString &getNFTUnlockables();
    static const QString &getNFTVisuals();
    static const QString &postBid();
    static const QString &relistAllNFTs();
    static const QString &scanNFTTicket();
    static const QString &sellNFT();
    static const QString &signUpForDropNotification();
    static const QString &uploadFileToNFTStorage();
};

class PageEndpoints {
public:
    PageEndpoints() = delete;
    static const QString &createPage();
    static const QString &getPageMembers();
    static const QString &getUserPages();
    static const QString &inviteUserToPage();
    static const QString &joinPage();
    static const QString &makeMemberPageAdmin();
    static const QString &membershipSplit();
    static const QString &page();
    static const QString &removeMemberAsAdmin();
    static const QString &removePageMember();
    static const QString &searchUsersToInviteToPage();
};

// The visualizer page is under "/player"; the rest share "/api/v1/music/player".
class PlayerEndpoints {
public:
    PlayerEndpoints() = delete;
    static const QString &getPlayableAlbumSongs();
    static const QString &getPlayablePlaylistSongs();
    static const QString &getPlayableProfileSongs();
    static const QString &getPlayableRadioSongs();
    static const QString &getSongPlayData();
    static const QString &mobileAppVisualizerPage();
    // The path is "record-listen-or-video-play", with no word for the end, unlike those for pause
    // and resumption.
    static const QString &recordSongListenOrVideoPlayEnd();
    static const QString &recordSongListenOrVideoPlayPause();
    static const QString &recordSongListenOrVideoPlayResumption();
    // The path is "initiate-listen-record", which does not follow the pattern of the other three
    // record calls.
    static const QString &recordSongListenOrVideoPlayStart();
};

class PlaylistEndpoints {
public:
    PlaylistEndpoints() = delete;
    static const QString &addItemToPlayQueue();
    static const QString &clearPlayQueue();
    static const QString &getPlaylistDetails();
    static const QString &getPlayQueue();
    static const QString &getUserPlaylists();
    // Uses "/api/v1/profile-page-context", outside the "/api/v1/playlist" prefix of the other
    // members.
    static const QString &getViewPlaylistPageContext();
    // This address is also the beginning of most others in the class, so comparing by prefix would
    // match those as well.
    static const QString &playlist();
    static const QString &playlistSong();
    static const QString &removeSongFromPlayQueue();
    static const QString &removeSongsFromPlayQueue();
    static const QString &reorderPlayQueue();
    static const QString &reorderSavedPlaylist();
    static const QString &savePlayQueueAsPlaylist();
    static const QString &togglePlaylistPrivate();
    static const QString &uploadPlaylistCover();
};

// Spread over several prefixes: "/api/v1/dashboard/profile", "/api/v1/profile", "/api/v1/accounts"
// for the user and app-use calls, and the two reports directly under "/api/v1".
class ProfileEndpoints {
public:
    ProfileEndpoints() = delete;
    static const QString &addVideoUrlToGallery();
    static const QString &addYouTubeVideoToGallery();
    static const QString &bannerTexture();
    static const QString &galleryPhoto();
    static const QString &galleryVideo();
    static const QString &getAccountTypes();
    static const QString &getAllOnlineProfileSongs();
    static const QString &getPlayableProfilePlaylistsSongs();
    static const QString &getProfileAboutDetails();
    static const QString &getProfileActivityFeed();
    static const QString &getProfileByKeyword();
    static const QString &getProfileByWalletId();
    static const QString &getProfileGallery();
    static const QString &getProfileLibrarySectionData();
    static const QString &getProfileLibrarySectionPlayableSongs();
    static const QString &getProfileMusic();
    static const QString &getProfileNFTDrops();
    static const QString &getProfilePlaylists();
    static const QString &getProfileTabs();
    static const QString &getProfileUserWalletId();
    static const QString &getProfileVisuals();
    static const QString &getSpecializations();
    static const QString &getUser();
    static const QString &getUserBySlug();
    static const QString &postStatusUpdate();
    static const QString &profile();
    static const QString &recordAppTourPageViews();
    static const QString &recordAppUse();
    static const QString &reportProfile();
    static const QString &reportSong();
    static const QString &setGalleryPhotoAsProfilePicture();
    static const QString &switchProfile();
    static const QString &tempBannerTexture();
    static const QString &uploadBanner();
    static const QString &uploadTempBanner();
};

class ReviewEndpoints {
public:
    ReviewEndpoints() = delete;
    static const QString &reviews();
};

// These are addresses on the platform's own origin that deal with S3 uploads, not addresses of S3
// itself.
class S3Endpoints {
public:
    S3Endpoints() = delete;
    static const QString &abortS3MultipartUpload();
    static const QString &completeS3MultipartUpload();
    static const QString &getS3SignedRequest();
    static const QString &getS3SignedRequestForSongUpload();
};

// Two members leave "/api/v1/settings": the support message goes to "/lead-message" and the token
// transfer code to "/api/v1/wallet".
class SettingsEndpoints {
public:
    SettingsEndpoints() = delete;
    static const QString &changePassword();
    static const QString &deactivateAccount();
    static const QString &deleteAccount();
    static const QString &generateReferralCode();
    static const QString &get2FAStatus();
    static const QString &getUserSettings();
    static const QString &savePrivacyAndNotificationSettings();
    static const QString &send2FACode();
    static const QString &sendSupportMessage();
    static const QString &sendTokenTransfer2FACode();
    // The underscore inside the name is part of it and stays in the entry list; only one at the
    // end is cut.
    static const QString &twoFactor_ConfirmSetup();
    static const QString &twoFactor_DeleteDevice();
    static const QString &twoFactor_Devices();
    static const QString &twoFactor_InitiateSetup();
    static const QString &verify2FACode();
};

class SongMetadataEndpoints {
public:
    SongMetadataEndpoints() = delete;
    static const QString &processCollaborationAction();
    static const QString &searchUsers();
    static const QString &songMetadata();
};

class SuggestionEndpoints {
public:
    SuggestionEndpoints() = delete;
    static const QString &getAutocomplete();
    static const QString &locationSearch();
};

// Even where a name mentions an outside payment or exchange service, the address is on the
// platform's origin, under "/api/v1/trade-plim".
class TradePlimEndpoints {
public:
    TradePlimEndpoints() = delete;
    static const QString &buyPlimWithBanxa();
    static const QString &buyPlimWithC14();
    static const QString &buyPlimWithIndacoin();
    static const QString &determineSaucerSwapSwapPath();
    static const QString &getBanxaPaymentMethods();
    static const QString &getBanxaSpotPrice();
    static const QString &getBuyPlatforms();
    static const QString &getExchanges();
    static const QString &getSaucerSwapTokens();
    static const QString &getSellPlatforms();
    static const QString &getStripeClientSecret();
    static const QString &getSwapPlatforms();
    static const QString &sellTokenWithBanxa();
    static const QString &sellTokenWithC14();
    static const QString &swapTokens();
};

class WalletEndpoints {
public:
    WalletEndpoints() = delete;
    static const QString &associateToken();
    static const QString &downloadWalletKeys();
    static const QString &getPLIMBalance();
    // The rate is read from "/api/v1/trade-plim/price", not from the wallet prefix that the other
    // members use.
    static const QString &getPLIMRate();
    static const QString &getWallet();
    static const QString &getWalletTransactions();
    static const QString &getWalletTransactionTypes();
    static const QString &sendCodeToDownloadWalletKeys();
    static const QString &sendToken();
};

// Pages of the web site, not API calls. Check for an existing query before adding parameters,
// since some of these addresses already have one.
class URLLinks {
public:
    URLLinks() = delete;
    static const QString &baseUrl();
    static const QString &artistAgreementUrl();
    static const QString &cryptoRiskSummaryUrl();
    static const QString &privacyUrl();
    static const QString &reportIllegalContentFormUrl();
    static const QString &termsUrl();
};

// Filled by position in endpoints.cpp, and all three members are strings, so changing their order
// would compile and silently swap the values.
struct EndpointEntry {
    QString className;
    // The name without the underscore added for a C++ keyword. Together with className it
    // identifies an entry; url does not, as two fields can share one.
    QString fieldName;
    QString url;
};

// Every field of the endpoint classes (not URLLinks), by class and field name.
QList<EndpointEntry> allEndpointFields();
// The web pages of URLLinks.
QList<EndpointEntry> allUrlLinks();
