/*
 * Turns a title and a message of various types into text and shows them as a toast, whose kind is
 * an icon with a background colour. showInfo, showSuccess and showError choose the kind and go
 * through showTemplatedSnackbar, as does the QML singleton once it has unwrapped the kind. The
 * text is settled at the call, but the toast waits for two nested frame callbacks, so that the one
 * before it is dismissed first. Without the root navigator nothing is shown.
 */
#include "common/utils/snack_bar_helper.h"

#include "common/constants/global_constants.h"
#include "common/notifiers/app_state.h"
#include "ff/frame_scheduler.h"
#include "common/utils/toast_presenter.h"
#include "ff/value_text.h"
#include "ff/ionicons.h"
#include "ff/nav/navigation.h"

#include <QColor>
#include <QJSEngine>
#include <QJSValue>
#include <QJsonValue>

namespace {

QVariantMap kindMap(char32_t icon, const QColor &background)
{
    return {
        {QStringLiteral("icon"),
         QVariantMap{{QStringLiteral("fontFamily"), Ionicons::fontFamily()},
                     {QStringLiteral("codePoint"), uint(icon)}}},
        {QStringLiteral("backgroundColor"), background},
    };
}

bool rootNavigatorPresent()
{
    return Navigation::instance().isShown(Navigation::kRootNavigator);
}

} // namespace

QVariantMap SnackBarType::typeInfo()
{
    return kindMap(Ionicons::informationCircle, GlobalConstants::infoToastColor());
}

QVariantMap SnackBarType::typeSuccess()
{
    return kindMap(Ionicons::checkmarkCircle, GlobalConstants::successToastColor());
}

QVariantMap SnackBarType::typeError()
{
    return kindMap(Ionicons::alertCircle, GlobalConstants::errorToastColor());
}

QVariantMap SnackBarType::typeGreen()
{
    return kindMap(Ionicons::checkmarkCircle, GlobalConstants::greenToastColor());
}

std::optional<QString> SnackBarHelper::toastText(const QVariant &value)
{
    QVariant v = value;
    // A value from QML can arrive wrapped in a QJSValue, whose own type would match none of the
    // cases below.
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        v = v.value<QJSValue>().toVariant();
    // No value is kept apart from empty text: null gives nullopt, while "" gives an empty string.
    if (!v.isValid() || v.isNull() || v.metaType().id() == QMetaType::Nullptr)
        return std::nullopt;
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    // JSON has a single number type, so reals are written before the conversion below could blur
    // 3.0 and 3. An int takes that path.
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueText::ofReal(v.toDouble());
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<QJsonValue>()) {
        const QJsonValue json = v.toJsonValue();
        if (json.isNull() || json.isUndefined())
            return std::nullopt;
        return ValueText::of(json);
    }
    const QJsonValue json = QJsonValue::fromVariant(v);
    if (!json.isNull() && !json.isUndefined())
        return ValueText::of(json);
    // Reached when the value has no JSON form. A type without a string form either gives empty
    // text, not nullopt.
    return v.toString();
}

void SnackBarHelper::showTemplatedSnackbar(const QVariantMap &kind, const QVariant &title,
                                           const QVariant &message, int durationMs)
{
    // Converted now, so the callbacks carry plain strings and do not depend on script values that
    // may change or go before they run.
    const std::optional<QString> titleText = toastText(title);
    const std::optional<QString> messageText = toastText(message);
    // Before the first screen exists a toast is lost, not queued.
    if (!rootNavigatorPresent())
        return;
    FrameScheduler::afterFrame([kind, titleText, messageText, durationMs] {
        // Asked again because the navigator can go away between the call and this callback.
        if (!rootNavigatorPresent())
            return;
        // The clear runs at the end of the next frame, ahead of the insertion
        // queued after it: the old toast goes and this one stays.
        clearSnackbars();
        FrameScheduler::afterFrame([kind, titleText, messageText, durationMs] {
            ToastPresenter::instance().show(kind, titleText, messageText, durationMs);
        });
    });
}

// The toast on screen stays until the callback runs. Code that shows a new toast after this call
// has to queue it with afterFrame as well, or the late dismiss would take the new one away.
void SnackBarHelper::clearSnackbars()
{
    FrameScheduler::afterFrame([] { ToastPresenter::instance().dismiss(); });
}

void SnackBarHelperQml::showTemplatedSnackbar(const QVariant &kind, const QVariant &title,
                                              const QVariant &message, int durationMs) const
{
    // toMap needs the plain value inside the wrapper; a kind that cannot be converted becomes an
    // empty map. Title and message are passed on as they are, since toastText unwraps them itself.
    QVariant k = kind;
    if (k.metaType() == QMetaType::fromType<QJSValue>())
        k = k.value<QJSValue>().toVariant();
    SnackBarHelper::showTemplatedSnackbar(k.toMap(), title, message, durationMs);
}

SnackBarTypeQml &SnackBarTypeQml::instance()
{
    static SnackBarTypeQml *s = new SnackBarTypeQml;
    return *s;
}

SnackBarTypeQml *SnackBarTypeQml::create(QQmlEngine *, QJSEngine *)
{
    SnackBarTypeQml *s = &instance();
    // The object is a process-wide static, so an engine that shuts down must leave it alive for
    // the others.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

SnackBarHelperQml &SnackBarHelperQml::instance()
{
    static SnackBarHelperQml *s = new SnackBarHelperQml;
    return *s;
}

SnackBarHelperQml *SnackBarHelperQml::create(QQmlEngine *, QJSEngine *)
{
    SnackBarHelperQml *s = &instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

// The one shortcut where the caller gives the title. A null title reaches the presenter as
// nullopt.
void SnackBarHelper::showInfo(const QVariant &title, const QVariant &message, int durationMs)
{
    showTemplatedSnackbar(SnackBarType::typeInfo(), title, message, durationMs);
}

void SnackBarHelper::showSuccess(const QVariant &message, int durationMs)
{
    showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), message, durationMs);
}

void SnackBarHelper::showError(const QVariant &message, int durationMs)
{
    // The fixed title passes through toastText unchanged; the message may be any value that
    // toastText can turn into text.
    showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"), message, durationMs);
}
