#pragma once
// The login's security as typed values, read once from the platform's
// replies: the authenticator devices of the two-factor setup.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One authenticator device of the login.
struct AuthenticatorDevice {
    Q_GADGET
    QML_VALUE_TYPE(authenticatorDevice)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    // Readable dates; empty when the platform sent none.
    Q_PROPERTY(QString created READ createdText CONSTANT)
    Q_PROPERTY(QString lastUsed READ lastUsedText CONSTANT)

public:
    // The path segment of the delete request; empty when the map had no id.
    QString id;
    QString name;
    // The platform's date texts as they came; none when absent or not a text.
    std::optional<QString> createdAt;
    std::optional<QString> lastUsedAt;

    QString createdText() const;
    QString lastUsedText() const;

    static AuthenticatorDevice fromJson(const QJsonObject &map);
    // The maps of `devices`, other elements skipped; empty when not a list.
    static QList<AuthenticatorDevice> listFromJson(const QJsonValue &devices);
    // The devices of a devices reply; none listed when it holds no list.
    static QList<AuthenticatorDevice> listOfReply(const QJsonObject &reply);
    bool operator==(const AuthenticatorDevice &) const = default;
};

// A started authenticator set-up: the secret to enter, its address for a
// code reader and the device it makes; "" where the reply sends none.
struct AuthenticatorSetup {
    QString secret;
    QString otpauthUrl;
    QString deviceId;

    static AuthenticatorSetup fromJson(const QJsonObject &reply);
};

// The identity check as the settings' data tells it.
struct KycStatus {
    // 0 (not verified) when the data has no level.
    int level = 0;
    // "NOTREQUESTED" when the data has no status text.
    QString status;

    static KycStatus fromJson(const QJsonObject &data);
};

namespace SecurityValues {
// The two-factor status of a status reply; none when it holds no boolean.
std::optional<bool> twoFactorEnabled(const QJsonObject &reply);
// The access token of the identity check's start reply; none when it holds no text.
std::optional<QString> kycAccessToken(const QJsonObject &reply);
} // namespace SecurityValues
