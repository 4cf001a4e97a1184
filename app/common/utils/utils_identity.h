#pragma once
// The identity-verification gate: whether the user passed it, and the sheet
// that asks for it.

#include <QCoroTask>
#include <QObject>

namespace Utils {

// "kyc_approved" is true in the identity-verification data, or, while
// that has not been read, in the acting profile.
bool userIsKYCApproved();
// The identity-verification-required sheet at 0.6 of the window height;
// completes when it has closed.
QCoro::Task<void> showKYCRequiredDropup(QObject *context, bool isErrorAlert = true);

} // namespace Utils
