#pragma once
// The signed-in session: the acting profile and the user's other profiles,
// the identity check's data, the user's settings and playlists, the page
// tours seen and the collaborations. One instance per process; cleared at
// logout so the next user starts clean. Nothing here is persisted.
//
// Each property has its own signal, sent at once and only when the value
// changed (the collaborations after the current frame).

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class UserSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QJsonValue userProfile READ userProfile NOTIFY userProfileChanged)
    Q_PROPERTY(QString userProfilePhotoUrl READ userProfilePhotoUrl NOTIFY userProfilePhotoUrlChanged)
    Q_PROPERTY(QJsonValue userProfileAccounts READ userProfileAccounts NOTIFY userProfileAccountsChanged)
    Q_PROPERTY(QStringList existingUserPlaylists READ existingUserPlaylists NOTIFY existingUserPlaylistsChanged)
    Q_PROPERTY(bool userHasUsedDesktopApp READ userHasUsedDesktopApp NOTIFY userHasUsedDesktopAppChanged)

public:
    static UserSession &instance();
    static UserSession *create(QQmlEngine *, QJSEngine *);

    // The acting profile's view as the platform sent it; null when signed out.
    QJsonValue userProfile() const { return m_userProfile; }
    // The same as an object (empty when none).
    QJsonObject userProfileObject() const { return m_userProfile.toObject(); }
    QString userProfilePhotoUrl() const { return m_userProfilePhotoUrl; }
    QJsonValue userProfileAccounts() const { return m_userProfileAccounts; }
    QJsonValue userSettings() const { return m_userSettings; }
    QJsonValue userKYCData() const { return m_userKYCData; }
    QStringList existingUserPlaylists() const { return m_existingUserPlaylists; }
    QJsonValue userDesktopAppPageTourViewsModel() const { return m_userDesktopAppPageTourViewsModel; }
    bool userHasUsedDesktopApp() const { return m_userHasUsedDesktopApp; }
    QJsonArray myAcceptedCollaborations() const { return m_myAcceptedCollaborations; }
    QJsonArray myPendingCollaborations() const { return m_myPendingCollaborations; }

    void setUserProfile(const QJsonValue &value);
    void setUserProfilePhotoUrl(const QString &value);
    void setUserProfileAccounts(const QJsonValue &value);
    void setUserSettings(const QJsonValue &value);
    void setUserKYCData(const QJsonValue &value);
    void setExistingUserPlaylists(const QStringList &value);
    void setUserDesktopAppPageTourViewsModel(const QJsonValue &value);
    void setUserHasUsedDesktopApp();
    // Both take only a list: anything else is refused (returns false) and not stored.
    bool setMyAcceptedCollaborationsFromSongMetadata(const QJsonValue &value);
    bool setMyPendingCollaborationsFromSongMetadata(const QJsonValue &value);

    // Everything of the signed-in user back to a new process's state.
    void reset();

Q_SIGNALS:
    void userProfileChanged();
    void userProfilePhotoUrlChanged();
    void userProfileAccountsChanged();
    void userSettingsChanged();
    void userKYCDataChanged();
    void existingUserPlaylistsChanged();
    void userDesktopAppPageTourViewsModelChanged();
    void userHasUsedDesktopAppChanged();
    void myAcceptedCollaborationsChanged();
    void myPendingCollaborationsChanged();

private:
    UserSession() = default;
    void announceAfterFrame(bool &pending, void (UserSession::*signal)());

    QJsonValue m_userProfile{QJsonValue::Null};
    QString m_userProfilePhotoUrl;
    QJsonValue m_userProfileAccounts{QJsonValue::Null};
    QJsonValue m_userSettings{QJsonValue::Null};
    QJsonValue m_userKYCData{QJsonValue::Null};
    QStringList m_existingUserPlaylists;
    QJsonValue m_userDesktopAppPageTourViewsModel{QJsonValue::Null};
    bool m_userHasUsedDesktopApp = false;
    QJsonArray m_myAcceptedCollaborations;
    QJsonArray m_myPendingCollaborations;
    bool m_acceptedNoticePending = false;
    bool m_pendingNoticePending = false;
};
