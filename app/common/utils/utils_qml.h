#pragma once
// Utils for views: `Utils.isImagePathSVG(path)`,
// `Utils.launchUrlOnExternalApplication(root, link, {isPhoneNumber: true}).then(...)`.
// Operations that wait answer with a task (`.then(result => ...)`).

#include <QColor>
#include <QCoroQmlTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class UtilsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Utils)
    QML_SINGLETON

public:
    // One instance for every engine of the process.
    static UtilsQml &instance();
    static UtilsQml *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE bool isImagePathSVG(const QString &path) const;
    Q_INVOKABLE bool isImageUrlExtensionCheck(const QString &address) const;
    Q_INVOKABLE bool isVideoUrlExtensionCheck(const QString &address) const;
    Q_INVOKABLE bool isHLSFile(const QString &extension) const;
    Q_INVOKABLE bool isPlaceholderImagePath(const QString &path) const;
    // Task of bool.
    Q_INVOKABLE QCoro::QmlTask isImageUrlHeaderCheck(const QString &address) const;
    Q_INVOKABLE QCoro::QmlTask isVideoUrlHeaderCheck(const QString &address) const;

    // "" when the link holds no video id.
    Q_INVOKABLE QString extractYouTubeVideoId(const QString &link) const;
    // Task of the thumbnail address.
    Q_INVOKABLE QCoro::QmlTask getYouTubeVideoThumbnailUrl(const QString &videoId) const;

    // `options`: isEmail, isPhoneNumber (bool), title (text). Task of bool.
    Q_INVOKABLE QCoro::QmlTask launchUrlOnExternalApplication(QObject *context, const QString &address,
                                                              const QVariantMap &options = {}) const;
    // Task of bool; an empty title stands for none.
    Q_INVOKABLE QCoro::QmlTask launchUrlOnDesktopWebviewWindow(QObject *context, const QString &address,
                                                               const QString &title = QString()) const;
    Q_INVOKABLE QString getFullLinkFromPath(const QString &path) const;
    Q_INVOKABLE QString constructDesktopAppVisualizerUrl(const QString &songUrl) const;
    // Task of the local file path, or null.
    Q_INVOKABLE QCoro::QmlTask downloadAndCacheImageAndGetFile(const QString &address) const;

    Q_INVOKABLE QString getNFTTokenSerialNumber(const QString &tokenIdWithSerial) const;
    Q_INVOKABLE QString formatDateToReadableString(const QString &text) const;
    Q_INVOKABLE QString getCurrentTime() const;

    Q_INVOKABLE QColor getDarkerShadeOfColor(const QColor &color, double factor) const;
    Q_INVOKABLE bool isColorDarkEnough(const QColor &color) const;
    Q_INVOKABLE bool areColorsEqual(const QColor &a, const QColor &b) const;
    Q_INVOKABLE QColor getInverseColor(const QColor &color) const;

    // `listingItemWidth`: a number, or undefined for the default width.
    Q_INVOKABLE int calculateListingGridCrossAxisCount(const QVariant &listingItemWidth = QVariant()) const;
    Q_INVOKABLE int calculateDefaultListingsCountForGrid() const;
    Q_INVOKABLE double calculateListingCardGridChildAspectRatio(bool isFanFeedListings = false,
                                                                bool isGalleryPhotoListings = false) const;
    // Task of "listView" or "gridView".
    Q_INVOKABLE QCoro::QmlTask getListingMode() const;
    Q_INVOKABLE QCoro::QmlTask setListingMode(bool isListView) const;

    Q_INVOKABLE bool userIsKYCApproved() const;
    Q_INVOKABLE QCoro::QmlTask showKYCRequiredDropup(QObject *context, bool isErrorAlert = true) const;
    Q_INVOKABLE QCoro::QmlTask scrollToWidget(QObject *context) const;
    Q_INVOKABLE void showBottomSnackbar(const QString &text, int durationMs) const;
    // Task of the version text.
    Q_INVOKABLE QCoro::QmlTask getVersionBuildAndPatchNumbers() const;

private:
    explicit UtilsQml(QObject *parent = nullptr);
};
