/*
 * Turns the platform's JSON into typed session values and keeps them for the whole process. The
 * plain setters parse first and leave comparing, storing and signalling to `assign`, so directly
 * connected handlers run before the setter returns. The two collaboration lists do their own
 * comparison and pass the notice to FrameScheduler. `reset()` goes through the same paths, so
 * views learn of a logout as ordinary changes.
 */
#include "common/notifiers/user_session.h"

#include "common/notifiers/state_setter.h"
#include "ff/frame_scheduler.h"

#include <QJsonArray>

#include <QJSEngine>

using StateSetter::assign;

UserSession &UserSession::instance()
{
    static UserSession *s = new UserSession;
    return *s;
}

UserSession *UserSession::create(QQmlEngine *, QJSEngine *)
{
    UserSession *s = &instance();
    // Without this the QML engine would own the object and delete it with itself, while C++ still
    // reaches it through `instance()`.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void UserSession::setUserProfile(const QJsonValue &value)
{
    assign(this, m_profile, SessionProfile::fromJson(value), &UserSession::userProfileChanged);
}

void UserSession::setUserProfilePhotoUrl(const QString &value)
{
    assign(this, m_userProfilePhotoUrl, value, &UserSession::userProfilePhotoUrlChanged);
}

void UserSession::setUserProfileAccounts(const QJsonValue &value)
{
    assign(this, m_accounts, SessionProfile::listFromJson(value), &UserSession::userProfileAccountsChanged);
}

void UserSession::setUserSettings(const QJsonValue &value, const QStringList &privacyOrder)
{
    assign(this, m_settings, UserSettings::fromJson(value, privacyOrder), &UserSession::userSettingsChanged);
}

void UserSession::setUserKYCData(const QJsonValue &value)
{
    assign(this, m_kycData, IdentityData::fromJson(value), &UserSession::userKYCDataChanged);
}

void UserSession::setExistingUserPlaylists(const QStringList &value)
{
    assign(this, m_existingUserPlaylists, value, &UserSession::existingUserPlaylistsChanged);
}

void UserSession::setUserDesktopAppPageTourViewsModel(const std::optional<AppTourViewsTrackerModel> &value)
{
    assign(this, m_userDesktopAppPageTourViewsModel, value, &UserSession::userDesktopAppPageTourViewsModelChanged);
}

// One way: a second call sends nothing, and `reset()` alone puts the flag back to false.
void UserSession::setUserHasUsedDesktopApp()
{
    assign(this, m_userHasUsedDesktopApp, true, &UserSession::userHasUsedDesktopAppChanged);
}

bool UserSession::setMyAcceptedCollaborationsFromSongMetadata(const QJsonValue &value)
{
    // An empty array passes and clears the list; null or an object leaves the stored one as it
    // was. True means accepted, not changed.
    if (!value.isArray())
        return false;
    setMyAcceptedCollaborations(SongCollaboration::listFromJson(value));
    return true;
}

void UserSession::setMyAcceptedCollaborations(QList<SongCollaboration> value)
{
    // Not `assign`, which would signal at once. The new list is readable immediately, before its
    // signal; a different order counts as a change.
    if (m_myAcceptedCollaborations != value) {
        m_myAcceptedCollaborations = std::move(value);
        FrameScheduler::noticeAfterFrame(this, m_acceptedNoticePending, &UserSession::myAcceptedCollaborationsChanged);
    }
}

bool UserSession::setMyPendingCollaborationsFromSongMetadata(const QJsonValue &value)
{
    if (!value.isArray())
        return false;
    setMyPendingCollaborations(SongCollaboration::listFromJson(value));
    return true;
}

void UserSession::setMyPendingCollaborations(QList<SongCollaboration> value)
{
    if (m_myPendingCollaborations != value) {
        m_myPendingCollaborations = std::move(value);
        FrameScheduler::noticeAfterFrame(this, m_pendingNoticePending, &UserSession::myPendingCollaborationsChanged);
    }
}

void UserSession::reset()
{
    // Signals go out step by step: a handler of `userProfileChanged` still reads the former user's
    // accounts and settings.
    setUserProfile(QJsonValue::Null);
    setUserProfileAccounts(QJsonValue::Null);
    setUserProfilePhotoUrl(QString());
    setUserSettings(QJsonValue::Null);
    setUserKYCData(QJsonValue::Null);
    // Also the user's own lists and flags: kept, they would show (and the tour
    // record would even be saved) as the next user's.
    setExistingUserPlaylists({});
    setUserDesktopAppPageTourViewsModel(std::nullopt);
    // The public setter can only store true.
    assign(this, m_userHasUsedDesktopApp, false, &UserSession::userHasUsedDesktopAppChanged);
    // An empty array, since Null would be refused and the old list kept.
    setMyAcceptedCollaborationsFromSongMetadata(QJsonArray());
    setMyPendingCollaborationsFromSongMetadata(QJsonArray());
}
