#include "common/utils/utils_qml.h"

#include "common/utils/utils.h"

#include <QCoroQml>
#include <QJSEngine>

namespace {
QCoro::Task<QVariant> optionalText(QCoro::Task<std::optional<QString>> task)
{
    const std::optional<QString> text = co_await std::move(task);
    co_return text ? QVariant(*text) : QVariant();
}
} // namespace

UtilsQml::UtilsQml(QObject *parent) : QObject(parent)
{
    static const bool registered = [] {
        QCoro::Qml::registerTypes();
        return true;
    }();
    Q_UNUSED(registered);
}

bool UtilsQml::isImagePathSVG(const QString &path) const { return Utils::isImagePathSVG(path); }
bool UtilsQml::isImageUrlExtensionCheck(const QString &a) const { return Utils::isImageUrlExtensionCheck(a); }
bool UtilsQml::isVideoUrlExtensionCheck(const QString &a) const { return Utils::isVideoUrlExtensionCheck(a); }
bool UtilsQml::isHLSFile(const QString &extension) const { return Utils::isHLSFile(extension); }
bool UtilsQml::isPlaceholderImagePath(const QString &path) const { return Utils::isPlaceholderImagePath(path); }

QCoro::QmlTask UtilsQml::isImageUrlHeaderCheck(const QString &address) const
{
    return Utils::isImageUrlHeaderCheck(address);
}

QCoro::QmlTask UtilsQml::isVideoUrlHeaderCheck(const QString &address) const
{
    return Utils::isVideoUrlHeaderCheck(address);
}

QString UtilsQml::extractYouTubeVideoId(const QString &link) const
{
    return Utils::extractYouTubeVideoId(link).value_or(QString());
}

QCoro::QmlTask UtilsQml::getYouTubeVideoThumbnailUrl(const QString &videoId) const
{
    return ThumbnailUtils::getYouTubeVideoThumbnailUrl(videoId);
}

QCoro::QmlTask UtilsQml::launchUrlOnExternalApplication(QObject *context, const QString &address,
                                                        const QVariantMap &options) const
{
    Utils::LaunchOptions launch;
    launch.isEmail = options.value(QStringLiteral("isEmail")).toBool();
    launch.isPhoneNumber = options.value(QStringLiteral("isPhoneNumber")).toBool();
    const QVariant title = options.value(QStringLiteral("title"));
    if (title.isValid() && !title.isNull())
        launch.title = title.toString();
    return Utils::launchUrlOnExternalApplication(context, address, launch);
}

QCoro::QmlTask UtilsQml::launchUrlOnDesktopWebviewWindow(QObject *context, const QString &address,
                                                         const QString &title) const
{
    return Utils::launchUrlOnDesktopWebviewWindow(context, address,
                                                  title.isEmpty() ? std::nullopt : std::optional<QString>(title));
}

QString UtilsQml::getFullLinkFromPath(const QString &path) const { return Utils::getFullLinkFromPath(path); }

QString UtilsQml::constructDesktopAppVisualizerUrl(const QString &songUrl) const
{
    return Utils::constructDesktopAppVisualizerUrl(songUrl);
}

QCoro::QmlTask UtilsQml::downloadAndCacheImageAndGetFile(const QString &address) const
{
    return optionalText(Utils::downloadAndCacheImageAndGetFile(address.isEmpty() ? std::nullopt
                                                                                 : std::optional<QString>(address)));
}

QString UtilsQml::getNFTTokenSerialNumber(const QString &t) const { return Utils::getNFTTokenSerialNumber(t); }
QString UtilsQml::formatDateToReadableString(const QString &t) const { return Utils::formatDateToReadableString(t); }
QString UtilsQml::getCurrentTime() const { return Utils::getCurrentTime(); }

QColor UtilsQml::getDarkerShadeOfColor(const QColor &c, double f) const { return Utils::getDarkerShadeOfColor(c, f); }
bool UtilsQml::isColorDarkEnough(const QColor &c) const { return Utils::isColorDarkEnough(c); }
bool UtilsQml::areColorsEqual(const QColor &a, const QColor &b) const { return Utils::areColorsEqual(a, b); }
QColor UtilsQml::getInverseColor(const QColor &c) const { return Utils::getInverseColor(c); }

int UtilsQml::calculateListingGridCrossAxisCount(const QVariant &listingItemWidth) const
{
    bool ok = false;
    const double width = listingItemWidth.toDouble(&ok);
    return Utils::calculateListingGridCrossAxisCount(listingItemWidth.isValid() && !listingItemWidth.isNull() && ok
                                                         ? std::optional<double>(width)
                                                         : std::nullopt);
}

int UtilsQml::calculateDefaultListingsCountForGrid() const { return Utils::calculateDefaultListingsCountForGrid(); }

double UtilsQml::calculateListingCardGridChildAspectRatio(bool fanFeed, bool galleryPhotos) const
{
    return Utils::calculateListingCardGridChildAspectRatio(fanFeed, galleryPhotos);
}

QCoro::QmlTask UtilsQml::getListingMode() const { return Utils::getListingMode(); }
QCoro::QmlTask UtilsQml::setListingMode(bool isListView) const { return Utils::setListingMode(isListView); }
bool UtilsQml::userIsKYCApproved() const { return Utils::userIsKYCApproved(); }

QCoro::QmlTask UtilsQml::showKYCRequiredDropup(QObject *context, bool isErrorAlert) const
{
    return Utils::showKYCRequiredDropup(context, isErrorAlert);
}

QCoro::QmlTask UtilsQml::scrollToWidget(QObject *context) const { return Utils::scrollToWidget(context); }

void UtilsQml::showBottomSnackbar(const QString &text, int durationMs) const
{
    Utils::showBottomSnackbar(text, durationMs);
}

QCoro::QmlTask UtilsQml::getVersionBuildAndPatchNumbers() const { return Utils::getVersionBuildAndPatchNumbers(); }

UtilsQml &UtilsQml::instance()
{
    static UtilsQml *s = new UtilsQml;
    return *s;
}

UtilsQml *UtilsQml::create(QQmlEngine *, QJSEngine *)
{
    UtilsQml *s = &instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}
