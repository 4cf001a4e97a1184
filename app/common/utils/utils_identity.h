#pragma once
// The identity-verification gate: whether the user passed it, and the sheet
// that asks for it.

#include <QCoroTask>
#include <QObject>

namespace Utils {

// "kyc_approved" of the identity-verification data is true.
bool userIsKYCApproved();
// The identity-verification-required sheet at 0.6 of the window height;
// completes when it has closed.
QCoro::Task<void> showKYCRequiredDropup(QObject *context, bool isErrorAlert = true);

} // namespace Utils
