#pragma once
// The checks and requests behind the onboarding screens: sign in and its
// two-factor and e-mail verification branches, the registration chain and the
// register request. A `context` is the screen model that asked; what happens
// after a reply touches that screen (navigation, its own toasts) only while
// it still exists.

#include "common/services/api_payload.h"
#include "ff/nav/nav_request.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

namespace OnboardingActions {

// Sign in with e-mail and password; follows the reply into the two-factor or
// e-mail verification screen, or stores the session and leaves onboarding.
QCoro::Task<void> verifyLoginDetails(QPointer<QObject> context, QString email, QString password);

// Stores the four session values of a granted login and goes to
// "ChangePasswordScreen" or "HomeScreen". A reply that lacks any of them is
// not stored in part: the default error shows as "Oops" for `errorToastMs`.
QCoro::Task<void> saveUserLoginResponseDetailsAndNavigateToHomeScreen(QPointer<QObject> context,
                                                                      QJsonObject reply,
                                                                      int errorToastMs = 3000);

// The code of the authenticator app for the login just made (tied to it by
// the login's cookie).
QCoro::Task<void> verify2FACodeForLogin(QPointer<QObject> context, QString code);

QCoro::Task<void> verifyEmailVerificationCode(QPointer<QObject> context, QString email, QString code);
QCoro::Task<void> resendEmailVerificationCode(QString email);

// Sign-up checks, the platform's validation, then the account-type screen.
QCoro::Task<void> validateRegistrationDetails(QPointer<QObject> context, QString name, QString city,
                                              QString email, QString password, QString confirmPassword,
                                              QString code, QString referralCode, bool termsAccepted);

// Pushes the registration step with a handle to a copy of `answers` (kept
// while `context` lives); nothing when the screen is gone.
void proceedToNextRegistrationScreen(QPointer<QObject> context, NavRequest::RegistrationStep step,
                                     const ApiMap &answers);

// `entry` is one element of the account-types reply, none when nothing is selected.
QCoro::Task<void> validateAccountTypeSelection(QPointer<QObject> context, std::optional<QJsonObject> entry,
                                               ApiMap answers);
QCoro::Task<void> validateSpecializationsSelection(QPointer<QObject> context, QStringList selectedValues,
                                                   ApiMap answers);
QCoro::Task<void> validateGenreSelection(QPointer<QObject> context, QStringList selectedNames,
                                         bool suggestionsEmpty, ApiMap answers);
QCoro::Task<void> validateInstrumentSelection(QPointer<QObject> context, QStringList selectedNames,
                                              bool suggestionsEmpty, ApiMap answers);

// The register request with the whole map; opens the session or sends the
// user to e-mail verification.
QCoro::Task<void> registerUser(QPointer<QObject> context, ApiMap answers);

// Which session values a reply must carry, and the order they are written in.
enum class SessionWriteOrder {
    ProfileFirst, // sign in, two-factor: userProfileId, userProfileKeyword, then the tokens
    TokensFirst,  // password reset, register: the tokens, then userProfileId, userProfileKeyword
};
// True when the reply held all four values and they were written.
bool replyHasSession(const QJsonObject &reply);
QCoro::Task<bool> storeSession(QJsonObject reply, SessionWriteOrder order);

} // namespace OnboardingActions
