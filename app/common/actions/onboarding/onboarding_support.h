#pragma once
// Small helpers the onboarding actions and screen models share: the router in
// AppState and the text form of the scalars the platform's lists hold.

#include <QJsonValue>
#include <QString>

#include <optional>

class AppRouter;

namespace OnboardingSupport {

// The application's router as kept in AppState; null before it exists.
AppRouter *router();

// The text form of a JSON scalar: whole numbers without a fraction, text as
// it is; none for null, undefined, maps and lists.
std::optional<QString> scalarText(const QJsonValue &value);

} // namespace OnboardingSupport
