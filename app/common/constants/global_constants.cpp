/*
 * Computes layout sizes from the current window state. Each size hands a desktop value and a
 * narrow-window value to one chooser, or returns a plain number where both layouts agree. The
 * object behind the QML properties holds no sizes: it relays two WindowMetrics signals as one
 * layoutChanged, after which bindings call the same static functions again.
 */
#include "common/constants/global_constants.h"

#include "common/notifiers/app_state.h"
#include "ff/window_metrics.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QWindow>

#include <algorithm>

namespace {
// Both arguments are computed before the call, so they must be cheap and free of side effects.
double pick(double large, double narrow) { return GlobalConstants::isLargeScreen() ? large : narrow; }
} // namespace

bool GlobalConstants::isLargeScreen()
{
    // The limit itself counts as large: 1080 gives true, 1079 false.
    return WindowMetrics::instance().windowSize().width() >= kLargeScreenMinWidth;
}

bool GlobalConstants::isLandscapeMode()
{
    return WindowMetrics::instance().deviceOrientation() == WindowMetrics::DeviceOrientation::Landscape;
}

bool GlobalConstants::isTablet()
{
    // Read from the platform's first window rather than AppState; without a
    // window (a headless run) AppState's size stands in.
    QSizeF size = WindowMetrics::instance().windowSize();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        if (!windows.isEmpty())
            size = windows.first()->size();
    }
    // Taking the shorter side makes the result independent of rotation: 1024 x 768 and 768 x 1024
    // both give 768, a tablet, though neither reaches the large layout.
    return std::min(size.width(), size.height()) > 600.0;
}

double GlobalConstants::pageLeftRightPadding() { return pick(20, 16); }
double GlobalConstants::appBarTopPadding() { return 10; }
double GlobalConstants::appBarBottomPadding() { return pick(10, 5); }
double GlobalConstants::appBarHeightWithAllowance() { return pick(56 + 30, 56 + 10); }
double GlobalConstants::standardListingCardWidth() { return pick(160, 110); }
double GlobalConstants::standardListingCardImageHeight() { return pick(140, 100); }
double GlobalConstants::standardListingCardParentWrapperHeight()
{
    return pick(220, isLandscapeMode() ? 174 : 154);
}
double GlobalConstants::fanFeedListingCardParentWrapperHeight()
{
    // 42 more than the standard wrapper in each case: 262 against 220, 216 against 174, 196
    // against 154.
    return pick(262, isLandscapeMode() ? 216 : 196);
}
double GlobalConstants::standardListingCardBorderRadius() { return pick(16, 14); }
double GlobalConstants::listingCardTitleIconDimensions() { return pick(16, 14); }
double GlobalConstants::listingCardTitleFontSize() { return pick(14, 12.5); }
double GlobalConstants::listingCardSubtitleFontSize() { return pick(12, 10); }
double GlobalConstants::listingCardTitleSubTitleMargin() { return pick(10, 8); }

GlobalConstantsQml &GlobalConstantsQml::instance()
{
    // Allocated once and not deleted, so it outlasts static destruction at exit.
    static GlobalConstantsQml *s = new GlobalConstantsQml;
    return *s;
}

GlobalConstantsQml *GlobalConstantsQml::create(QQmlEngine *, QJSEngine *)
{
    // One instance for every engine of the process; no engine may delete it.
    GlobalConstantsQml *s = &instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}


GlobalConstantsQml::GlobalConstantsQml()
{
    connect(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged, this, &GlobalConstantsQml::layoutChanged);
    connect(&WindowMetrics::instance(), &WindowMetrics::deviceOrientationChanged, this, &GlobalConstantsQml::layoutChanged);
}
