/*
 * Supplies the onboarding screens with measures, text styles and image sources from one shared
 * object. Measures are worked out from the current window size on each call, and layoutChanged
 * passes on size and theme changes so that listeners read them again. Only image file sizes are
 * kept between calls.
 */
#include "components/onboarding/onboarding_utils.h"

#include "ff/window_metrics.h"
#include "ff/theme_controller.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDefaultWidth = 1280;
constexpr double kDefaultHeight = 720;

// Looks up "/a.png" as ":/a.png", the form QFile reads, but returns "qrc:/a.png", the URL form QML
// loads. A missing resource gives an empty string.
QString resourceIfPresent(const char *path)
{
    const QString file = QStringLiteral(":") + QLatin1String(path);
    return QFile::exists(file) ? QStringLiteral("qrc") + file : QString();
}
} // namespace

OnboardingUtils::OnboardingUtils()
{
    connect(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged, this, &OnboardingUtils::layoutChanged);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, &OnboardingUtils::layoutChanged);
}

OnboardingUtils &OnboardingUtils::instance()
{
    static OnboardingUtils *utils = new OnboardingUtils();
    return *utils;
}

OnboardingUtils *OnboardingUtils::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine could delete the object that C++ callers still reach through
    // instance().
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

double OnboardingUtils::layoutWidth()
{
    const double w = WindowMetrics::instance().windowSize().width();
    return w > 0 ? w : kDefaultWidth;
}

double OnboardingUtils::layoutHeight()
{
    const double h = WindowMetrics::instance().windowSize().height();
    return h > 0 ? h : kDefaultHeight;
}

double OnboardingUtils::fontScale()
{
    // Grows with the shorter side of the window, within limits that keep the
    // forms readable on small windows and unbloated on large ones.
    const double shortest = std::min(layoutWidth(), layoutHeight());
    // A 1280 by 720 window gives 720 / 400 = 1.8. A shorter side under 560 stays at 1.4, one over
    // 880 at 2.2.
    return std::clamp(shortest / 400.0, 1.4, 2.2);
}

TextStyle OnboardingUtils::titleStyle()
{
    return TextStyleHelper::override(FFTheme::of().bodyMedium(), QString::fromLatin1(FFTheme::kFontFamily),
                                     {.fontSize = scaled(15), .fontWeight = 300});
}

TextStyle OnboardingUtils::subTitleStyle()
{
    return TextStyleHelper::override(FFTheme::of().bodyMedium(), QString::fromLatin1(FFTheme::kFontFamily),
                                     {.color = FFTheme::of().secondaryText(), .fontSize = scaled(7), .fontWeight = 400});
}

QString OnboardingUtils::logoSource() { return resourceIfPresent("/ondrix/images/ondrixlogo.png"); }

QString OnboardingUtils::backgroundSource() { return resourceIfPresent("/ondrix/images/background.png"); }

QString OnboardingUtils::launcherIconSource() { return resourceIfPresent("/ondrix/images/app_launcher_icon_simple.png"); }

QSize OnboardingUtils::fittedDecodeSize(const QString &source, double boxWidth, double boxHeight,
                                        double pixelRatio) const
{
    static QHash<QString, QSize> fileSizes;
    auto known = fileSizes.constFind(source);
    if (known == fileSizes.constEnd()) {
        // QImageReader takes no qrc URL; cutting three characters turns "qrc:/a.png" into
        // ":/a.png".
        const QString path = source.startsWith(QLatin1String("qrc:")) ? source.mid(3) : source;
        // An unreadable image's invalid size is stored as well, so that source is not tried again.
        known = fileSizes.insert(source, QImageReader(path).size());
    }
    const QSize file = *known;
    const double width = boxWidth * pixelRatio;
    const double height = boxHeight * pixelRatio;
    // Written as a negated comparison so that NaN is caught too; the file's own size, valid or
    // not, is then returned.
    if (!file.isValid() || file.isEmpty() || !(width >= 1) || !(height >= 1))
        return file;
    // The smaller ratio fits the image inside the box, and 1.0 prevents enlarging. A 1000 by 500
    // file in a 200 by 200 box at pixel ratio 2 gets min(0.4, 0.8, 1.0) = 0.4, so 400 by 200.
    const double scale = std::min({width / file.width(), height / file.height(), 1.0});
    return QSize(std::max(1, int(std::ceil(file.width() * scale))), std::max(1, int(std::ceil(file.height() * scale))));
}
