#pragma once
// What the fan-mail bar shows of the other party of a conversation: the
// picture's address and form, the name, and the status line ("typing..."
// while the other party types, otherwise the capitalised account type and
// the location's name). A tap on the profile block opens that profile.

#include "common/models/fan_mail_values.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FanmailAppBarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FanMailProfile profile READ profile WRITE setProfile NOTIFY changed)
    Q_PROPERTY(bool isTypingParameter READ isTypingParameter WRITE setIsTypingParameter NOTIFY changed)

    // Empty for none.
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY changed)
    Q_PROPERTY(AvatarKind avatarKind READ avatarKind NOTIFY changed)
    // What the avatar loads: the picture, or the default artwork.
    Q_PROPERTY(QString avatarSource READ avatarSource NOTIFY changed)
    Q_PROPERTY(QString defaultAvatarSource READ defaultAvatarSource CONSTANT)
    Q_PROPERTY(bool isTyping READ isTyping NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    // How often the picture's address was worked out (a rebuild with an equal
    // profile and flag does not).
    Q_PROPERTY(int initDataCount READ initDataCount NOTIFY changed)

public:
    // The default artwork asset, an SVG from the network, or an image through the cache.
    enum class AvatarKind { DefaultAsset, NetworkSvg, NetworkImage };
    Q_ENUM(AvatarKind)

    static QString defaultAvatarSource() { return QStringLiteral("qrc:/ondrix/images/default_music_listing.svg"); }
    static QString typingText() { return QStringLiteral("typing..."); }

    explicit FanmailAppBarState(QObject *parent = nullptr) : QObject(parent) {}

    FanMailProfile profile() const { return m_profile; }
    void setProfile(const FanMailProfile &profile);
    bool isTypingParameter() const { return m_isTypingParameter; }
    void setIsTypingParameter(bool value);
    // Both parameters at once, as one rebuild.
    void update(const FanMailProfile &profile, bool isTyping);

    QString imageUrl() const { return m_imageUrl; }
    AvatarKind avatarKind() const;
    QString avatarSource() const
    {
        return avatarKind() == AvatarKind::DefaultAsset ? defaultAvatarSource() : m_imageUrl;
    }
    bool isTyping() const { return m_isTyping; }
    QString name() const;
    QString statusLine() const;
    int initDataCount() const { return m_initDataCount; }

    // Light haptic impact, then the profile's page over this one.
    Q_INVOKABLE void openProfile() const;

Q_SIGNALS:
    void changed();

private:
    void initData();

    FanMailProfile m_profile;
    bool m_isTypingParameter = false;
    bool m_hasData = false;
    QString m_imageUrl;
    bool m_isTyping = false;
    int m_initDataCount = 0;
};
