#pragma once
// The signed-in session: the acting profile and the user's other profiles,
// the identity check's data, the user's settings and playlists, the page
// tours seen and the collaborations, each read once, here, into typed values.
// One instance per process; cleared at logout so the next user starts clean.
// Nothing here is persisted.
//
// Each property has its own signal, sent at once and only when the value
// changed (the collaborations after the current frame).

#include "common/app_tour/app_tour_views_tracker_model.h"
#include "common/models/session_values.h"
#include "common/models/song_management_values.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QStringList>

#include <optional>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class UserSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // For views: the acting profile's keyword and name ("" when signed out).
    Q_PROPERTY(QString profileKeyword READ profileKeyword NOTIFY userProfileChanged)
    Q_PROPERTY(QString profileName READ profileName NOTIFY userProfileChanged)
    Q_PROPERTY(QString userProfilePhotoUrl READ userProfilePhotoUrl NOTIFY userProfilePhotoUrlChanged)
    Q_PROPERTY(QStringList existingUserPlaylists READ existingUserPlaylists NOTIFY existingUserPlaylistsChanged)
    Q_PROPERTY(bool userHasUsedDesktopApp READ userHasUsedDesktopApp NOTIFY userHasUsedDesktopAppChanged)

public:
    static UserSession &instance();
    static UserSession *create(QQmlEngine *, QJSEngine *);

    // The acting profile; not valid when signed out.
    const SessionProfile &profile() const { return m_profile; }
    QString profileKeyword() const { return m_profile.keyword; }
    QString profileName() const { return m_profile.name; }
    QString userProfilePhotoUrl() const { return m_userProfilePhotoUrl; }
    // All the user's profiles, the acting one among them.
    const QList<SessionProfile> &accounts() const { return m_accounts; }
    const UserSettings &settings() const { return m_settings; }
    const IdentityData &kycData() const { return m_kycData; }
    QStringList existingUserPlaylists() const { return m_existingUserPlaylists; }
    // The tours seen; none until read from the profile or the stored copy.
    const std::optional<AppTourViewsTrackerModel> &userDesktopAppPageTourViewsModel() const
    {
        return m_userDesktopAppPageTourViewsModel;
    }
    bool userHasUsedDesktopApp() const { return m_userHasUsedDesktopApp; }
    // The requests to name the user on others' songs, in the platform's order.
    const QList<SongCollaboration> &myAcceptedCollaborations() const { return m_myAcceptedCollaborations; }
    const QList<SongCollaboration> &myPendingCollaborations() const { return m_myPendingCollaborations; }

    void setUserProfile(const QJsonValue &value);
    void setUserProfilePhotoUrl(const QString &value);
    void setUserProfileAccounts(const QJsonValue &value);
    // `privacyOrder`: the privacy options' names in the platform's order.
    void setUserSettings(const QJsonValue &value, const QStringList &privacyOrder = {});
    void setUserKYCData(const QJsonValue &value);
    void setExistingUserPlaylists(const QStringList &value);
    void setUserDesktopAppPageTourViewsModel(const std::optional<AppTourViewsTrackerModel> &value);
    void setUserHasUsedDesktopApp();
    // Both take only the platform's list, read here once: anything else is
    // refused (returns false) and not stored.
    bool setMyAcceptedCollaborationsFromSongMetadata(const QJsonValue &value);
    bool setMyPendingCollaborationsFromSongMetadata(const QJsonValue &value);
    // The same lists, read already.
    void setMyAcceptedCollaborations(QList<SongCollaboration> value);
    void setMyPendingCollaborations(QList<SongCollaboration> value);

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

    SessionProfile m_profile;
    QString m_userProfilePhotoUrl;
    QList<SessionProfile> m_accounts;
    UserSettings m_settings;
    IdentityData m_kycData;
    QStringList m_existingUserPlaylists;
    std::optional<AppTourViewsTrackerModel> m_userDesktopAppPageTourViewsModel;
    bool m_userHasUsedDesktopApp = false;
    QList<SongCollaboration> m_myAcceptedCollaborations;
    QList<SongCollaboration> m_myPendingCollaborations;
    bool m_acceptedNoticePending = false;
    bool m_pendingNoticePending = false;
};
