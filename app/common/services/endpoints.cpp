/*
 * Turns two tables of class, field and path rows into the accessor functions of the endpoint
 * classes and into lists that can be walked at run time. The same rows are expanded twice with
 * different macros, so an accessor and its list entry come from one line. The origin is read once
 * from PlatformConfig; each accessor joins it with its own path on the first call and returns that
 * stored string from then on. PlatformConfig must therefore give the wanted origin before the
 * first accessor, list or base address is asked for, because the value read then stays until the
 * process ends.
 */
#include "common/services/endpoints.h"

#include "common/services/platform_config.h"

// The joined addresses all start from this string. The local static is filled on the first call,
// and C++ makes other threads that arrive meanwhile wait until it is ready. If reading the origin
// throws, the static stays unset and the next call tries again. Each accessor calls this while
// filling its own static, so the origin is complete before any address built on it and is
// destroyed after them at exit.
const QString &endpointsBaseUrl()
{
    // A changed origin setting takes effect at the next start.
    static const QString origin = PlatformConfig::origin();
    // The reference is to the static, not to a temporary, so callers may keep it while the process
    // runs, but not use it once static objects are being destroyed at exit.
    return origin;
}

// Written by hand because it is the bare origin and has no path for a table row. The list from
// allEndpointFields() is made from the rows alone, so it holds no entry for this one.
const QString &KYCEndpoints::baseWebUrl()
{
    // Passes on the same object, not a copy, so this address and the prefix of the joined ones
    // cannot differ.
    return endpointsBaseUrl();
}

// Also outside the tables, for the same reason as KYCEndpoints::baseWebUrl(): allUrlLinks() lists
// the pages with a path and leaves this one out.
const QString &URLLinks::baseUrl()
{
    // Asking for this before any other address is enough to fix the origin for the whole process.
    return endpointsBaseUrl();
}

// One row per accessor: class, function name, path. X is the macro applied to each row. A row
// needs a matching static declaration in endpoints.h or its definition does not compile; a
// declaration without a row compiles but fails to link once it is called. Paths must be string
// literals and begin with "/", since they are joined to the origin with nothing between. Each row
// but the last ends in a backslash, and a "//" comment inside would swallow the rows after it. Two
// rows may share a path, as getAuctionBids and postBid do, but not a class and name.
#define ONDRIX_ENDPOINT_FIELDS(X) \
    X(AuthEndpoints, getMobileAppSettings, "/api/v1/mobile-app/app-settings") \
    X(AuthEndpoints, login, "/api/v1/auth/login") \
    X(AuthEndpoints, logout, "/logout") \
    X(AuthEndpoints, refreshJWTToken, "/api/v1/auth/token-refresh") \
    X(AuthEndpoints, register_, "/api/v1/auth/register") \
    X(AuthEndpoints, resendEmailVerificationCode, "/api/v1/auth/resend-verify-email") \
    X(AuthEndpoints, resetPasswordAndLogin, "/api/v1/password/reset-password-login-user") \
    X(AuthEndpoints, sendPasswordRecoveryEmailVerificationCode, "/api/v1/password/send-recovery-code") \
    X(AuthEndpoints, sendRegistrationVerificationCode, "/api/v1/auth/send-registration-email-verification-code") \
    X(AuthEndpoints, validateRegistrationData, "/api/v1/auth/validate-registration-data") \
    X(AuthEndpoints, verify2FA, "/api/v1/auth/verify-2fa") \
    X(AuthEndpoints, verifyEmailCode, "/api/v1/auth/verify-email-code") \
    X(AuthEndpoints, verifyJWTToken, "/api/v1/auth/token/verify") \
    X(DiscoverEndpoints, getFavoritesFeed, "/api/v1/home/favorites-feed") \
    X(DiscoverEndpoints, getListings, "/api/v1/discover/listings") \
    X(DiscoverEndpoints, getMapCoordinates, "/api/v1/discover/coordinates") \
    X(DiscoverEndpoints, getPlayableDiscoverPlaylistsSongs, "/api/v1/discover/playable-discover-playlists-songs") \
    X(DiscoverEndpoints, getPlayableDiscoverSongs, "/api/v1/discover/playable-discover-songs") \
    X(DiscoverEndpoints, getPopularPlaylists, "/api/v1/home/popular-playlists") \
    X(DiscoverEndpoints, getUrlPathFromFilters, "/api/v1/discover/url-path-from-filters") \
    X(FanMailEndpoints, blockUnblockConversation, "/api/v1/fanmail/stop-message-conversation") \
    X(FanMailEndpoints, chatMessage, "/api/v1/fanmail/chat-message") \
    X(FanMailEndpoints, conversation, "/api/v1/fanmail/message-conversation") \
    X(FanMailEndpoints, getChatMessagesWithProfile, "/api/v1/fanmail/chat-messages-with-profile") \
    X(FanMailEndpoints, getChats, "/api/v1/fanmail/chats") \
    X(FanMailEndpoints, getFanmailPageContext, "/api/v1/fan-mail-page-context") \
    X(FanMailEndpoints, getNewChats, "/api/v1/fanmail/new-chats") \
    X(FanMailEndpoints, getNewMessages, "/api/v1/fanmail/new-messages") \
    X(FanMailEndpoints, markMessagesAsRead, "/api/v1/fanmail/mark-messages-as-read") \
    X(FanMailEndpoints, searchChats, "/api/v1/fanmail/search-chats") \
    X(FanMailEndpoints, searchProfile, "/api/v1/fanmail/search-profiles") \
    X(HomeEndpoints, getHomeSections, "/api/v1/home/home-sections") \
    X(KYCEndpoints, desktopAppSumsubVerificationPage, "/kyc/desktop-app-sumsub-verification-page") \
    X(KYCEndpoints, getSumSubAccessToken, "/api/v1/access-token") \
    X(KYCEndpoints, kyc, "/api/v1/kyc") \
    X(KYCEndpoints, sendOTPToPhoneNumber, "/api/v1/send-otp-to-phone-number") \
    X(KYCEndpoints, verifyOTP, "/api/v1/verify-otp") \
    X(MusicEndpoints, addSongPromotionBudget, "/api/v1/dashboard/music/add-song-promotion-budget") \
    X(MusicEndpoints, album, "/api/v1/dashboard/music/album") \
    X(MusicEndpoints, albumCoverImage, "/api/v1/dashboard/music/album-cover-image") \
    X(MusicEndpoints, albumCoverVideo, "/api/v1/dashboard/music/album-cover-video") \
    X(MusicEndpoints, changeSongFirstStreamOption, "/api/v1/dashboard/music/change-song-first-stream-options") \
    X(MusicEndpoints, getPagedSongListens, "/api/v1/dashboard/music/paged-song-listens") \
    X(MusicEndpoints, getSongCustomSplits, "/api/v1/dashboard/music/song-custom-splits") \
    X(MusicEndpoints, getUserMusic, "/api/v1/dashboard/music/user-music") \
    X(MusicEndpoints, likeItem, "/api/v1/music/actions/like-item") \
    X(MusicEndpoints, reorderSongs, "/api/v1/dashboard/music/reorder-songs") \
    X(MusicEndpoints, saveArtistAgreement, "/api/v1/dashboard/music/save-artist-agreement") \
    X(MusicEndpoints, searchUserToAddToCustomSplits, "/api/v1/dashboard/music/search-user-to-add-to-custom-splits") \
    X(MusicEndpoints, song, "/api/v1/dashboard/music/song") \
    X(MusicEndpoints, songCoverImage, "/api/v1/dashboard/music/song-cover-image") \
    X(MusicEndpoints, songCoverVideo, "/api/v1/dashboard/music/song-cover-video") \
    X(MusicEndpoints, songCustomSplitsUser, "/api/v1/dashboard/music/song-custom-split-user") \
    X(MusicEndpoints, songProofOfRights, "/api/v1/song/song-proof-of-rights") \
    X(MusicEndpoints, songUploadFailed, "/api/v1/dashboard/music/song-upload-failed") \
    X(MusicEndpoints, toggleSongPrivate, "/api/v1/dashboard/music/toggle-song-private") \
    X(NFTEndpoints, buyNFT, "/api/v1/nft/buy-nft") \
    X(NFTEndpoints, claimAllMintedNFTs, "/api/v1/nft/claim-all-minted-nfts") \
    X(NFTEndpoints, claimMintedNFT, "/api/v1/nft/claim-minted-nft") \
    X(NFTEndpoints, createNFTDrop, "/api/v1/nft/create-nft-drop") \
    X(NFTEndpoints, delistNFT, "/api/v1/nft/delist-nft") \
    X(NFTEndpoints, getAccountIdNFTSerialNumbers, "/api/v1/nft/account-id-nft-serial-numbers") \
    X(NFTEndpoints, getAuctionBids, "/api/v1/bids") \
    X(NFTEndpoints, getDropAccessStatus, "/api/v1/nft/drop-access-status") \
    X(NFTEndpoints, getDropDetails, "/api/v1/nft/drop-details") \
    X(NFTEndpoints, getDropNFTs, "/api/v1/nft/drop-nfts") \
    X(NFTEndpoints, getHederaAccountNFTDetails, "/api/v1/nft/hedera-account-nft-details") \
    X(NFTEndpoints, getMintedNftById, "/api/v1/minted-nfts") \
    X(NFTEndpoints, getNFTAuctions, "/api/v1/auctions") \
    X(NFTEndpoints, getNFTByTokenId, "/api/v1/nft/nft-by-token-id") \
    X(NFTEndpoints, getNFTConstants, "/api/v1/nft/nft-constants") \
    X(NFTEndpoints, getNFTFees, "/api/v1/nft/fees") \
    X(NFTEndpoints, getNFTListingsByNFTId, "/api/v1/listings") \
    X(NFTEndpoints, getNFTOwnersByNFTId, "/api/v1/nft/nft-owners-by-nft-id") \
    X(NFTEndpoints, getNFTSongs, "/api/v1/nft/nft-songs") \
    X(NFTEndpoints, getNFTTickets, "/api/v1/nft/nft-tickets") \
    X(NFTEndpoints, getNFTUnlockables, "/api/v1/nft/nft-unlockables") \
    X(NFTEndpoints, getNFTVisuals, "/api/v1/nft/nft-visuals") \
    X(NFTEndpoints, postBid, "/api/v1/bids") \
    X(NFTEndpoints, relistAllNFTs, "/api/v1/nft/relist-all-nfts") \
    X(NFTEndpoints, scanNFTTicket, "/api/v1/nft/scan-nft-ticket") \
    X(NFTEndpoints, sellNFT, "/api/v1/nft/sell-nft") \
    X(NFTEndpoints, signUpForDropNotification, "/api/v1/nft/drop-notification-signup") \
    X(NFTEndpoints, uploadFileToNFTStorage, "/api/v1/nft/upload-to-nft-storage") \
    X(PageEndpoints, createPage, "/api/v1/dashboard/pages/create-page") \
    X(PageEndpoints, getPageMembers, "/api/v1/dashboard/pages/page-members") \
    X(PageEndpoints, getUserPages, "/api/v1/dashboard/pages/user-pages") \
    X(PageEndpoints, inviteUserToPage, "/api/v1/dashboard/pages/invite-user-to-page") \
    X(PageEndpoints, joinPage, "/api/v1/dashboard/pages/join-page") \
    X(PageEndpoints, makeMemberPageAdmin, "/api/v1/dashboard/pages/make-member-page-admin") \
    X(PageEndpoints, membershipSplit, "/api/v1/dashboard/pages/membership-split") \
    X(PageEndpoints, page, "/api/v1/dashboard/pages/page") \
    X(PageEndpoints, removeMemberAsAdmin, "/api/v1/dashboard/pages/remove-member-as-admin") \
    X(PageEndpoints, removePageMember, "/api/v1/dashboard/pages/remove-page-member") \
    X(PageEndpoints, searchUsersToInviteToPage, "/api/v1/dashboard/pages/search-users-to-invite-to-page") \
    X(PlayerEndpoints, getPlayableAlbumSongs, "/api/v1/music/player/playable-album-songs") \
    X(PlayerEndpoints, getPlayablePlaylistSongs, "/api/v1/music/player/playable-playlist-songs") \
    X(PlayerEndpoints, getPlayableProfileSongs, "/api/v1/music/player/playable-profile-songs") \
    X(PlayerEndpoints, getPlayableRadioSongs, "/api/v1/music/player/playable-radio-songs") \
    X(PlayerEndpoints, getSongPlayData, "/api/v1/music/player/song-play-data") \
    X(PlayerEndpoints, mobileAppVisualizerPage, "/player/mobile-app-viz") \
    X(PlayerEndpoints, recordSongListenOrVideoPlayEnd, "/api/v1/music/player/record-listen-or-video-play") \
    X(PlayerEndpoints, recordSongListenOrVideoPlayPause, "/api/v1/music/player/record-listen-pause") \
    X(PlayerEndpoints, recordSongListenOrVideoPlayResumption, "/api/v1/music/player/record-listen-resumption") \
    X(PlayerEndpoints, recordSongListenOrVideoPlayStart, "/api/v1/music/player/initiate-listen-record") \
    X(PlaylistEndpoints, addItemToPlayQueue, "/api/v1/playlist/queue/add-item-to-playlist-queue") \
    X(PlaylistEndpoints, clearPlayQueue, "/api/v1/playlist/queue/clear-playlist-queue") \
    X(PlaylistEndpoints, getPlaylistDetails, "/api/v1/playlist/playlist-details") \
    X(PlaylistEndpoints, getPlayQueue, "/api/v1/playlist/queue/playlist-queue") \
    X(PlaylistEndpoints, getUserPlaylists, "/api/v1/playlist/get-users-playlists") \
    X(PlaylistEndpoints, getViewPlaylistPageContext, "/api/v1/profile-page-context") \
    X(PlaylistEndpoints, playlist, "/api/v1/playlist") \
    X(PlaylistEndpoints, playlistSong, "/api/v1/playlist/playlist-song") \
    X(PlaylistEndpoints, removeSongFromPlayQueue, "/api/v1/playlist/queue/remove-song-from-playlist-queue") \
    X(PlaylistEndpoints, removeSongsFromPlayQueue, "/api/v1/playlist/queue/remove-songs-from-playlist-queue") \
    X(PlaylistEndpoints, reorderPlayQueue, "/api/v1/playlist/queue/reorder-playlist-queue") \
    X(PlaylistEndpoints, reorderSavedPlaylist, "/api/v1/playlist/reorder-saved-playlist-songs") \
    X(PlaylistEndpoints, savePlayQueueAsPlaylist, "/api/v1/playlist/queue/save-playlist-queue-as-playlist") \
    X(PlaylistEndpoints, togglePlaylistPrivate, "/api/v1/playlist/toggle-playlist-private") \
    X(PlaylistEndpoints, uploadPlaylistCover, "/api/v1/playlist/upload-playlist-cover") \
    X(ProfileEndpoints, addVideoUrlToGallery, "/api/v1/dashboard/profile/add-video-url-to-gallery") \
    X(ProfileEndpoints, addYouTubeVideoToGallery, "/api/v1/dashboard/profile/add-youtube-video-to-gallery") \
    X(ProfileEndpoints, bannerTexture, "/api/v1/dashboard/profile/banner-texture") \
    X(ProfileEndpoints, galleryPhoto, "/api/v1/dashboard/profile/gallery-photo") \
    X(ProfileEndpoints, galleryVideo, "/api/v1/dashboard/profile/gallery-video") \
    X(ProfileEndpoints, getAccountTypes, "/api/v1/profile/account-types") \
    X(ProfileEndpoints, getAllOnlineProfileSongs, "/api/v1/profile/all-online-profile-songs") \
    X(ProfileEndpoints, getPlayableProfilePlaylistsSongs, "/api/v1/profile/playable-profile-playlists-songs") \
    X(ProfileEndpoints, getProfileAboutDetails, "/api/v1/profile/profile-about-details") \
    X(ProfileEndpoints, getProfileActivityFeed, "/api/v1/profile/profile-activity-feed") \
    X(ProfileEndpoints, getProfileByKeyword, "/api/v1/profile/profile-by-keyword") \
    X(ProfileEndpoints, getProfileByWalletId, "/api/v1/profile/profile-by-wallet-id") \
    X(ProfileEndpoints, getProfileGallery, "/api/v1/profile/profile-gallery") \
    X(ProfileEndpoints, getProfileLibrarySectionData, "/api/v1/profile/profile-library-section-data") \
    X(ProfileEndpoints, getProfileLibrarySectionPlayableSongs, "/api/v1/profile/profile-library-section-playable-songs") \
    X(ProfileEndpoints, getProfileMusic, "/api/v1/profile/profile-music") \
    X(ProfileEndpoints, getProfileNFTDrops, "/api/v1/profile/profile-nft-drops") \
    X(ProfileEndpoints, getProfilePlaylists, "/api/v1/profile/profile-playlists") \
    X(ProfileEndpoints, getProfileTabs, "/api/v1/profile/profile-tabs") \
    X(ProfileEndpoints, getProfileUserWalletId, "/api/v1/profile/profile-user-wallet-id") \
    X(ProfileEndpoints, getProfileVisuals, "/api/v1/profile/profile-visuals") \
    X(ProfileEndpoints, getSpecializations, "/api/v1/profile/specializations") \
    X(ProfileEndpoints, getUser, "/api/v1/accounts/user") \
    X(ProfileEndpoints, getUserBySlug, "/api/v1/accounts/user-by-slug") \
    X(ProfileEndpoints, postStatusUpdate, "/api/v1/profile/post-status-update") \
    X(ProfileEndpoints, profile, "/api/v1/dashboard/profile/profile") \
    X(ProfileEndpoints, recordAppTourPageViews, "/api/v1/accounts/record-app-tour-page-views") \
    X(ProfileEndpoints, recordAppUse, "/api/v1/accounts/record-app-use") \
    X(ProfileEndpoints, reportProfile, "/api/v1/profile-report") \
    X(ProfileEndpoints, reportSong, "/api/v1/song-report") \
    X(ProfileEndpoints, setGalleryPhotoAsProfilePicture, "/api/v1/dashboard/profile/set-gallery-photo-as-profile-picture") \
    X(ProfileEndpoints, switchProfile, "/api/v1/profile/switch-profile") \
    X(ProfileEndpoints, tempBannerTexture, "/api/v1/dashboard/profile/temp-banner-texture") \
    X(ProfileEndpoints, uploadBanner, "/api/v1/dashboard/profile/upload-banner") \
    X(ProfileEndpoints, uploadTempBanner, "/api/v1/dashboard/profile/upload-temp-banner") \
    X(ReviewEndpoints, reviews, "/api/v1/reviews") \
    X(S3Endpoints, abortS3MultipartUpload, "/api/v1/s3/abort-s3-multipart-upload") \
    X(S3Endpoints, completeS3MultipartUpload, "/api/v1/s3/complete-s3-multipart-upload") \
    X(S3Endpoints, getS3SignedRequest, "/api/v1/s3/s3-signed-request") \
    X(S3Endpoints, getS3SignedRequestForSongUpload, "/api/v1/s3/s3-signed-request-for-song-upload") \
    X(SettingsEndpoints, changePassword, "/api/v1/settings/change-password") \
    X(SettingsEndpoints, deactivateAccount, "/api/v1/settings/deactivate-account") \
    X(SettingsEndpoints, deleteAccount, "/api/v1/settings/delete-account") \
    X(SettingsEndpoints, generateReferralCode, "/api/v1/settings/generate-referral-code") \
    X(SettingsEndpoints, get2FAStatus, "/api/v1/settings/two-factor-authentication-status") \
    X(SettingsEndpoints, getUserSettings, "/api/v1/settings/user-settings") \
    X(SettingsEndpoints, savePrivacyAndNotificationSettings, "/api/v1/settings/save-privacy-and-notification-settings") \
    X(SettingsEndpoints, send2FACode, "/api/v1/settings/send-two-factor-code") \
    X(SettingsEndpoints, sendSupportMessage, "/lead-message") \
    X(SettingsEndpoints, sendTokenTransfer2FACode, "/api/v1/wallet/send-code-to-allow-token-transfer") \
    X(SettingsEndpoints, twoFactor_ConfirmSetup, "/api/v1/settings/two-factor/setup/confirm") \
    X(SettingsEndpoints, twoFactor_DeleteDevice, "/api/v1/settings/two-factor/device/delete") \
    X(SettingsEndpoints, twoFactor_Devices, "/api/v1/settings/two-factor/devices") \
    X(SettingsEndpoints, twoFactor_InitiateSetup, "/api/v1/settings/two-factor/setup/initiate") \
    X(SettingsEndpoints, verify2FACode, "/api/v1/settings/verify-two-factor-code") \
    X(SongMetadataEndpoints, processCollaborationAction, "/api/v1/dashboard/music/process-collabo-request") \
    X(SongMetadataEndpoints, searchUsers, "/api/v1/dashboard/music/searched-persons") \
    X(SongMetadataEndpoints, songMetadata, "/api/v1/dashboard/music/song-meta-data") \
    X(SuggestionEndpoints, getAutocomplete, "/api/v1/dashboard/profile/autocomplete") \
    X(SuggestionEndpoints, locationSearch, "/api/v1/dashboard/profile/location-search") \
    X(TradePlimEndpoints, buyPlimWithBanxa, "/api/v1/trade-plim/buy-plim-with-banxa") \
    X(TradePlimEndpoints, buyPlimWithC14, "/api/v1/trade-plim/buy-plim-with-c14") \
    X(TradePlimEndpoints, buyPlimWithIndacoin, "/api/v1/trade-plim/buy-plim-with-indacoin") \
    X(TradePlimEndpoints, determineSaucerSwapSwapPath, "/api/v1/trade-plim/determine-saucerswap-swap-path") \
    X(TradePlimEndpoints, getBanxaPaymentMethods, "/api/v1/trade-plim/banxa-payment-methods") \
    X(TradePlimEndpoints, getBanxaSpotPrice, "/api/v1/trade-plim/banxa-spot-price") \
    X(TradePlimEndpoints, getBuyPlatforms, "/api/v1/trade-plim/buy-platforms") \
    X(TradePlimEndpoints, getExchanges, "/api/v1/trade-plim/exchanges") \
    X(TradePlimEndpoints, getSaucerSwapTokens, "/api/v1/trade-plim/saucerswap-tokens") \
    X(TradePlimEndpoints, getSellPlatforms, "/api/v1/trade-plim/sell-platforms") \
    X(TradePlimEndpoints, getStripeClientSecret, "/api/v1/trade-plim/stripe-client-secret") \
    X(TradePlimEndpoints, getSwapPlatforms, "/api/v1/trade-plim/swap-platforms") \
    X(TradePlimEndpoints, sellTokenWithBanxa, "/api/v1/trade-plim/sell-token-with-banxa") \
    X(TradePlimEndpoints, sellTokenWithC14, "/api/v1/trade-plim/sell-token-with-c14") \
    X(TradePlimEndpoints, swapTokens, "/api/v1/trade-plim/swap-tokens") \
    X(WalletEndpoints, associateToken, "/api/v1/wallet/associate-token") \
    X(WalletEndpoints, downloadWalletKeys, "/api/v1/wallet/download-wallet-keys") \
    X(WalletEndpoints, getPLIMBalance, "/api/v1/wallet/plim-balance") \
    X(WalletEndpoints, getPLIMRate, "/api/v1/trade-plim/price") \
    X(WalletEndpoints, getWallet, "/api/v1/wallet/wallet") \
    X(WalletEndpoints, getWalletTransactions, "/api/v1/wallet/wallet-transactions") \
    X(WalletEndpoints, getWalletTransactionTypes, "/api/v1/wallet/get-wallet-transaction-types") \
    X(WalletEndpoints, sendCodeToDownloadWalletKeys, "/api/v1/wallet/send-code-to-download-keys") \
    X(WalletEndpoints, sendToken, "/api/v1/wallet/send-token")

// Kept apart from the endpoint table so that these web pages reach allUrlLinks() and not
// allEndpointFields(). The row rules are the same. Three of the paths already carry
// "?mobile=true", so a caller adding a parameter to those must join it with "&", while the risk
// summary and the report page have no query yet and would need "?".
#define ONDRIX_URL_LINK_FIELDS(X) \
    X(URLLinks, artistAgreementUrl, "/artist-agreement?mobile=true") \
    X(URLLinks, cryptoRiskSummaryUrl, "/risk-summary") \
    X(URLLinks, privacyUrl, "/privacy-policy?mobile=true") \
    X(URLLinks, reportIllegalContentFormUrl, "/report-content") \
    X(URLLinks, termsUrl, "/terms?mobile=true")

// Makes one accessor from a row. For example (AuthEndpoints, login, "/api/v1/auth/login") becomes
// the body of AuthEndpoints::login(), whose static holds the origin followed by
// "/api/v1/auth/login". The string is joined on the first call only; later calls return the same
// object, which is why a reference can be returned. QStringLiteral takes only a literal, so a path
// worked out at run time cannot go in a row. Each function has its own static, even where two rows
// have the same path.
#define ONDRIX_DEFINE_FIELD(cls, field, path) \
    const QString &cls::field() \
    { \
        static const QString url = endpointsBaseUrl() + QStringLiteral(path); \
        return url; \
    }

// Here the rows become real function definitions, one after another without separators, since each
// expansion ends in its own closing brace. The class declarations must already be visible at this
// point, because a member function can be defined only for a class that declares it. Nothing is
// joined yet: this only defines the functions, and an address that is never asked for is never
// built.
ONDRIX_ENDPOINT_FIELDS(ONDRIX_DEFINE_FIELD)
ONDRIX_URL_LINK_FIELDS(ONDRIX_DEFINE_FIELD)

namespace {
// A field whose name is a C++ keyword carries a trailing "_" in code only.
QString fieldName(QString name)
{
    // Removes one underscore at most, and only from the end: "register_" becomes "register", while
    // "twoFactor_Devices" keeps the one inside. An empty name passes through unchanged. A new
    // field should end in "_" only to get round a keyword, as the list would otherwise show it
    // without its last character.
    if (name.endsWith(QLatin1Char('_')))
        name.chop(1);
    // The parameter was taken by value, so the cut above changed only this function's own copy.
    return name;
}
} // namespace

// Makes one list element from a row. "#" turns the class and field tokens into text, so
// (AuthEndpoints, register_, ...) gives the names "AuthEndpoints" and "register" while the code
// still calls AuthEndpoints::register_(). The path argument is not used: the address comes from
// the accessor itself, so the list shows exactly what callers get. The comma at the end separates
// the elements, and C++ allows it after the last one too. The values follow the member order of
// EndpointEntry.
#define ONDRIX_FIELD_ENTRY(cls, field, path) \
    EndpointEntry{QStringLiteral(#cls), fieldName(QStringLiteral(#field)), cls::field()},

// Builds a new list on each call, in the order of the table rows. It calls every accessor in the
// table, so the first use also reads the origin, if nothing has done so before, and joins all
// addresses not yet asked for. Callers own the result and may sort or change it without touching
// the stored strings.
QList<EndpointEntry> allEndpointFields()
{
    // The expanded rows form a braced initializer, evaluated from left to right, so list order is
    // row order. Copying the addresses into the entries is cheap, as QString shares its data until
    // one side is changed.
    return {ONDRIX_ENDPOINT_FIELDS(ONDRIX_FIELD_ENTRY)};
}

// Works as allEndpointFields() does, but over the smaller table. The two lists have no row in
// common, so code that needs every joined address has to take both.
QList<EndpointEntry> allUrlLinks()
{
    // The same entry macro serves here, so className is "URLLinks" in each element.
    return {ONDRIX_URL_LINK_FIELDS(ONDRIX_FIELD_ENTRY)};
}
