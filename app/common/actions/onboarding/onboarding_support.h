#pragma once
// The text form of the scalars the platform's lists hold, as the onboarding
// actions and screen models read them.

#include <QJsonValue>
#include <QString>

#include <optional>

namespace OnboardingSupport {

// The text form of a JSON scalar: whole numbers without a fraction, text as
// it is; none for null, undefined, maps and lists.
std::optional<QString> scalarText(const QJsonValue &value);

} // namespace OnboardingSupport
