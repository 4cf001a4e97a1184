#pragma once
// Utils for views: `Utils.isImagePathSVG(path)`,
// `Utils.launchUrlOnExternalApplication(root, link, {isPhoneNumber: true}).then(...)`.
// Operations that wait answer with a task (`.then(result => ...)`).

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

    // "" when the link holds no video id.
    Q_INVOKABLE QString extractYouTubeVideoId(const QString &link) const;

    // `options`: isEmail, isPhoneNumber (bool), title (text). Task of bool.
    Q_INVOKABLE QCoro::QmlTask launchUrlOnExternalApplication(QObject *context, const QString &address,
                                                              const QVariantMap &options = {}) const;

    // `listingItemWidth`: a number, or undefined for the default width.
    Q_INVOKABLE int calculateListingGridCrossAxisCount(const QVariant &listingItemWidth = QVariant()) const;
    Q_INVOKABLE int calculateDefaultListingsCountForGrid() const;
    Q_INVOKABLE double calculateListingCardGridChildAspectRatio(bool isFanFeedListings = false,
                                                                bool isGalleryPhotoListings = false) const;
    Q_INVOKABLE QCoro::QmlTask setListingMode(bool isListView) const;
    Q_INVOKABLE QCoro::QmlTask scrollToWidget(QObject *context) const;

private:
    explicit UtilsQml(QObject *parent = nullptr);
};
