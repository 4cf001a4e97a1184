// The account settings and identity verification of the demo users, over
// the routes the tests use (tests/support/settings_routes.h). Each user's
// settings start from user_settings.json and kyc.json and live in memory:
// a restart of the demo brings back every setting, password and closed
// account as they were.
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/settings_routes.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

using SettingsRoutes::Account;

Account seeded(DemoData &data, const QJsonObject &user)
{
    const QString keyword = user.value("keyword").toString();
    Account account = SettingsRoutes::defaultAccount(user.value("email").toString(), QString());
    const QJsonObject all = data.object("user_settings");
    const QJsonObject own = all.value(keyword).isObject() ? all.value(keyword).toObject()
                                                          : all.value("default").toObject();
    for (auto it = own.begin(); it != own.end(); ++it)
        account.record.insert(it.key(), it.value());
    const QJsonObject kyc = data.object("kyc").value(keyword).toObject();
    for (auto it = kyc.begin(); it != kyc.end(); ++it)
        account.kyc.insert(it.key(), it.value());
    // The sign-in routes mail the recovery code; a password change takes it.
    account.recoveryCode = data.object("onboarding").value("password_recovery_code").toString();
    // The wallet's send sheet reads the same switch (routes_wallet.cpp).
    const QJsonArray protectedUsers = data.object("wallet_codes").value("transfer_two_factor").toArray();
    account.transferTwoFactor = protectedUsers.contains(QJsonValue(keyword));
    account.transferTwoFactorChanged = [&data, keyword](bool on) {
        QJsonObject codes = data.object("wallet_codes");
        QJsonArray users = codes.value("transfer_two_factor").toArray();
        for (qsizetype i = users.size() - 1; i >= 0; --i) {
            if (users.at(i).toString() == keyword)
                users.removeAt(i);
        }
        if (on)
            users.append(keyword);
        codes.insert("transfer_two_factor", users);
        data.setValue("wallet_codes", codes);
    };
    // A confirmed authenticator turns on the sign-in's code step for the
    // account (routes_auth.cpp checks the codes of these secrets).
    const bool seededTwoFactor = user.value("two_factor_enabled").toBool();
    account.authenticatorsChanged = [&data, keyword, seededTwoFactor](const QStringList &secrets) {
        QJsonArray users = data.users();
        for (qsizetype i = 0; i < users.size(); ++i) {
            QJsonObject u = users.at(i).toObject();
            if (u.value("keyword").toString() != keyword)
                continue;
            u.insert("authenticator_secrets", QJsonArray::fromStringList(secrets));
            u.insert("two_factor_enabled", seededTwoFactor || !secrets.isEmpty());
            users.replace(i, u);
        }
        data.setValue("users", users);
    };
    account.checkPassword = [&data, keyword](const QString &password) {
        const std::optional<QJsonObject> current = data.userByKeyword(keyword);
        return current && data.checkPassword(*current, password);
    };
    account.setPassword = [&data, keyword](const QString &password) {
        QJsonArray users = data.users();
        for (qsizetype i = 0; i < users.size(); ++i) {
            QJsonObject u = users.at(i).toObject();
            if (u.value("keyword").toString() == keyword) {
                u.insert("password_hash", QString::fromLatin1(DemoData::hashPassword(password)));
                users.replace(i, u);
            }
        }
        data.setValue("users", users);
    };
    return account;
}

void registerSettingsRoutes(FakePlatform &platform, DemoData &data)
{
    auto accounts = std::make_shared<QHash<QString, Account>>();
    auto accountOf = [&data, accounts](const RecordedRequest &request) -> Account * {
        if (const std::optional<QJsonObject> user = data.bearerUser(request)) {
            const QString keyword = user->value("keyword").toString();
            if (!accounts->contains(keyword))
                accounts->insert(keyword, seeded(data, *user));
            return &(*accounts)[keyword];
        }
        // The provider's page in a browser window names the account by its token.
        const QString token = request.queryValue("access_token");
        for (auto it = accounts->begin(); !token.isEmpty() && it != accounts->end(); ++it) {
            if (it->providerTokens.contains(token))
                return &it.value();
        }
        return nullptr;
    };
    SettingsRoutes::install(platform, accountOf, [&data, accounts](Account &closed, bool) {
        // The account no longer signs in (until the demo restarts).
        QJsonArray users = data.users();
        for (auto it = accounts->begin(); it != accounts->end(); ++it) {
            if (&it.value() != &closed)
                continue;
            for (qsizetype i = users.size() - 1; i >= 0; --i) {
                if (users.at(i).toObject().value("keyword").toString() == it.key())
                    users.removeAt(i);
            }
        }
        data.setValue("users", users);
    }, false);
}

const DemoRouteArea settingsArea("settings", registerSettingsRoutes);

} // namespace
