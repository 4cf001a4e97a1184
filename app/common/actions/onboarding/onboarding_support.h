#pragma once
// Small helpers the onboarding actions and screen models share: "is the
// screen still shown", reply tests, toasts with the kinds and durations of
// these screens, and the few services whose shared versions live elsewhere.

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <QCoroTask>

namespace OnboardingSupport {

// The screen (its model, or any object standing for it) still exists and, for
// a screen model, is not disposed. Pass a QPointer: it reads null once gone.
bool isMounted(const QObject *context);

// The reply is a map whose "success" is true.
bool succeeded(const QJsonValue &reply);
// The reply map's "message" as the toast shows it (null when absent).
QVariant messageOf(const QJsonValue &reply);

void toast(const QVariantMap &kind, const QString &title, const QVariant &message, int durationMs);
// Input checks: "Error" with the message.
void infoError(const QString &message, int durationMs = 3000);
void errorError(const QString &message, int durationMs = 3000);
// Server errors: "Oops" with the reply's message.
void oops(const QVariant &message, int durationMs);

// Light haptic feedback before an action acts (desktop machines have none).
void lightHaptic();

// A syntactically valid e-mail address, the text taken exactly as given.
bool isValidEmail(const QString &text);

// The application's version text: "<version> (<build>)", and " patch <n>"
// when a code-push patch is known.
QCoro::Task<QString> versionText();

// The text form of a JSON scalar: whole numbers without a fraction, text as
// it is; none for null, undefined, maps and lists.
std::optional<QString> scalarText(const QJsonValue &value);

} // namespace OnboardingSupport
