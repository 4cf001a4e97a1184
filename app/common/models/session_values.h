#pragma once
// What the session holds of the signed-in user, typed once from the
// platform's maps: the acting profile and the user's other profiles, the
// identity check's data and the settings record. Each keeps its map for what
// takes it whole (the send sheet, the agreement sheet, the settings screens
// that edit the record and post it back).

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

struct SessionProfile {
    QJsonObject json;
    // "id" as text (5, 5.0 and "5" are one id).
    QString id;
    QString keyword;
    QString name;
    QString imagePath;
    QString hederaAccountId;
    bool hasUnreadMessages = false;
    bool kycApproved = false;

    // A profile was read: a map with something in it.
    bool isValid() const { return !json.isEmpty(); }
    static SessionProfile fromJson(const QJsonValue &value);
    // The profile of a reply that carries one ("profile").
    static SessionProfile ofReply(const QJsonObject &reply);
    // The maps of a list, anything else skipped.
    static QList<SessionProfile> listFromJson(const QJsonValue &value);
    bool operator==(const SessionProfile &other) const { return json == other.json; }
};

struct IdentityData {
    QJsonObject json;
    bool loaded = false;
    bool approved = false;
    std::optional<qint64> level;
    QString status;

    // A map is the data; anything else is none read yet.
    static IdentityData fromJson(const QJsonValue &value);
    bool operator==(const IdentityData &other) const { return loaded == other.loaded && json == other.json; }
};

// One of the account's privacy options.
struct PrivacyOption {
    QString name;
    // Anything but a JSON true is public.
    bool isPrivate = false;
    bool operator==(const PrivacyOption &) const = default;
};

struct UserSettings {
    QJsonObject json;
    bool loaded = false;
    // "privacy_options": each option's name to whether it is private, in
    // the order the platform's text gives them.
    QList<PrivacyOption> privacyOptions;
    // "user_settings": the notification choices.
    QJsonObject notifications;
    // "profile": the account's own details (referral code, e-mail...).
    QJsonObject profile;

    // `privacyOrder`: the option names in the platform's order (names it
    // lacks follow in JSON's own order).
    static UserSettings fromJson(const QJsonValue &value, const QStringList &privacyOrder = {});
    // The names of "privacy_options" in the order of a reply's text.
    static QStringList privacyOrderOf(const QByteArray &replyText);
    QStringList privacyOrder() const;
    bool operator==(const UserSettings &other) const
    {
        return loaded == other.loaded && json == other.json && privacyOptions == other.privacyOptions;
    }
};
