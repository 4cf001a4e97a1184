/*
 * Puts a set of Utils functions within reach of QML through one object shared by the whole
 * process. Calls are forwarded, with conversion where QML and C++ differ: undefined or null
 * variants become empty optionals, and a missing video id comes back as an empty text. Coroutine
 * results leave as QmlTask, and the constructor registers QCoro's QML types for that before a call
 * can be made on the object.
 */
#include "common/utils/utils_qml.h"

#include "common/utils/utils.h"

#include <QCoroQml>
#include <QJSEngine>

UtilsQml::UtilsQml(QObject *parent) : QObject(parent)
{
    // The function-local static runs the registration once, however often the constructor runs.
    static const bool registered = [] {
        QCoro::Qml::registerTypes();
        return true;
    }();
    Q_UNUSED(registered);
}

bool UtilsQml::isImagePathSVG(const QString &path) const { return Utils::isImagePathSVG(path); }
bool UtilsQml::isImageUrlExtensionCheck(const QString &a) const { return Utils::isImageUrlExtensionCheck(a); }

QString UtilsQml::extractYouTubeVideoId(const QString &link) const
{
    return Utils::extractYouTubeVideoId(link).value_or(QString());
}

QCoro::QmlTask UtilsQml::launchUrlOnExternalApplication(QObject *context, const QString &address,
                                                        const QVariantMap &options) const
{
    Utils::LaunchOptions launch;
    launch.isEmail = options.value(QStringLiteral("isEmail")).toBool();
    launch.isPhoneNumber = options.value(QStringLiteral("isPhoneNumber")).toBool();
    const QVariant title = options.value(QStringLiteral("title"));
    // An undefined or null title stays unset, while an empty text is still passed on as a title.
    if (title.isValid() && !title.isNull())
        launch.title = title.toString();
    return Utils::launchUrlOnExternalApplication(context, address, launch);
}

int UtilsQml::calculateListingGridCrossAxisCount(const QVariant &listingItemWidth) const
{
    bool ok = false;
    const double width = listingItemWidth.toDouble(&ok);
    // Text such as "abc" fails the conversion and counts as no width, just like undefined or null.
    return Utils::calculateListingGridCrossAxisCount(listingItemWidth.isValid() && !listingItemWidth.isNull() && ok
                                                         ? std::optional<double>(width)
                                                         : std::nullopt);
}

int UtilsQml::calculateDefaultListingsCountForGrid() const { return Utils::calculateDefaultListingsCountForGrid(); }

double UtilsQml::calculateListingCardGridChildAspectRatio(bool fanFeed, bool galleryPhotos) const
{
    return Utils::calculateListingCardGridChildAspectRatio(fanFeed, galleryPhotos);
}

QCoro::QmlTask UtilsQml::setListingMode(bool isListView) const { return Utils::setListingMode(isListView); }
QCoro::QmlTask UtilsQml::scrollToWidget(QObject *context) const { return Utils::scrollToWidget(context); }

UtilsQml &UtilsQml::instance()
{
    static UtilsQml *s = new UtilsQml;
    return *s;
}

UtilsQml *UtilsQml::create(QQmlEngine *, QJSEngine *)
{
    UtilsQml *s = &instance();
    // An engine would otherwise own the singleton that create returns and delete it with itself,
    // leaving other engines and instance() with a dangling pointer.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}
