/*
 * Holds the one toast on screen and works out how it looks and how long it lasts. show() turns the
 * kind map into a colour and a glyph, stores the texts, restarts the dismissal timer and then
 * signals. The view rereads the getters, which derive lines, styles and sizes on demand from that
 * stored state, the theme and the window size. The timer and dismiss() both end in
 * setVisible(false), which leaves the rest of the state alone.
 */
#include "common/utils/toast_presenter.h"

#include "common/constants/global_constants.h"
#include "ff/window_metrics.h"
#include "common/utils/ui_timing.h"
#include "ff/ionicons.h"
#include "ff/theme_controller.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Read when show() starts the timer, so a change does not touch a toast already counting down.
double g_timeScale = 1.0;

// WCAG 2: the relative luminance of an opaque colour, and the contrast of two.
double relativeLuminance(const QColor &c)
{
    // Undoes the sRGB curve so that the weights apply to linear light: 0.5 becomes about 0.214.
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Lighter over darker, so the argument order does not matter: 1 for equal colours, 21 for
    // black and white (1.05 / 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

ToastPresenter &ToastPresenter::instance()
{
    // Never deleted, so it is not torn down among the other statics at exit.
    static ToastPresenter *s = new ToastPresenter;
    return *s;
}

ToastPresenter *ToastPresenter::create(QQmlEngine *, QJSEngine *)
{
    ToastPresenter *p = &instance();
    // Without this the QML engine would take ownership and could delete an object that instance()
    // still hands out.
    QJSEngine::setObjectOwnership(p, QJSEngine::CppOwnership);
    return p;
}

ToastPresenter::ToastPresenter()
{
    m_dismissTimer.setSingleShot(true);
    connect(&m_dismissTimer, &QTimer::timeout, this, [this] { setVisible(false); });
    connect(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged, this, &ToastPresenter::layoutChanged);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, &ToastPresenter::stylesChanged);
}

void ToastPresenter::setTimeScale(double factor)
{
    // Zero, a negative factor and NaN all fall back to 1.
    g_timeScale = factor > 0 ? factor : 1.0;
}

double ToastPresenter::timeScale()
{
    return g_timeScale;
}

void ToastPresenter::show(const QVariantMap &kind, const std::optional<QString> &title,
                          const std::optional<QString> &message, int durationMs)
{
    m_kind = kind;
    // A kind that is not one of the four maps still shows, in the info look.
    const QVariant colour = kind.value(QStringLiteral("backgroundColor"));
    m_backgroundColor = colour.canConvert<QColor>() ? colour.value<QColor>() : QColor();
    // Also catches a value whose type converts but whose content does not, such as an unknown
    // colour name.
    if (!m_backgroundColor.isValid())
        m_backgroundColor = GlobalConstants::infoToastColor();
    const QVariantMap icon = kind.value(QStringLiteral("icon")).toMap();
    bool hasCodePoint = false;
    const uint codePoint = icon.value(QStringLiteral("codePoint")).toUInt(&hasCodePoint);
    m_iconText = Ionicons::glyph(hasCodePoint ? char32_t(codePoint) : Ionicons::informationCircle);
    m_iconFontFamily = icon.value(QStringLiteral("fontFamily"), Ionicons::fontFamily()).toString();
    m_title = title;
    m_message = message;
    m_durationMs = durationMs;
    // Two identical toasts in a row still differ in this id.
    ++m_toastId;

    // A 5000 ms toast lives 700 + 5000 = 5700 ms, or 2850 at factor 0.5. Rounding up keeps a tiny
    // factor from giving 0.
    const double scaled = std::ceil(double(lifetimeMs()) * g_timeScale);
    // Starting a running timer restarts it, so the previous toast's deadline is dropped. The clamp
    // comes before the cast because an out-of-range double has no defined int value.
    m_dismissTimer.start(int(std::clamp(scaled, 0.0, double(INT_MAX))));

    // The signals follow once all fields are set, and visibility comes last so the view has the
    // new content when it appears. While a toast is already visible, setVisible(true) emits
    // nothing and toastChanged alone announces the replacement.
    Q_EMIT toastChanged();
    Q_EMIT stylesChanged();
    setVisible(true);
}

int ToastPresenter::animationMs() const
{
    return UiTiming::ms(kAnimationMs);
}

void ToastPresenter::setTopInset(double inset)
{
    inset = std::isfinite(inset) ? std::max(0.0, inset) : 0.0;
    // qFuzzyCompare is unreliable next to 0, a common inset, so both sides are shifted by 1.
    if (qFuzzyCompare(inset + 1, m_topInset + 1))
        return;
    m_topInset = inset;
    Q_EMIT topInsetChanged();
}

void ToastPresenter::dismiss()
{
    m_dismissTimer.stop();
    setVisible(false);
}

void ToastPresenter::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    Q_EMIT visibleChanged();
}

QString ToastPresenter::closeIconText() const
{
    return Ionicons::glyph(Ionicons::close);
}

QString ToastPresenter::closeIconFontFamily() const
{
    return Ionicons::fontFamily();
}

QString ToastPresenter::firstLine() const
{
    if (m_title)
        return *m_title;
    return m_message.value_or(QString());
}

TextStyle ToastPresenter::readableBodyStyle() const
{
    // The body style's white reads on three of the cards; on the light green
    // one ("Connection established") the lines take the theme's dark text.
    TextStyle base = FFTheme::of().bodyMedium();
    // White has luminance 1, so it drops below 4.5 once the card's luminance passes about 0.183.
    if (m_backgroundColor.isValid() && contrastRatio(base.color, m_backgroundColor) < kMinTextContrast)
        base.color = FFTheme::of().primaryButtonText();
    return base;
}

TextStyle ToastPresenter::firstLineStyle() const
{
    const TextStyle base = readableBodyStyle();
    const QString family = GlobalConstants::primaryFontFamily();
    // Only a title with a message under it gets the heading look; a lone line is styled like body
    // text.
    if (hasSecondLine())
        return TextStyleHelper::override(base, family, {.fontSize = 16, .fontWeight = 600});
    return TextStyleHelper::override(base, family, {.fontSize = 13, .fontWeight = 300});
}

TextStyle ToastPresenter::secondLineStyle() const
{
    return TextStyleHelper::override(readableBodyStyle(), GlobalConstants::primaryFontFamily(),
                                     {.fontSize = 13, .fontWeight = 300});
}

bool ToastPresenter::alignRight() const
{
    return GlobalConstants::isLargeScreen();
}

double ToastPresenter::cardWidth() const
{
    const double width = WindowMetrics::instance().windowSize().width();
    // A 1500 wide large window gives a 600 wide card; a 400 wide small one gives 400 - 2 * 20 =
    // 360.
    if (GlobalConstants::isLargeScreen())
        return width * kLargeCardWidthFactor;
    return std::max(0.0, width - 2 * kCardMargin);
}

double ToastPresenter::messageBoxWidth() const
{
    return WindowMetrics::instance().windowSize().width() * kMessageBoxWidthFactor;
}

// Added in 64 bits so that a duration near INT_MAX cannot overflow; a negative one counts as 0.
qint64 ToastPresenter::lifetimeMs() const
{
    // The duration counts from the end of the entrance animation.
    return qint64(kAnimationMs) + std::max(0, m_durationMs);
}
