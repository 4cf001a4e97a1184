#pragma once
// The account settings of the local platforms, shared by the tests and the
// demo: the user-settings record saved one field at a time (thresholds must
// be whole numbers), the transfer two-factor switch confirmed by an e-mailed
// code, authenticator devices whose setup is confirmed by a time-based code
// the platform computes from the secret it issued, password change with an
// e-mailed code, deactivation and deletion with the password, the referral
// code, support messages, and identity verification: the level-2 details
// after a code sent to the phone, and the level-3 provider page that reports
// its completion.

#include "support/fake_platform.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace SettingsRoutes {

struct TotpDevice {
    int id = 0;
    QString name;
    QString secret; // base32
    bool confirmed = false;
    QString created;
};

struct Account {
    // What the user-settings read answers: "user_settings", "privacy_options"
    // and "profile" ({email, reference_code}).
    QJsonObject record;
    std::function<bool(const QString &)> checkPassword;
    std::function<void(const QString &)> setPassword;
    bool transferTwoFactor = false;
    std::function<void(bool)> transferTwoFactorChanged; // optional
    QString mailedCode;         // the last code mailed for the transfer switch or a password change
    QString recoveryCode;       // a standing recovery code a password change also takes (the demo's)
    QList<TotpDevice> devices;
    int nextDeviceId = 1;
    // Optional: told the secrets of the confirmed devices after each change,
    // for a platform whose sign-in then asks for an authenticator code.
    std::function<void(const QStringList &secrets)> authenticatorsChanged;
    QJsonObject kyc;            // the identity-verification data, without "success"
    QString phoneCodeSentTo;    // E.164 number the last phone code went to
    QString verifiedPhone;      // the number whose code was accepted
    QStringList providerTokens; // level-3 tokens handed out, newest last
    bool closed = false;        // deactivated or deleted
    QStringList supportMessages;
};

// The codes the platform "sends": every mailed code and every phone code.
inline const QString kMailedCode = QStringLiteral("246810");
inline const QString kPhoneCode = QStringLiteral("135790");

inline const QString kProviderPage = QStringLiteral("/kyc/desktop-app-sumsub-verification-page");
inline const QString kProviderDone = QStringLiteral("/kyc/desktop-app-sumsub-verification-page/complete");

// A fresh account: every notice on, thresholds 10 and 25, two privacy options,
// identity level 1 not requested, with the choices of the level-2 form.
Account defaultAccount(const QString &email, const QString &password);

// Routes for the account `accountOf` finds for a request (null: refused as
// unauthorised). `onClosed` runs after a deactivation or deletion is accepted.
using AccountOf = std::function<Account *(const RecordedRequest &)>;
// `recoveryRoute`: whether to serve the recovery-code request too (the demo's
// sign-in routes already do).
void install(FakePlatform &platform, AccountOf accountOf,
             std::function<void(Account &, bool deleted)> onClosed = {}, bool recoveryRoute = true);

} // namespace SettingsRoutes
