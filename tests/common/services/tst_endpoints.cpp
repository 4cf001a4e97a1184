// The endpoint catalogue: every field is the origin followed by its path, the
// origin is read once, and the table others iterate matches the accessors.

#include "support/test_registry.h"
#include "common/services/endpoints.h"

#include <QHash>
#include <QSet>
#include <QtTest>

namespace {

// Compares a separate copy of the catalogue with the accessors and with the lists from
// allEndpointFields and allUrlLinks. Each row ties a class and field name to an accessor and a
// path, and the expected URL is kOrigin followed by that path. initTestCase must set the origin
// before any accessor runs, since the first read fixes it for the whole process. The tests after
// it build on that origin: first accessor by accessor, then list by list, then for shared URLs and
// path prefixes. They compare strings and send no requests.
struct Expected {
    // Must match the className that the lists report, letter for letter, since it becomes the
    // first half of the lookup key. It also decides where a row belongs: rows of URLLinks are
    // compared with allUrlLinks, the others with allEndpointFields.
    const char *className;
    // The name as the lists report it, which need not be the C++ name. The row named register
    // points to the accessor register_, because register is a reserved word in C++ and cannot name
    // a function.
    const char *fieldName;
    // Points to a static accessor without parameters. The reference in the return type matters: it
    // lets the data function compare the addresses of two results. An accessor that returned a
    // QString by value would not convert to this type, so its row would not compile.
    const QString &(*accessor)();
    // Starts with a slash and is joined to kOrigin without a separator; without the slash the port
    // and path would run together as 8123logout. A query counts as part of the path, as in
    // /terms?mobile=true.
    const char *path;
};

// Class, field, accessor and path of every field, as the platform defines them.
const Expected kExpected[] = {
    {"AuthEndpoints", "getMobileAppSettings", &AuthEndpoints::getMobileAppSettings, "/api/v1/mobile-app/app-settings"},
    {"AuthEndpoints", "login", &AuthEndpoints::login, "/api/v1/auth/login"},
    {"AuthEndpoints", "logout", &AuthEndpoints::logout, "/logout"},
    {"AuthEndpoints", "refreshJWTToken", &AuthEndpoints::refreshJWTToken, "/api/v1/auth/token-refresh"},
    {"AuthEndpoints", "register", &AuthEndpoints::register_, "/api/v1/auth/register"},
    {"AuthEndpoints", "resendEmailVerificationCode", &AuthEndpoints::resendEmailVerificationCode, "/api/v1/auth/resend-verify-email"},
    {"AuthEndpoints", "resetPasswordAndLogin", &AuthEndpoints::resetPasswordAndLogin, "/api/v1/password/reset-password-login-user"},
    {"AuthEndpoints", "sendPasswordRecoveryEmailVerificationCode", &AuthEndpoints::sendPasswordRecoveryEmailVerificationCode, "/api/v1/password/send-recovery-code"},
    {"AuthEndpoints", "sendRegistrationVerificationCode", &AuthEndpoints::sendRegistrationVerificationCode, "/api/v1/auth/send-registration-email-verification-code"},
    {"AuthEndpoints", "validateRegistrationData", &AuthEndpoints::validateRegistrationData, "/api/v1/auth/validate-registration-data"},
    {"AuthEndpoints", "verify2FA", &AuthEndpoints::verify2FA, "/api/v1/auth/verify-2fa"},
    {"AuthEndpoints", "verifyEmailCode", &AuthEndpoints::verifyEmailCode, "/api/v1/auth/verify-email-code"},
    {"AuthEndpoints", "verifyJWTToken", &AuthEndpoints::verifyJWTToken, "/api/v1/auth/token/verify"},
    {"DiscoverEndpoints", "getFavoritesFeed", &DiscoverEndpoints::getFavoritesFeed, "/api/v1/home/favorites-feed"},
    {"DiscoverEndpoints", "getListings", &DiscoverEndpoints::getListings, "/api/v1/discover/listings"},
    {"DiscoverEndpoints", "getMapCoordinates", &DiscoverEndpoints::getMapCoordinates, "/api/v1/discover/coordinates"},
    {"DiscoverEndpoints", "getPlayableDiscoverPlaylistsSongs", &DiscoverEndpoints::getPlayableDiscoverPlaylistsSongs, "/api/v1/discover/playable-discover-playlists-songs"},
    {"DiscoverEndpoints", "getPlayableDiscoverSongs", &DiscoverEndpoints::getPlayableDiscoverSongs, "/api/v1/discover/playable-discover-songs"},
    {"DiscoverEndpoints", "getPopularPlaylists", &DiscoverEndpoints::getPopularPlaylists, "/api/v1/home/popular-playlists"},
    {"DiscoverEndpoints", "getUrlPathFromFilters", &DiscoverEndpoints::getUrlPathFromFilters, "/api/v1/discover/url-path-from-filters"},
    {"FanMailEndpoints", "blockUnblockConversation", &FanMailEndpoints::blockUnblockConversation, "/api/v1/fanmail/stop-message-conversation"},
    {"FanMailEndpoints", "chatMessage", &FanMailEndpoints::chatMessage, "/api/v1/fanmail/chat-message"},
    {"FanMailEndpoints", "conversation", &FanMailEndpoints::conversation, "/api/v1/fanmail/message-conversation"},
    {"FanMailEndpoints", "getChatMessagesWithProfile", &FanMailEndpoints::getChatMessagesWithProfile, "/api/v1/fanmail/chat-messages-with-profile"},
    {"FanMailEndpoints", "getChats", &FanMailEndpoints::getChats, "/api/v1/fanmail/chats"},
    {"FanMailEndpoints", "getFanmailPageContext", &FanMailEndpoints::getFanmailPageContext, "/api/v1/fan-mail-page-context"},
    {"FanMailEndpoints", "getNewChats", &FanMailEndpoints::getNewChats, "/api/v1/fanmail/new-chats"},
    {"FanMailEndpoints", "getNewMessages", &FanMailEndpoints::getNewMessages, "/api/v1/fanmail/new-messages"},
    {"FanMailEndpoints", "markMessagesAsRead", &FanMailEndpoints::markMessagesAsRead, "/api/v1/fanmail/mark-messages-as-read"},
    {"FanMailEndpoints", "searchChats", &FanMailEndpoints::searchChats, "/api/v1/fanmail/search-chats"},
    {"FanMailEndpoints", "searchProfile", &FanMailEndpoints::searchProfile, "/api/v1/fanmail/search-profiles"},
    {"HomeEndpoints", "getHomeSections", &HomeEndpoints::getHomeSections, "/api/v1/home/home-sections"},
    {"KYCEndpoints", "desktopAppSumsubVerificationPage", &KYCEndpoints::desktopAppSumsubVerificationPage, "/kyc/desktop-app-sumsub-verification-page"},
    {"KYCEndpoints", "getSumSubAccessToken", &KYCEndpoints::getSumSubAccessToken, "/api/v1/access-token"},
    {"KYCEndpoints", "kyc", &KYCEndpoints::kyc, "/api/v1/kyc"},
    {"KYCEndpoints", "sendOTPToPhoneNumber", &KYCEndpoints::sendOTPToPhoneNumber, "/api/v1/send-otp-to-phone-number"},
    {"KYCEndpoints", "verifyOTP", &KYCEndpoints::verifyOTP, "/api/v1/verify-otp"},
    {"MusicEndpoints", "addSongPromotionBudget", &MusicEndpoints::addSongPromotionBudget, "/api/v1/dashboard/music/add-song-promotion-budget"},
    {"MusicEndpoints", "album", &MusicEndpoints::album, "/api/v1/dashboard/music/album"},
    {"MusicEndpoints", "albumCoverImage", &MusicEndpoints::albumCoverImage, "/api/v1/dashboard/music/album-cover-image"},
    {"MusicEndpoints", "albumCoverVideo", &MusicEndpoints::albumCoverVideo, "/api/v1/dashboard/music/album-cover-video"},
    {"MusicEndpoints", "changeSongFirstStreamOption", &MusicEndpoints::changeSongFirstStreamOption, "/api/v1/dashboard/music/change-song-first-stream-options"},
    {"MusicEndpoints", "getPagedSongListens", &MusicEndpoints::getPagedSongListens, "/api/v1/dashboard/music/paged-song-listens"},
    {"MusicEndpoints", "getSongCustomSplits", &MusicEndpoints::getSongCustomSplits, "/api/v1/dashboard/music/song-custom-splits"},
    {"MusicEndpoints", "getUserMusic", &MusicEndpoints::getUserMusic, "/api/v1/dashboard/music/user-music"},
    {"MusicEndpoints", "likeItem", &MusicEndpoints::likeItem, "/api/v1/music/actions/like-item"},
    {"MusicEndpoints", "reorderSongs", &MusicEndpoints::reorderSongs, "/api/v1/dashboard/music/reorder-songs"},
    {"MusicEndpoints", "saveArtistAgreement", &MusicEndpoints::saveArtistAgreement, "/api/v1/dashboard/music/save-artist-agreement"},
    {"MusicEndpoints", "searchUserToAddToCustomSplits", &MusicEndpoints::searchUserToAddToCustomSplits, "/api/v1/dashboard/music/search-user-to-add-to-custom-splits"},
    {"MusicEndpoints", "song", &MusicEndpoints::song, "/api/v1/dashboard/music/song"},
    {"MusicEndpoints", "songCoverImage", &MusicEndpoints::songCoverImage, "/api/v1/dashboard/music/song-cover-image"},
    {"MusicEndpoints", "songCoverVideo", &MusicEndpoints::songCoverVideo, "/api/v1/dashboard/music/song-cover-video"},
    {"MusicEndpoints", "songCustomSplitsUser", &MusicEndpoints::songCustomSplitsUser, "/api/v1/dashboard/music/song-custom-split-user"},
    {"MusicEndpoints", "songProofOfRights", &MusicEndpoints::songProofOfRights, "/api/v1/song/song-proof-of-rights"},
    {"MusicEndpoints", "songUploadFailed", &MusicEndpoints::songUploadFailed, "/api/v1/dashboard/music/song-upload-failed"},
    {"MusicEndpoints", "toggleSongPrivate", &MusicEndpoints::toggleSongPrivate, "/api/v1/dashboard/music/toggle-song-private"},
    {"NFTEndpoints", "buyNFT", &NFTEndpoints::buyNFT, "/api/v1/nft/buy-nft"},
    {"NFTEndpoints", "claimAllMintedNFTs", &NFTEndpoints::claimAllMintedNFTs, "/api/v1/nft/claim-all-minted-nfts"},
    {"NFTEndpoints", "claimMintedNFT", &NFTEndpoints::claimMintedNFT, "/api/v1/nft/claim-minted-nft"},
    {"NFTEndpoints", "createNFTDrop", &NFTEndpoints::createNFTDrop, "/api/v1/nft/create-nft-drop"},
    {"NFTEndpoints", "delistNFT", &NFTEndpoints::delistNFT, "/api/v1/nft/delist-nft"},
    {"NFTEndpoints", "getAccountIdNFTSerialNumbers", &NFTEndpoints::getAccountIdNFTSerialNumbers, "/api/v1/nft/account-id-nft-serial-numbers"},
    {"NFTEndpoints", "getAuctionBids", &NFTEndpoints::getAuctionBids, "/api/v1/bids"},
    {"NFTEndpoints", "getDropAccessStatus", &NFTEndpoints::getDropAccessStatus, "/api/v1/nft/drop-access-status"},
    {"NFTEndpoints", "getDropDetails", &NFTEndpoints::getDropDetails, "/api/v1/nft/drop-details"},
    {"NFTEndpoints", "getDropNFTs", &NFTEndpoints::getDropNFTs, "/api/v1/nft/drop-nfts"},
    {"NFTEndpoints", "getHederaAccountNFTDetails", &NFTEndpoints::getHederaAccountNFTDetails, "/api/v1/nft/hedera-account-nft-details"},
    {"NFTEndpoints", "getMintedNftById", &NFTEndpoints::getMintedNftById, "/api/v1/minted-nfts"},
    {"NFTEndpoints", "getNFTAuctions", &NFTEndpoints::getNFTAuctions, "/api/v1/auctions"},
    {"NFTEndpoints", "getNFTByTokenId", &NFTEndpoints::getNFTByTokenId, "/api/v1/nft/nft-by-token-id"},
    {"NFTEndpoints", "getNFTConstants", &NFTEndpoints::getNFTConstants, "/api/v1/nft/nft-constants"},
    {"NFTEndpoints", "getNFTFees", &NFTEndpoints::getNFTFees, "/api/v1/nft/fees"},
    {"NFTEndpoints", "getNFTListingsByNFTId", &NFTEndpoints::getNFTListingsByNFTId, "/api/v1/listings"},
    {"NFTEndpoints", "getNFTOwnersByNFTId", &NFTEndpoints::getNFTOwnersByNFTId, "/api/v1/nft/nft-owners-by-nft-id"},
    {"NFTEndpoints", "getNFTSongs", &NFTEndpoints::getNFTSongs, "/api/v1/nft/nft-songs"},
    {"NFTEndpoints", "getNFTTickets", &NFTEndpoints::getNFTTickets, "/api/v1/nft/nft-tickets"},
    {"NFTEndpoints", "getNFTUnlockables", &NFTEndpoints::getNFTUnlockables, "/api/v1/nft/nft-unlockables"},
    {"NFTEndpoints", "getNFTVisuals", &NFTEndpoints::getNFTVisuals, "/api/v1/nft/nft-visuals"},
    {"NFTEndpoints", "postBid", &NFTEndpoints::postBid, "/api/v1/bids"},
    {"NFTEndpoints", "relistAllNFTs", &NFTEndpoints::relistAllNFTs, "/api/v1/nft/relist-all-nfts"},
    {"NFTEndpoints", "scanNFTTicket", &NFTEndpoints::scanNFTTicket, "/api/v1/nft/scan-nft-ticket"},
    {"NFTEndpoints", "sellNFT", &NFTEndpoints::sellNFT, "/api/v1/nft/sell-nft"},
    {"NFTEndpoints", "signUpForDropNotification", &NFTEndpoints::signUpForDropNotification, "/api/v1/nft/drop-notification-signup"},
    {"NFTEndpoints", "uploadFileToNFTStorage", &NFTEndpoints::uploadFileToNFTStorage, "/api/v1/nft/upload-to-nft-storage"},
    {"PageEndpoints", "createPage", &PageEndpoints::createPage, "/api/v1/dashboard/pages/create-page"},
    {"PageEndpoints", "getPageMembers", &PageEndpoints::getPageMembers, "/api/v1/dashboard/pages/page-members"},
    {"PageEndpoints", "getUserPages", &PageEndpoints::getUserPages, "/api/v1/dashboard/pages/user-pages"},
    {"PageEndpoints", "inviteUserToPage", &PageEndpoints::inviteUserToPage, "/api/v1/dashboard/pages/invite-user-to-page"},
    {"PageEndpoints", "joinPage", &PageEndpoints::joinPage, "/api/v1/dashboard/pages/join-page"},
    {"PageEndpoints", "makeMemberPageAdmin", &PageEndpoints::makeMemberPageAdmin, "/api/v1/dashboard/pages/make-member-page-admin"},
    {"PageEndpoints", "membershipSplit", &PageEndpoints::membershipSplit, "/api/v1/dashboard/pages/membership-split"},
    {"PageEndpoints", "page", &PageEndpoints::page, "/api/v1/dashboard/pages/page"},
    {"PageEndpoints", "removeMemberAsAdmin", &PageEndpoints::removeMemberAsAdmin, "/api/v1/dashboard/pages/remove-member-as-admin"},
    {"PageEndpoints", "removePageMember", &PageEndpoints::removePageMember, "/api/v1/dashboard/pages/remove-page-member"},
    {"PageEndpoints", "searchUsersToInviteToPage", &PageEndpoints::searchUsersToInviteToPage, "/api/v1/dashboard/pages/search-users-to-invite-to-page"},
    {"PlayerEndpoints", "getPlayableAlbumSongs", &PlayerEndpoints::getPlayableAlbumSongs, "/api/v1/music/player/playable-album-songs"},
    {"PlayerEndpoints", "getPlayablePlaylistSongs", &PlayerEndpoints::getPlayablePlaylistSongs, "/api/v1/music/player/playable-playlist-songs"},
    {"PlayerEndpoints", "getPlayableProfileSongs", &PlayerEndpoints::getPlayableProfileSongs, "/api/v1/music/player/playable-profile-songs"},
    {"PlayerEndpoints", "getPlayableRadioSongs", &PlayerEndpoints::getPlayableRadioSongs, "/api/v1/music/player/playable-radio-songs"},
    {"PlayerEndpoints", "getSongPlayData", &PlayerEndpoints::getSongPlayData, "/api/v1/music/player/song-play-data"},
    {"PlayerEndpoints", "mobileAppVisualizerPage", &PlayerEndpoints::mobileAppVisualizerPage, "/player/mobile-app-viz"},
    {"PlayerEndpoints", "recordSongListenOrVideoPlayEnd", &PlayerEndpoints::recordSongListenOrVideoPlayEnd, "/api/v1/music/player/record-listen-or-video-play"},
    {"PlayerEndpoints", "recordSongListenOrVideoPlayPause", &PlayerEndpoints::recordSongListenOrVideoPlayPause, "/api/v1/music/player/record-listen-pause"},
    {"PlayerEndpoints", "recordSongListenOrVideoPlayResumption", &PlayerEndpoints::recordSongListenOrVideoPlayResumption, "/api/v1/music/player/record-listen-resumption"},
    {"PlayerEndpoints", "recordSongListenOrVideoPlayStart", &PlayerEndpoints::recordSongListenOrVideoPlayStart, "/api/v1/music/player/initiate-listen-record"},
    {"PlaylistEndpoints", "addItemToPlayQueue", &PlaylistEndpoints::addItemToPlayQueue, "/api/v1/playlist/queue/add-item-to-playlist-queue"},
    {"PlaylistEndpoints", "clearPlayQueue", &PlaylistEndpoints::clearPlayQueue, "/api/v1/playlist/queue/clear-playlist-queue"},
    {"PlaylistEndpoints", "getPlaylistDetails", &PlaylistEndpoints::getPlaylistDetails, "/api/v1/playlist/playlist-details"},
    {"PlaylistEndpoints", "getPlayQueue", &PlaylistEndpoints::getPlayQueue, "/api/v1/playlist/queue/playlist-queue"},
    {"PlaylistEndpoints", "getUserPlaylists", &PlaylistEndpoints::getUserPlaylists, "/api/v1/playlist/get-users-playlists"},
    {"PlaylistEndpoints", "getViewPlaylistPageContext", &PlaylistEndpoints::getViewPlaylistPageContext, "/api/v1/profile-page-context"},
    {"PlaylistEndpoints", "playlist", &PlaylistEndpoints::playlist, "/api/v1/playlist"},
    {"PlaylistEndpoints", "playlistSong", &PlaylistEndpoints::playlistSong, "/api/v1/playlist/playlist-song"},
    {"PlaylistEndpoints", "removeSongFromPlayQueue", &PlaylistEndpoints::removeSongFromPlayQueue, "/api/v1/playlist/queue/remove-song-from-playlist-queue"},
    {"PlaylistEndpoints", "removeSongsFromPlayQueue", &PlaylistEndpoints::removeSongsFromPlayQueue, "/api/v1/playlist/queue/remove-songs-from-playlist-queue"},
    {"PlaylistEndpoints", "reorderPlayQueue", &PlaylistEndpoints::reorderPlayQueue, "/api/v1/playlist/queue/reorder-playlist-queue"},
    {"PlaylistEndpoints", "reorderSavedPlaylist", &PlaylistEndpoints::reorderSavedPlaylist, "/api/v1/playlist/reorder-saved-playlist-songs"},
    {"PlaylistEndpoints", "savePlayQueueAsPlaylist", &PlaylistEndpoints::savePlayQueueAsPlaylist, "/api/v1/playlist/queue/save-playlist-queue-as-playlist"},
    {"PlaylistEndpoints", "togglePlaylistPrivate", &PlaylistEndpoints::togglePlaylistPrivate, "/api/v1/playlist/toggle-playlist-private"},
    {"PlaylistEndpoints", "uploadPlaylistCover", &PlaylistEndpoints::uploadPlaylistCover, "/api/v1/playlist/upload-playlist-cover"},
    {"ProfileEndpoints", "addVideoUrlToGallery", &ProfileEndpoints::addVideoUrlToGallery, "/api/v1/dashboard/profile/add-video-url-to-gallery"},
    {"ProfileEndpoints", "addYouTubeVideoToGallery", &ProfileEndpoints::addYouTubeVideoToGallery, "/api/v1/dashboard/profile/add-youtube-video-to-gallery"},
    {"ProfileEndpoints", "bannerTexture", &ProfileEndpoints::bannerTexture, "/api/v1/dashboard/profile/banner-texture"},
    {"ProfileEndpoints", "galleryPhoto", &ProfileEndpoints::galleryPhoto, "/api/v1/dashboard/profile/gallery-photo"},
    {"ProfileEndpoints", "galleryVideo", &ProfileEndpoints::galleryVideo, "/api/v1/dashboard/profile/gallery-video"},
    {"ProfileEndpoints", "getAccountTypes", &ProfileEndpoints::getAccountTypes, "/api/v1/profile/account-types"},
    {"ProfileEndpoints", "getAllOnlineProfileSongs", &ProfileEndpoints::getAllOnlineProfileSongs, "/api/v1/profile/all-online-profile-songs"},
    {"ProfileEndpoints", "getPlayableProfilePlaylistsSongs", &ProfileEndpoints::getPlayableProfilePlaylistsSongs, "/api/v1/profile/playable-profile-playlists-songs"},
    {"ProfileEndpoints", "getProfileAboutDetails", &ProfileEndpoints::getProfileAboutDetails, "/api/v1/profile/profile-about-details"},
    {"ProfileEndpoints", "getProfileActivityFeed", &ProfileEndpoints::getProfileActivityFeed, "/api/v1/profile/profile-activity-feed"},
    {"ProfileEndpoints", "getProfileByKeyword", &ProfileEndpoints::getProfileByKeyword, "/api/v1/profile/profile-by-keyword"},
    {"ProfileEndpoints", "getProfileByWalletId", &ProfileEndpoints::getProfileByWalletId, "/api/v1/profile/profile-by-wallet-id"},
    {"ProfileEndpoints", "getProfileGallery", &ProfileEndpoints::getProfileGallery, "/api/v1/profile/profile-gallery"},
    {"ProfileEndpoints", "getProfileLibrarySectionData", &ProfileEndpoints::getProfileLibrarySectionData, "/api/v1/profile/profile-library-section-data"},
    {"ProfileEndpoints", "getProfileLibrarySectionPlayableSongs", &ProfileEndpoints::getProfileLibrarySectionPlayableSongs, "/api/v1/profile/profile-library-section-playable-songs"},
    {"ProfileEndpoints", "getProfileMusic", &ProfileEndpoints::getProfileMusic, "/api/v1/profile/profile-music"},
    {"ProfileEndpoints", "getProfileNFTDrops", &ProfileEndpoints::getProfileNFTDrops, "/api/v1/profile/profile-nft-drops"},
    {"ProfileEndpoints", "getProfilePlaylists", &ProfileEndpoints::getProfilePlaylists, "/api/v1/profile/profile-playlists"},
    {"ProfileEndpoints", "getProfileTabs", &ProfileEndpoints::getProfileTabs, "/api/v1/profile/profile-tabs"},
    {"ProfileEndpoints", "getProfileUserWalletId", &ProfileEndpoints::getProfileUserWalletId, "/api/v1/profile/profile-user-wallet-id"},
    {"ProfileEndpoints", "getProfileVisuals", &ProfileEndpoints::getProfileVisuals, "/api/v1/profile/profile-visuals"},
    {"ProfileEndpoints", "getSpecializations", &ProfileEndpoints::getSpecializations, "/api/v1/profile/specializations"},
    {"ProfileEndpoints", "getUser", &ProfileEndpoints::getUser, "/api/v1/accounts/user"},
    {"ProfileEndpoints", "getUserBySlug", &ProfileEndpoints::getUserBySlug, "/api/v1/accounts/user-by-slug"},
    {"ProfileEndpoints", "postStatusUpdate", &ProfileEndpoints::postStatusUpdate, "/api/v1/profile/post-status-update"},
    {"ProfileEndpoints", "profile", &ProfileEndpoints::profile, "/api/v1/dashboard/profile/profile"},
    {"ProfileEndpoints", "recordAppTourPageViews", &ProfileEndpoints::recordAppTourPageViews, "/api/v1/accounts/record-app-tour-page-views"},
    {"ProfileEndpoints", "recordAppUse", &ProfileEndpoints::recordAppUse, "/api/v1/accounts/record-app-use"},
    {"ProfileEndpoints", "reportProfile", &ProfileEndpoints::reportProfile, "/api/v1/profile-report"},
    {"ProfileEndpoints", "reportSong", &ProfileEndpoints::reportSong, "/api/v1/song-report"},
    {"ProfileEndpoints", "setGalleryPhotoAsProfilePicture", &ProfileEndpoints::setGalleryPhotoAsProfilePicture, "/api/v1/dashboard/profile/set-gallery-photo-as-profile-picture"},
    {"ProfileEndpoints", "switchProfile", &ProfileEndpoints::switchProfile, "/api/v1/profile/switch-profile"},
    {"ProfileEndpoints", "tempBannerTexture", &ProfileEndpoints::tempBannerTexture, "/api/v1/dashboard/profile/temp-banner-texture"},
    {"ProfileEndpoints", "uploadBanner", &ProfileEndpoints::uploadBanner, "/api/v1/dashboard/profile/upload-banner"},
    {"ProfileEndpoints", "uploadTempBanner", &ProfileEndpoints::uploadTempBanner, "/api/v1/dashboard/profile/upload-temp-banner"},
    {"ReviewEndpoints", "reviews", &ReviewEndpoints::reviews, "/api/v1/reviews"},
    {"S3Endpoints", "abortS3MultipartUpload", &S3Endpoints::abortS3MultipartUpload, "/api/v1/s3/abort-s3-multipart-upload"},
    {"S3Endpoints", "completeS3MultipartUpload", &S3Endpoints::completeS3MultipartUpload, "/api/v1/s3/complete-s3-multipart-upload"},
    {"S3Endpoints", "getS3SignedRequest", &S3Endpoints::getS3SignedRequest, "/api/v1/s3/s3-signed-request"},
    {"S3Endpoints", "getS3SignedRequestForSongUpload", &S3Endpoints::getS3SignedRequestForSongUpload, "/api/v1/s3/s3-signed-request-for-song-upload"},
    {"SettingsEndpoints", "changePassword", &SettingsEndpoints::changePassword, "/api/v1/settings/change-password"},
    {"SettingsEndpoints", "deactivateAccount", &SettingsEndpoints::deactivateAccount, "/api/v1/settings/deactivate-account"},
    {"SettingsEndpoints", "deleteAccount", &SettingsEndpoints::deleteAccount, "/api/v1/settings/delete-account"},
    {"SettingsEndpoints", "generateReferralCode", &SettingsEndpoints::generateReferralCode, "/api/v1/settings/generate-referral-code"},
    {"SettingsEndpoints", "get2FAStatus", &SettingsEndpoints::get2FAStatus, "/api/v1/settings/two-factor-authentication-status"},
    {"SettingsEndpoints", "getUserSettings", &SettingsEndpoints::getUserSettings, "/api/v1/settings/user-settings"},
    {"SettingsEndpoints", "savePrivacyAndNotificationSettings", &SettingsEndpoints::savePrivacyAndNotificationSettings, "/api/v1/settings/save-privacy-and-notification-settings"},
    {"SettingsEndpoints", "send2FACode", &SettingsEndpoints::send2FACode, "/api/v1/settings/send-two-factor-code"},
    {"SettingsEndpoints", "sendSupportMessage", &SettingsEndpoints::sendSupportMessage, "/lead-message"},
    {"SettingsEndpoints", "sendTokenTransfer2FACode", &SettingsEndpoints::sendTokenTransfer2FACode, "/api/v1/wallet/send-code-to-allow-token-transfer"},
    {"SettingsEndpoints", "twoFactor_ConfirmSetup", &SettingsEndpoints::twoFactor_ConfirmSetup, "/api/v1/settings/two-factor/setup/confirm"},
    {"SettingsEndpoints", "twoFactor_DeleteDevice", &SettingsEndpoints::twoFactor_DeleteDevice, "/api/v1/settings/two-factor/device/delete"},
    {"SettingsEndpoints", "twoFactor_Devices", &SettingsEndpoints::twoFactor_Devices, "/api/v1/settings/two-factor/devices"},
    {"SettingsEndpoints", "twoFactor_InitiateSetup", &SettingsEndpoints::twoFactor_InitiateSetup, "/api/v1/settings/two-factor/setup/initiate"},
    {"SettingsEndpoints", "verify2FACode", &SettingsEndpoints::verify2FACode, "/api/v1/settings/verify-two-factor-code"},
    {"SongMetadataEndpoints", "processCollaborationAction", &SongMetadataEndpoints::processCollaborationAction, "/api/v1/dashboard/music/process-collabo-request"},
    {"SongMetadataEndpoints", "searchUsers", &SongMetadataEndpoints::searchUsers, "/api/v1/dashboard/music/searched-persons"},
    {"SongMetadataEndpoints", "songMetadata", &SongMetadataEndpoints::songMetadata, "/api/v1/dashboard/music/song-meta-data"},
    {"SuggestionEndpoints", "getAutocomplete", &SuggestionEndpoints::getAutocomplete, "/api/v1/dashboard/profile/autocomplete"},
    {"SuggestionEndpoints", "locationSearch", &SuggestionEndpoints::locationSearch, "/api/v1/dashboard/profile/location-search"},
    {"TradePlimEndpoints", "buyPlimWithBanxa", &TradePlimEndpoints::buyPlimWithBanxa, "/api/v1/trade-plim/buy-plim-with-banxa"},
    {"TradePlimEndpoints", "buyPlimWithC14", &TradePlimEndpoints::buyPlimWithC14, "/api/v1/trade-plim/buy-plim-with-c14"},
    {"TradePlimEndpoints", "buyPlimWithIndacoin", &TradePlimEndpoints::buyPlimWithIndacoin, "/api/v1/trade-plim/buy-plim-with-indacoin"},
    {"TradePlimEndpoints", "determineSaucerSwapSwapPath", &TradePlimEndpoints::determineSaucerSwapSwapPath, "/api/v1/trade-plim/determine-saucerswap-swap-path"},
    {"TradePlimEndpoints", "getBanxaPaymentMethods", &TradePlimEndpoints::getBanxaPaymentMethods, "/api/v1/trade-plim/banxa-payment-methods"},
    {"TradePlimEndpoints", "getBanxaSpotPrice", &TradePlimEndpoints::getBanxaSpotPrice, "/api/v1/trade-plim/banxa-spot-price"},
    {"TradePlimEndpoints", "getBuyPlatforms", &TradePlimEndpoints::getBuyPlatforms, "/api/v1/trade-plim/buy-platforms"},
    {"TradePlimEndpoints", "getExchanges", &TradePlimEndpoints::getExchanges, "/api/v1/trade-plim/exchanges"},
    {"TradePlimEndpoints", "getSaucerSwapTokens", &TradePlimEndpoints::getSaucerSwapTokens, "/api/v1/trade-plim/saucerswap-tokens"},
    {"TradePlimEndpoints", "getSellPlatforms", &TradePlimEndpoints::getSellPlatforms, "/api/v1/trade-plim/sell-platforms"},
    {"TradePlimEndpoints", "getStripeClientSecret", &TradePlimEndpoints::getStripeClientSecret, "/api/v1/trade-plim/stripe-client-secret"},
    {"TradePlimEndpoints", "getSwapPlatforms", &TradePlimEndpoints::getSwapPlatforms, "/api/v1/trade-plim/swap-platforms"},
    {"TradePlimEndpoints", "sellTokenWithBanxa", &TradePlimEndpoints::sellTokenWithBanxa, "/api/v1/trade-plim/sell-token-with-banxa"},
    {"TradePlimEndpoints", "sellTokenWithC14", &TradePlimEndpoints::sellTokenWithC14, "/api/v1/trade-plim/sell-token-with-c14"},
    {"TradePlimEndpoints", "swapTokens", &TradePlimEndpoints::swapTokens, "/api/v1/trade-plim/swap-tokens"},
    {"WalletEndpoints", "associateToken", &WalletEndpoints::associateToken, "/api/v1/wallet/associate-token"},
    {"WalletEndpoints", "downloadWalletKeys", &WalletEndpoints::downloadWalletKeys, "/api/v1/wallet/download-wallet-keys"},
    {"WalletEndpoints", "getPLIMBalance", &WalletEndpoints::getPLIMBalance, "/api/v1/wallet/plim-balance"},
    {"WalletEndpoints", "getPLIMRate", &WalletEndpoints::getPLIMRate, "/api/v1/trade-plim/price"},
    {"WalletEndpoints", "getWallet", &WalletEndpoints::getWallet, "/api/v1/wallet/wallet"},
    {"WalletEndpoints", "getWalletTransactions", &WalletEndpoints::getWalletTransactions, "/api/v1/wallet/wallet-transactions"},
    {"WalletEndpoints", "getWalletTransactionTypes", &WalletEndpoints::getWalletTransactionTypes, "/api/v1/wallet/get-wallet-transaction-types"},
    {"WalletEndpoints", "sendCodeToDownloadWalletKeys", &WalletEndpoints::sendCodeToDownloadWalletKeys, "/api/v1/wallet/send-code-to-download-keys"},
    {"WalletEndpoints", "sendToken", &WalletEndpoints::sendToken, "/api/v1/wallet/send-token"},
    {"URLLinks", "artistAgreementUrl", &URLLinks::artistAgreementUrl, "/artist-agreement?mobile=true"},
    {"URLLinks", "cryptoRiskSummaryUrl", &URLLinks::cryptoRiskSummaryUrl, "/risk-summary"},
    {"URLLinks", "privacyUrl", &URLLinks::privacyUrl, "/privacy-policy?mobile=true"},
    {"URLLinks", "reportIllegalContentFormUrl", &URLLinks::reportIllegalContentFormUrl, "/report-content"},
    {"URLLinks", "termsUrl", &URLLinks::termsUrl, "/terms?mobile=true"},
};

// The origin as the finished URLs must contain it, without a slash at the end, although
// initTestCase sets the variable with one. The expected URLs are all built from this constant, so
// its host and port have to stay equal to the first value set there.
const QString kOrigin = QStringLiteral("http://127.0.0.1:8123");

// Gives one text for a field, for instance NFTEndpoints.postBid. The class is part of it so that
// fields of the same name in two classes would stay apart. Expected maps, listed maps and row
// names all use this form, so they can be compared directly.
QString key(const QString &cls, const QString &field)
{
    return cls + QLatin1Char('.') + field;
}

} // namespace

// The slots share no members, only the table above and the origin that initTestCase fixes for the
// process. Beyond that first step none of them relies on another, so a single test can be run by
// its name.
class TestEndpoints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Qt Test finds this slot by its _data suffix and calls it before the test of the same name,
    // to fill the rows. Renaming one of the two means renaming the other.
    void fieldIsOriginAndPath_data();
    void fieldIsOriginAndPath();
    void tableListsEveryFieldOnce();
    void onlyTheBidsFieldsShareAUrl();
    void pathsOutsideTheApiPrefix();
};

// Qt Test runs this before the other slots and skips them if it fails, which saves some two
// hundred rows from failing for one and the same reason. The variable has to be set before the
// login call, because that call makes the catalogue read it.
void TestEndpoints::initTestCase()
{
    // A trailing "/" on the setting must not give a double slash.
    qputenv("ONDRIX_PLATFORM_ORIGIN", "http://127.0.0.1:8123/");
    // The setting ends in 8123/ and the path begins with a slash, so plain joining would give
    // 8123//api/v1/auth/login. The expected text has a single slash there, which shows that the
    // trailing one was dropped. This call also triggers the read of the origin, so it must stay
    // between the two qputenv calls.
    QCOMPARE(AuthEndpoints::login(), kOrigin + QStringLiteral("/api/v1/auth/login"));
    // The origin is kept from the first read: a later change waits for the next start.
    qputenv("ONDRIX_PLATFORM_ORIGIN", "http://127.0.0.1:9999");
}

// Makes one row for each field, links included: 204 endpoints and 5 links give 209 rows. The
// accessors are called here and not in the test function, because the rows hold copies of the
// strings and a copy has an address of its own.
void TestEndpoints::fieldIsOriginAndPath_data()
{
    // The column names and types must agree with the QFETCH lines of the test. They are matched by
    // name at run time, so a mismatch still compiles and only stops the program when the test
    // runs.
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("path");
    // Carries the outcome of the address check, which has to be settled while both references are
    // at hand.
    QTest::addColumn<bool>("kept");
    for (const Expected &e : kExpected) {
        // Both results must be bound as references. Stored in QString variables they would be two
        // local copies with different addresses, and each row would be marked as not kept.
        const QString &first = e.accessor();
        const QString &second = e.accessor();
        // The key serves as the row's tag, so a failure is reported under a name such as
        // AuthEndpoints.login, and that one row can be chosen on the command line.
        QTest::newRow(qPrintable(key(QString::fromLatin1(e.className), QString::fromLatin1(e.fieldName))))
            << first << QString::fromLatin1(e.path) << (&first == &second);
    }
}

// Runs once for each row. By the time the rows are made the variable already holds port 9999, so
// an accessor that read it again would return a URL with the wrong port and fail here.
void TestEndpoints::fieldIsOriginAndPath()
{
    QFETCH(QString, url);
    QFETCH(QString, path);
    QFETCH(bool, kept);
    // Compares the whole URL, so a difference in case, a lost query or an extra slash fails just
    // as a wrong path does. AuthEndpoints.logout, for example, must be the origin followed by
    // /logout, with no /api/v1 in between.
    QCOMPARE(url, kOrigin + path);
    // A caller can hold on to the returned reference only if the accessor keeps its string and
    // hands out the same one each time. An accessor that built a new string in another place on
    // each call would fail here even with the right text.
    QVERIFY(kept);
}

// Compares the catalogue's lists with the table in both directions: a field missing on either side
// fails, and so does one with a different URL. Adding an endpoint therefore takes a new row in the
// table, a higher count in both places here, and a higher count of distinct URLs in the next test
// if its URL is new.
void TestEndpoints::tableListsEveryFieldOnce()
{
    // Endpoints and links have separate maps because the catalogue lists them through separate
    // functions, and a link that turned up among the endpoints has to count as an error.
    QHash<QString, QString> expectedEndpoints;
    QHash<QString, QString> expectedLinks;
    QSet<QString> expectedClasses;
    for (const Expected &e : kExpected) {
        const QString cls = QString::fromLatin1(e.className);
        const QString k = key(cls, QString::fromLatin1(e.fieldName));
        // Built from the constant and the row, not from the accessor, so the expected side does
        // not depend on the code under test.
        const QString url = kOrigin + QString::fromLatin1(e.path);
        // The class name alone sorts the row. Links stay out of expectedClasses as well, which is
        // why 18 classes are expected below and not 19.
        if (cls == QLatin1String("URLLinks")) {
            expectedLinks.insert(k, url);
        } else {
            expectedEndpoints.insert(k, url);
            expectedClasses.insert(cls);
        }
    }
    // Checks the table itself before it serves as the measure. Inserting a key that is already
    // present replaces its value, so a row that repeats another's names adds nothing to the size.
    // If such a row took the place of a lost one, the map would hold 203 entries instead of 204.
    QCOMPARE(expectedEndpoints.size(), 204);
    QCOMPARE(expectedClasses.size(), 18);
    QCOMPARE(expectedLinks.size(), 5);

    const QList<EndpointEntry> fields = allEndpointFields();
    // Together with the comparison of the hashes below, this rules out repeats. If a field were
    // listed twice within 204 entries, the hash would hold at most 203 keys and differ from the
    // expected one. If the repeat came on top, the list would have 205 entries.
    QCOMPARE(fields.size(), 204);
    QHash<QString, QString> listed;
    QSet<QString> classes;
    for (const EndpointEntry &f : fields) {
        // The names come from the catalogue's own entry, so a field spelled differently from the
        // table yields another key and fails even when its URL is right.
        listed.insert(key(f.className, f.fieldName), f.url);
        classes.insert(f.className);
    }
    // Two hashes are equal when they hold the same keys with the same values, whatever the order
    // of insertion. The catalogue may list its fields in another order, but a URL that ended up
    // with the wrong field is caught.
    QCOMPARE(listed, expectedEndpoints);
    QCOMPARE(classes, expectedClasses);

    // The links go through the same key and comparison, against the 5 rows of URLLinks.
    QHash<QString, QString> links;
    for (const EndpointEntry &f : allUrlLinks())
        links.insert(key(f.className, f.fieldName), f.url);
    QCOMPARE(links, expectedLinks);

    // The base address is offered in three places, and each must give the same origin without the
    // slash that the variable was set with. A path that begins with a slash can then be appended
    // to any of them without doubling it.
    QCOMPARE(endpointsBaseUrl(), kOrigin);
    QCOMPARE(KYCEndpoints::baseWebUrl(), kOrigin);
    QCOMPARE(URLLinks::baseUrl(), kOrigin);
}

// Turns the list around, from URL to field names, to find URLs that several fields use. A path
// copied by mistake into both the catalogue and the table would pass the comparisons above, since
// both sides agree, but it shows up here as an unexpected pair.
void TestEndpoints::onlyTheBidsFieldsShareAUrl()
{
    // The value is a list of names, so a second field with the same URL is added to the first
    // instead of replacing it.
    QHash<QString, QStringList> byUrl;
    for (const EndpointEntry &f : allEndpointFields())
        byUrl[f.url].append(key(f.className, f.fieldName));
    // With 204 fields, 203 distinct URLs leave room for exactly one pair: one URL has two names
    // and the other 202 have one each.
    QCOMPARE(byUrl.size(), 203);
    QStringList shared;
    // A hash has no fixed order of iteration. That does not matter while a single shared URL is
    // expected, but with two of them the collected lines would need sorting before they are
    // compared.
    for (auto it = byUrl.cbegin(); it != byUrl.cend(); ++it) {
        if (it.value().size() > 1) {
            // Takes a copy, because the iterator gives only const access and the names are about
            // to be sorted. After sorting, getAuctionBids stands before postBid whichever of them
            // the catalogue lists first.
            QStringList names = it.value();
            names.sort();
            // Puts the URL and its fields into one string, so that a failed comparison shows which
            // fields meet and on which address.
            shared.append(it.key() + QStringLiteral(" ") + names.join(QLatin1Char(',')));
        }
    }
    // The expected line is the URL, one space, and the two keys joined by a comma with no space
    // after it. A third field on this URL, or another shared URL, would not match it.
    QCOMPARE(shared, QStringList{kOrigin + QStringLiteral("/api/v1/bids NFTEndpoints.getAuctionBids,NFTEndpoints.postBid")});
    // States the same fact through the accessors. The texts are compared and not the addresses, so
    // each of the two fields may keep a string of its own.
    QCOMPARE(NFTEndpoints::getAuctionBids(), NFTEndpoints::postBid());
}

// Pins down which endpoints lie outside /api/v1/ and checks the joint between origin and path of
// each URL on the way. An endpoint that loses or gains the prefix changes the collected names, so
// such a change has to be entered here as well.
void TestEndpoints::pathsOutsideTheApiPrefix()
{
    QStringList outside;
    for (const EndpointEntry &f : allEndpointFields()) {
        // The slash after the origin is part of the check. Without it a URL with port 81234 would
        // pass too, because it begins with the same characters as one with port 8123.
        QVERIFY(f.url.startsWith(kOrigin + QLatin1Char('/')));
        // Looks only at what follows the origin, since the origin has a double slash of its own
        // after the scheme. For login the rest begins with /api, while a doubled slash would make
        // it begin with //api. The URL is passed as the message because a loop, unlike a data row,
        // does not name the field that failed.
        QVERIFY2(!f.url.mid(kOrigin.size()).startsWith(QLatin1String("//")), qPrintable(f.url));
        // The prefix is tested with its closing slash, so a path under /api/v10/ would count as
        // outside instead of passing for version 1.
        if (!f.url.startsWith(kOrigin + QStringLiteral("/api/v1/")))
            outside.append(key(f.className, f.fieldName));
    }
    // Sorting by the full key makes the result independent of the order in which the catalogue
    // lists its fields. A name added to the expected list has to go in its sorted place, by class
    // first and then by field.
    outside.sort();
    // The paths behind these names are /logout, /kyc/desktop-app-sumsub-verification-page,
    // /player/mobile-app-viz and /lead-message. Names are enough here, because the row test
    // already compares each path.
    QCOMPARE(outside, (QStringList{
        QStringLiteral("AuthEndpoints.logout"),
        QStringLiteral("KYCEndpoints.desktopAppSumsubVerificationPage"),
        QStringLiteral("PlayerEndpoints.mobileAppVisualizerPage"),
        QStringLiteral("SettingsEndpoints.sendSupportMessage"),
    }));
    // The links follow the opposite rule: they must begin at the origin too, but none of them may
    // lead into the API.
    for (const EndpointEntry &f : allUrlLinks()) {
        QVERIFY(f.url.startsWith(kOrigin + QLatin1Char('/')));
        // Leaves the version out of the prefix, so a link to any version under /api/ fails and not
        // just one under /api/v1/.
        QVERIFY(!f.url.startsWith(kOrigin + QStringLiteral("/api/")));
    }
}

// The test class is defined in this .cpp file, so the code that moc generates for it is included
// at the very end, where the class is already complete. Without that include the meta-object of
// the class would be undefined and the program would not link.
ONDRIX_TEST_GUILESS_MAIN(TestEndpoints)
#include "tst_endpoints.moc"
