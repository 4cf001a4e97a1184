/*
 * Works out how a button looks from options that may be unset, and keeps it from being pressed
 * again while its action runs under a loading indicator. Option setters go through assign(), and
 * the readers replace a missing or unusable value with a default. On a press, begin() decides
 * whether it counts; the action then runs asynchronously, and its end switches loading off if the
 * indicator was on at the press.
 */
#include "ff/ff_widgets.h"
#include "ff/script_value.h"

#include "ff/async_action.h"
#include "ff/haptic_feedback.h"

#include <QPointer>

TextStyle withoutColor(const TextStyle &style)
{
    TextStyle s = style;
    s.color = QColor();
    return s;
}

TextStyle FFButtonOptions::labelStyle() const
{
    TextStyle s = withoutColor(m_textStyle);
    if (s.fontFamily.isEmpty())
        s.fontFamily = QString::fromLatin1(FFTheme::kFontFamily);
    return s;
}

// Setting an equal value sends nothing; the setters below all share the one optionsChanged signal.
template <class T>
void FFButtonOptions::assign(T &field, const T &v)
{
    if (field == v)
        return;
    field = v;
    Q_EMIT optionsChanged();
}

void FFButtonOptions::setTextStyle(const TextStyle &v) { assign(m_textStyle, v); }
void FFButtonOptions::setElevation(const QVariant &v) { assign(m_elevation, ScriptValue::plain(v)); }
void FFButtonOptions::setHeight(const QVariant &v) { assign(m_height, ScriptValue::plain(v)); }
void FFButtonOptions::setWidth(const QVariant &v) { assign(m_width, ScriptValue::plain(v)); }
void FFButtonOptions::setPadding(const QVariant &v) { assign(m_padding, ScriptValue::plain(v)); }
void FFButtonOptions::setColor(const QColor &v) { assign(m_color, v); }
void FFButtonOptions::setIconPadding(const QVariant &v) { assign(m_iconPadding, ScriptValue::plain(v)); }
void FFButtonOptions::setBorderRadius(const QVariant &v) { assign(m_borderRadius, ScriptValue::plain(v)); }
void FFButtonOptions::setBorderSide(const QVariant &v) { assign(m_borderSide, ScriptValue::plain(v)); }
void FFButtonOptions::setHoverColor(const QVariant &v) { assign(m_hoverColor, ScriptValue::plain(v)); }

namespace {

// A given, finite, non-negative number.
bool dimension(const QVariant &v, double *out)
{
    if (!ffgeometry_detail::isGiven(v))
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < 0)
        return false;
    *out = d;
    return true;
}

} // namespace

double FFButtonOptions::elevationValue() const
{
    double d = 0;
    return dimension(m_elevation, &d) ? d : 0;
}

// Tells a given 0 from no height, for which heightValue() also gives 0. A height of -1 or NaN
// counts as not given.
bool FFButtonOptions::hasHeight() const
{
    double d = 0;
    return dimension(m_height, &d);
}

double FFButtonOptions::heightValue() const
{
    double d = 0;
    return dimension(m_height, &d) ? d : 0;
}

bool FFButtonOptions::hasWidth() const
{
    double d = 0;
    return dimension(m_width, &d);
}

double FFButtonOptions::widthValue() const
{
    double d = 0;
    return dimension(m_width, &d) ? d : 0;
}

QColor FFButtonOptions::foregroundColor() const
{
    return m_textStyle.color.isValid() ? m_textStyle.color : FFTheme::of().primary();
}

// Falls back to white, whereas foregroundColor() falls back to the theme's primary colour.
QColor FFButtonOptions::spinnerColor() const
{
    return m_textStyle.color.isValid() ? m_textStyle.color : QColor(Qt::white);
}

QColor FFButtonOptions::backgroundColor(bool hovered) const
{
    if (hovered && ffgeometry_detail::isGiven(m_hoverColor)) {
        const QColor c = m_hoverColor.value<QColor>();
        if (c.isValid())
            return c;
    }
    return m_color;
}

void FFButtonPressGuard::setShowLoadingIndicator(bool v)
{
    if (m_showLoadingIndicator == v)
        return;
    m_showLoadingIndicator = v;
    Q_EMIT showLoadingIndicatorChanged();
}

void FFButtonPressGuard::setLoading(bool v)
{
    if (m_loading == v)
        return;
    m_loading = v;
    Q_EMIT loadingChanged();
}

// The loading test comes first, so a refused press gives no haptic tap. Without the indicator
// m_loading does not count, so presses can overlap.
bool FFButtonPressGuard::begin()
{
    if (m_showLoadingIndicator && m_loading)
        return false;
    HapticFeedback::instance().lightImpact();
    if (m_showLoadingIndicator)
        setLoading(true);
    return true;
}

// True means that the press was taken, not that the action has finished.
bool FFButtonPressGuard::press(const QJSValue &action)
{
    if (!begin())
        return false;
    if (!m_showLoadingIndicator) {
        AsyncAction::run(this, action, {});
        return true;
    }
    QPointer<FFButtonPressGuard> self(this);
    AsyncAction::run(this, action, [self](bool) {
        // A button that went away with its screen is simply gone.
        if (self)
            self->setLoading(false);
    });
    return true;
}

namespace {

// The arguments are taken by value so that they live in the coroutine's frame: press() returns at
// the first suspension, and a reference to `action` would then dangle. An exception stops here so
// that `done` still runs; otherwise loading would stay on and begin() would refuse later presses.
QCoro::Task<void> runGuarded(QPointer<FFButtonPressGuard> self, std::function<QCoro::Task<void>()> action,
                             std::function<void(FFButtonPressGuard *)> done)
{
    try {
        co_await action();
    } catch (...) {
    }
    if (self && done)
        done(self);
}

} // namespace

bool FFButtonPressGuard::press(std::function<QCoro::Task<void>()> action)
{
    if (!begin())
        return false;
    // begin() has already switched loading on, and with no action nothing else would switch it
    // off.
    if (!action) {
        if (m_showLoadingIndicator)
            setLoading(false);
        return true;
    }
    if (!m_showLoadingIndicator) {
        runGuarded(QPointer<FFButtonPressGuard>(this), std::move(action), {});
        return true;
    }
    // QCoro starts the task at once, and dropping the returned Task does not cancel it.
    runGuarded(QPointer<FFButtonPressGuard>(this), std::move(action),
               [](FFButtonPressGuard *g) { g->setLoading(false); });
    return true;
}
