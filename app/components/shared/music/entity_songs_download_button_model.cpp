/*
 * Collects an entity's songs, stores them one by one in the media cache and reports progress
 * through stateChanged. The start and a changed id both lead to a cache check, which alone decides
 * whether the button counts as fully downloaded; a download run ends with the same check. The work
 * is done in coroutines that can outlive the model, so each keeps a guarded pointer to it and
 * tests that after waiting, before touching members.
 */
#include "components/shared/music/entity_songs_download_button_model.h"

#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

#include "common/notifiers/app_state.h"
#include "common/services/api_error_messages.h"
#include "common/utils/snack_bar_helper.h"
#include "components/shared/music/listing.h"
#include "components/shared/music/listing_playback.h"
#include "ff/haptic_feedback.h"

#include <QPointer>

EntitySongsDownloadButtonModel::EntitySongsDownloadButtonModel(QObject *parent) : FFModel(parent) {}

// A new type alone starts no cache check; only the id does, so type and JSON should be in place
// before the id changes on a started button.
void EntitySongsDownloadButtonModel::setEntityType(const QString &type)
{
    m_entityType = type;
    Q_EMIT entityChanged();
}

void EntitySongsDownloadButtonModel::setEntityId(const QJsonValue &id)
{
    // Setting the same id again must not repeat the cache check, which may ask for the song list
    // anew.
    if (m_entityId == id)
        return;
    m_entityId = id;
    Q_EMIT entityChanged();
    // A page that learns its entity after the button started asks then.
    if (m_started)
        checkIfAllDownloaded();
}

void EntitySongsDownloadButtonModel::setEntityJSON(const QJsonObject &json)
{
    m_entityJSON = json;
    Q_EMIT entityChanged();
}

void EntitySongsDownloadButtonModel::setEntityIdValue(const QVariant &id)
{
    const QJsonValue value = MediaSheet::toJson(id);
    // null and absent are one: no entity yet.
    setEntityId(value.isNull() ? QJsonValue(QJsonValue::Undefined) : value);
}

void EntitySongsDownloadButtonModel::setEntityJSONValue(const QVariant &json) { setEntityJSON(MediaSheet::toObject(json)); }

double EntitySongsDownloadButtonModel::borderFactor() const
{
    // Tested before the progress, which is above 0 during a run and would otherwise give 0. Idle
    // at progress 0 gives 0.5, so a ring 4 wide gets a border of 2.
    if (m_downloading)
        return -1; // the view draws 0.5
    if (m_progress > 0)
        return 0;
    return 0.5;
}

void EntitySongsDownloadButtonModel::initState(QObject *)
{
    // Until this is set, a new id is only stored, so properties set during creation lead to one
    // check here instead of several.
    m_started = true;
    checkIfAllDownloaded();
}

void EntitySongsDownloadButtonModel::toast(const QVariantMap &kind, const QString &title, const QString &message)
{
    // Only while the button is shown.
    if (!isDisposed())
        SnackBarHelper::showTemplatedSnackbar(kind, title, message, 3000);
}

QCoro::Task<void> EntitySongsDownloadButtonModel::checkIfAllDownloaded()
{
    // Without an id there is nothing to ask the platform for.
    if (!hasEntityId())
        co_return;
    QPointer<EntitySongsDownloadButtonModel> self(this);
    const QJsonArray songs = co_await ListingPlayback::songsToPlayOffline(m_entityId, m_entityJSON, m_entityType, true);
    if (!self)
        co_return;
    // An empty list does not count as downloaded, though no song in it is missing.
    bool all = !songs.isEmpty();
    for (const QJsonValue &song : songs) {
        const QString path = Listing::songPath(song);
        // The first song without a path or a cached file settles the answer, so later songs are
        // not looked up.
        if (path.isEmpty() || !co_await ListingPlayback::isFileInCache(path)) {
            all = false;
            break;
        }
        if (!self)
            co_return;
    }
    if (!self)
        co_return;
    // Progress is raised to 1 only on success; otherwise it keeps its value, so a run that left
    // songs out still shows as finished.
    m_allDownloaded = all;
    if (all)
        m_progress = 1;
    Q_EMIT stateChanged();
}

QCoro::QmlTask EntitySongsDownloadButtonModel::tap()
{
    HapticFeedback::instance().lightImpact();
    return download();
}

// The early exits go from cheapest to dearest: the known result, the id, the connection, then the
// song list.
QCoro::Task<void> EntitySongsDownloadButtonModel::download()
{
    QPointer<EntitySongsDownloadButtonModel> self(this);
    if (m_allDownloaded) {
        m_message = QStringLiteral("All music available offline");
        Q_EMIT stateChanged();
        toast(SnackBarType::typeSuccess(), QStringLiteral("Downloaded"), m_message);
        co_return;
    }
    if (!hasEntityId())
        co_return;
    if (!AppState::instance().deviceHasInternetConnection()) {
        toast(SnackBarType::typeInfo(), QStringLiteral("Oops"), Utils::getDefaultDioExceptionErrorMessage());
        co_return;
    }
    const QJsonArray listed = co_await ListingPlayback::songsToPlayOffline(m_entityId, m_entityJSON, m_entityType, false);
    if (!self)
        co_return;
    if (listed.isEmpty()) {
        m_message = QStringLiteral("No songs available for download");
        Q_EMIT stateChanged();
        toast(SnackBarType::typeInfo(), QStringLiteral("Oops"), m_message);
        co_return;
    }
    toast(SnackBarType::typeInfo(), QStringLiteral("Downloading..."), QStringLiteral("Saving music for offline play"));
    // One run at a time.
    if (m_downloading)
        co_return;
    // Nothing is awaited between the test above and this line, so when two taps both waited for
    // the first song list, only one starts a run.
    m_downloading = true;
    Q_EMIT stateChanged();
    const QJsonArray songs = co_await ListingPlayback::songsToPlayOffline(m_entityId, m_entityJSON, m_entityType, true);
    if (!self)
        co_return;
    // Four songs give a step of 0.25, added as 0.125 before and 0.125 after each song, which ends
    // at 1. The empty case avoids a division by zero.
    m_step = songs.isEmpty() ? 0 : 1.0 / double(songs.size());
    m_progress = 0;
    Q_EMIT stateChanged();
    for (const QJsonValue &song : songs) {
        // Only the progress depends on the model. The song list belongs to the coroutine, so the
        // loop can finish after the model is gone.
        if (self) {
            m_progress += m_step / 2;
            Q_EMIT stateChanged();
        }
        // A song that cannot be stored does not stop the run.
        co_await ListingPlayback::downloadAndCache(Listing::songPath(song));
        // Added whether or not the song was stored, so full progress does not prove that all songs
        // are cached.
        if (self) {
            m_progress += m_step / 2;
            Q_EMIT stateChanged();
        }
    }
    if (!self)
        co_return;
    // Not awaited: the downloading state ends without waiting for the check, which sends its own
    // stateChanged when it has the answer.
    checkIfAllDownloaded();
    m_downloading = false;
    Q_EMIT stateChanged();
}
