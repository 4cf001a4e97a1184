#pragma once
// Operations every screen calls: media addresses and files, the video
// service, links, JSON and text values, identifiers, dates and colours; the
// listing grid arithmetic, small preferences, the identity-verification gate
// and a few readers of the application state.
//
// A `context` is the screen (or any object standing for it) that asked; work
// that finishes after an await acts on it only while it still exists.

#include <QColor>
#include <QCoroTask>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QVariant>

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

// ---- video service ----

// The video id of a YouTube watch, embed or short link; none for anything else.
std::optional<QString> extractYouTubeVideoId(const QString &link);
// Eleven letters, digits, "_" or "-".
bool isValidVideoId(const std::optional<QString> &id);

// ---- links ----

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

// The image in the file; a null image when it cannot be read or decoded.
// Decoding runs off the UI thread.
QCoro::Task<QImage> fileToUiImage(QString filePath);

// ---- values, identifiers, dates ----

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

// "kyc_approved" of the identity-verification data is true.
bool userIsKYCApproved();
// The page on screen while it is alive, shown in a window and inside a page
// of the router; none otherwise.
QObject *getContextOfCurrentlyDisplayedPage();
// Scrolls every scrollable around `context` (a view) at once so that the
// view's start lies at the start of each viewport, as far as each can scroll.
QCoro::Task<void> scrollToWidget(QObject *context);
// "<version> (<build>)", then " patch <n>" when a code-push patch is installed.
QCoro::Task<QString> getVersionBuildAndPatchNumbers();

} // namespace Utils
