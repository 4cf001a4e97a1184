#pragma once
// Operations every screen calls: media addresses and files, the video
// service, links, JSON and text values, identifiers, dates and colours; the
// listing grid arithmetic, small preferences, the identity-verification gate
// and a few readers of the application state.
//
// A `context` is the screen (or any object standing for it) that asked; work
// that finishes after an await acts on it only while it still exists.
//
// The login state and logout (session_utils.h) and the MIME lookup
// (mime_utils.h) belong to the same namespace and come with this header.

#include "common/utils/mime_utils.h"
#include "common/utils/session_utils.h"

#include <QColor>
#include <QCoroTask>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

namespace Utils {

// ---- media type tests ----

// The path, lower-cased and trimmed, ends with ".svg".
bool isImagePathSVG(const QString &path);
// The lower-cased address ends with "." and one of the image (video) extensions.
bool isImageUrlExtensionCheck(const QString &address);
bool isVideoUrlExtensionCheck(const QString &address);
// ".m3u8", "m3u8", ".m3u" or "m3u", exactly.
bool isHLSFile(const QString &extension);
// The platform's placeholder artwork.
bool isPlaceholderImagePath(const QString &path);
// The extension test first; otherwise a HEAD request for the address (made
// absolute on the platform origin) answers: status 200 with a content type
// "image/..." ("video/..."). Errors and a logout's cancellation give false.
QCoro::Task<bool> isImageUrlHeaderCheck(QString address);
QCoro::Task<bool> isVideoUrlHeaderCheck(QString address);

// ---- video service ----

// The video id of a YouTube watch, embed or short link; none for anything else.
std::optional<QString> extractYouTubeVideoId(const QString &link);
// Eleven letters, digits, "_" or "-".
bool isValidVideoId(const std::optional<QString> &id);

// ---- links ----

struct LaunchOptions {
    bool isEmail = false;
    bool isPhoneNumber = false;
    // The web-view window's title; the address when none.
    std::optional<QString> title;
};
// Mail and telephone links (by the flags, or by their scheme) go to the
// system's handler; http(s) addresses open in a new web-view window;
// anything else is refused. A failure shows "Could not launch <link>" while
// `context` exists. True when the link was handed over.
QCoro::Task<bool> launchUrlOnExternalApplication(QObject *context, QString address, LaunchOptions options = {});
// Opens an http(s) address in a new web-view window (720 x 1280, titled
// `title` or the address). Without web views, for another scheme or when no
// window could be made, shows "Could not launch <address>" while `context`
// exists and answers false.
QCoro::Task<bool> launchUrlOnDesktopWebviewWindow(QObject *context, QString address,
                                                  std::optional<QString> title = std::nullopt);

// "mailto:<text>?subject=&body=" for an e-mail address (or when `isEmail`),
// else "tel:<text>" when `isPhoneNumber`, else the text unchanged.
QString formatUrlToLaunchEmailAppOrOther(const QString &text, bool isEmail, bool isPhoneNumber);
// "<documents>/ondrix_documents/webview" with the platform's separators.
QCoro::Task<QString> getDesktopWebViewWindowUserDataPath();
// The platform origin followed directly by `path` (which starts with "/").
QString getFullLinkFromPath(const QString &path);
// The visualizer page for a song, the song address appended as passed.
QString constructDesktopAppVisualizerUrl(const QString &songUrl);

// ---- files and images ----

// The local file of the address from the default file cache, downloaded
// first when needed; none for no address and on any error.
QCoro::Task<std::optional<QString>> downloadAndCacheImageAndGetFile(std::optional<QString> address);

// The image in the file; a null image when it cannot be read or decoded.
// Decoding runs off the UI thread.
QCoro::Task<QImage> fileToUiImage(QString filePath);

// ---- values, identifiers, dates ----

// Total length of song listings ("1 hr, 5 mins"); see Formatters.
QString getAlbumLength(const QJsonArray &songs);

// An object; or a text that holds any JSON value.
bool isJSONObject(const QJsonValue &value);
bool isJSONObject(const QVariant &value);
// A list (a text holding a JSON list is a text, so false).
bool isJSONArray(const QJsonValue &value);
bool isJSONArray(const QVariant &value);
// A new version-1 (time-based) UUID, "xxxxxxxx-xxxx-1xxx-yxxx-xxxxxxxxxxxx".
QString generateUniqueTimeBasedString();
// The serial of "<token id>/<serial>"; "" without a "/".
QString getNFTTokenSerialNumber(const QString &tokenIdWithSerial);
// The text without its last "\n".
QString replaceLastAppearanceOfCharacter(const QString &text);
// Local time now, "MM-dd-yyyy HH:mm:ss".
QString getCurrentTime();
// An ISO 8601 date and time as "Jan 5, 2024 3:04 PM", in the zone the text
// carries; "" for none or empty, the text itself when it does not parse.
QString formatDateToReadableString(const std::optional<QString> &text);

// ---- colours ----

QColor getDarkerShadeOfColor(const QColor &color, double factor);
bool isColorDarkEnough(const QColor &color);
bool areColorsEqual(const QColor &a, const QColor &b);
// Black on light colours, white on dark ones (WCAG relative luminance).
QColor getInverseColor(const QColor &color);
// WCAG relative luminance, 0 (black) to 1 (white).
double relativeLuminance(const QColor &color);

// ---- listing grids (item widths and paddings of GlobalConstants) ----

// Columns of a listing grid across the page area: at least 1, also before
// the page area has been measured. The item width is `listingItemWidth`, or
// 160 on a large window and 110 otherwise.
int calculateListingGridCrossAxisCount(std::optional<double> listingItemWidth = std::nullopt);
// Listings that fill the visible grid: columns times rows, at least 1.
int calculateDefaultListingsCountForGrid();
double calculateListingCardGridChildAspectRatio(bool isFanFeedListings = false,
                                                bool isGalleryPhotoListings = false);

// ---- small preferences ----

// "listView" or "gridView" (also when nothing or anything else is stored).
QCoro::Task<QString> getListingMode();
QCoro::Task<void> setListingMode(bool isListView);
// "1", "0", or none.
QCoro::Task<std::optional<QString>> getHideZeroBalanceAssets();
QCoro::Task<void> setHideZeroBalanceAssets(bool hide);
// The access password of a private drop, kept in the credential store.
QCoro::Task<std::optional<QString>> getDropPrivateAccessPassword(QString dropId);
QCoro::Task<void> storeDropPrivateAccessPassword(QString dropId, QString password);
// "<documents>/ondrix_documents/collectibles" with the platform's separators.
QCoro::Task<QString> getHiveStorageDataSavePath();

// ---- application state and screens ----

// False at once while AppState holds no connection checker; otherwise one
// probe of that checker, whose answer AppState keeps.
QCoro::Task<bool> isDeviceConnectedToInternet();
// "kyc_approved" of the identity-verification data is true.
bool userIsKYCApproved();
// Scrolls every scrollable around `context` (a view) at once so that the
// view's start lies at the start of each viewport, as far as each can scroll.
QCoro::Task<void> scrollToWidget(QObject *context);
// The identity-verification-required sheet at 0.6 of the window height;
// completes when it has closed.
QCoro::Task<void> showKYCRequiredDropup(QObject *context, bool isErrorAlert = true);
// The quick view of a single search result ("song", "album", "playlist",
// "profile", "drop"), after the current frame and while `context` exists, at
// the full window height; `onClosed` runs once it has closed. Any other type
// shows nothing and never calls `onClosed`. `loadMoreCallback` (a view's
// function) is handed to the sheet as it is.
QCoro::Task<void> showSingleEntityViewDropup(QObject *context, bool playFromPageList, QJsonObject entity,
                                             QString entityType, QVariant loadMoreCallback,
                                             QJsonArray playableEntities, std::function<void()> onClosed);
// The name of the quick view's sheet of an entity type (its view in the
// ViewRegistry); none for other types.
std::optional<QString> singleEntityViewDropupView(const QString &entityType);
// The router shows the discover screen and the discover filters carry an
// entity that an opened web address asked for.
bool isOnDiscoverPageAndAppLinkingDataLoaded(QObject *context = nullptr);
// Marks the application as used when the profile says so; otherwise starts
// the report (not awaited). Errors are ignored.
QCoro::Task<void> processAppUseDetailsFromProfileJSON(QJsonObject profile);
// Reports, when logged in, that the desktop application is used, and keeps
// "1" under "userHasUsedApp-<keyword>" after a successful reply.
QCoro::Task<void> saveAppUseDetailsToAPI();
// An info toast with `text` as its title.
void showBottomSnackbar(const QString &text, int durationMs);
// "<version> (<build>)", then " patch <n>" when a code-push patch is installed.
QCoro::Task<QString> getVersionBuildAndPatchNumbers();

// "Could not launch <link>" as an error toast for 5000 ms.
void showCouldNotLaunchToast(const QString &link);

} // namespace Utils

class ThumbnailUtils {
public:
    // The video's maximum-resolution thumbnail when the thumbnail host has one
    // (HEAD status 200), else its high-quality one.
    static QCoro::Task<QString> getYouTubeVideoThumbnailUrl(QString videoId);
};
