/*
 * Builds the action sheet of one song and runs its rows. The shared song rows come from
 * MediaActionSets, and buildRows() adds removal rows depending on where the sheet was opened from.
 * A tapped row reaches runAction() by its key, which handles reporting, proof of rights and the
 * two removals here and leaves other keys to the inherited runSongAction(). The opener takes part
 * through callbacks that are passed in with the options.
 */
#include "components/shared/dropups/media_action_dropups/song_actions_dropup_model.h"

#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_action_sets.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/dropups/media_action_dropups/report_song_dropup_model.h"
#include "ff/nav/view_registry.h"

using namespace MediaSheet;

namespace {
// The upload sheet of the song-management screens, opened by its name.
const QString kProofOfRightsSheet = QStringLiteral("ContentProofOfRightsUploadDropupWidget");

// The sheet is addressed by its name, so this code needs no type from it; uploadProofOfRights()
// checks that the name is registered before using this.
DropupWidget proofOfRightsSheet(const QJsonObject &song, const QVariant &saved)
{
    return DropupWidget::named(kProofOfRightsSheet, {{QStringLiteral("song"), song.toVariantMap()},
                                                     {QStringLiteral("savedCallback"), saved}});
}
} // namespace

SongActionsDropupModel::SongActionsDropupModel(QObject *parent) : MediaActionsDropupModel(parent)
{
    watchPlayer();
}

QString SongActionsDropupModel::view() { return QStringLiteral("SongActionsDropupWidget"); }

DropupWidget SongActionsDropupModel::widget(const QJsonObject &listing, const Options &options)
{
    return DropupWidget::named(view(), {
                                           {QStringLiteral("listing"), listing.toVariantMap()},
                                           {QStringLiteral("openedFromPlaylist"), options.openedFromPlaylist},
                                           {QStringLiteral("openedFromPlayQueue"), options.openedFromPlayQueue},
                                           {QStringLiteral("parentRefreshCallback"), options.parentRefresh},
                                           {QStringLiteral("removeFromPlayQueueCallback"), options.removeFromPlayQueue},
                                           {QStringLiteral("removeFromPlaylistCallback"), options.removeFromPlaylist},
                                       });
}

void SongActionsDropupModel::setOpenedFromPlaylist(bool value)
{
    if (m_fromPlaylist == value)
        return;
    m_fromPlaylist = value;
    Q_EMIT optionsChanged();
    // buildRows() reads this flag, so the sheet is refreshed after the change. An unchanged value
    // returns early and skips that work.
    refresh();
}

void SongActionsDropupModel::setOpenedFromPlayQueue(bool value)
{
    if (m_fromPlayQueue == value)
        return;
    m_fromPlayQueue = value;
    Q_EMIT optionsChanged();
    refresh();
}

bool SongActionsDropupModel::hasContent() const
{
    // Tests that the keys exist, not that they hold something: a song whose title is "" still
    // counts as content.
    return listing().contains(QLatin1String("entity")) && entity().contains(QLatin1String("title"));
}

QString SongActionsDropupModel::title() const { return text(entity(), QStringLiteral("title")); }

QString SongActionsDropupModel::subtitle() const { return text(entity(), QStringLiteral("subtitle")); }

bool SongActionsDropupModel::isOthers() const
{
    // A listing that doesn't say whose song it is must not count as another user's, so the key has
    // to be present. With is_own_song missing this is false whatever songIsOwn() returns.
    return entity().contains(QLatin1String("is_own_song")) && !songIsOwn();
}

void SongActionsDropupModel::deriveState()
{
    const QString artwork = text(entity(), QStringLiteral("artwork"));
    // An empty path is passed on as an empty URL and not sent through the formatter, so a song
    // without artwork has no visual.
    setVisualUrl(artwork.isEmpty() ? QString() : Formatters::imagePathToURL(artwork));
    deriveSongState();
}

QList<MediaActionRow> SongActionsDropupModel::buildRows() const
{
    // A song opened from the play queue gets no row for queueing it; the removal row below is
    // added in its place.
    QList<MediaActionRow> rows = MediaActionSets::songRows(
        entity(), {.liked = songLiked(), .own = songIsOwn(), .others = isOthers(), .isPrivate = songPrivate(),
                   .queueRow = !m_fromPlayQueue, .fullSheet = true});
    if (m_fromPlayQueue)
        rows.append({QStringLiteral("removeFromQueue"), QStringLiteral("Remove from queue"), QStringLiteral("ri-close-line")});
    // Independent of the queue row: with both flags set, both removal rows appear, the queue's
    // first. The keys must match those tested in runAction().
    if (m_fromPlaylist)
        rows.append({QStringLiteral("removeFromPlaylist"), QStringLiteral("Remove from playlist"),
                     QStringLiteral("ri-close-line")});
    return rows;
}

QCoro::Task<void> SongActionsDropupModel::runAction(QString key)
{
    QPointer<SongActionsDropupModel> self(this);
    if (key == QLatin1String("proofOfRights")) {
        co_await uploadProofOfRights();
    } else if (key == QLatin1String("report")) {
        // The sheet may take 0.9 of the window height, so 720 in a window 800 high.
        co_await DropupUtils::showDropup(ReportSongDropupModel::widget(listing()), FFModel::view(), 0.9 * windowHeight());
    } else if (key == QLatin1String("removeFromQueue") || key == QLatin1String("removeFromPlaylist")) {
        // The callback is awaited before the sheet closes, so the opener has finished its removal
        // by then.
        co_await runCallback(key == QLatin1String("removeFromQueue") ? m_removeFromPlayQueue : m_removeFromPlaylist);
        // The callback may have taken this sheet away, so both the model and its mounted state are
        // checked again before closing.
        if (self && self->mounted())
            self->closeSheet();
    } else {
        // The opener drops a deleted song first; the toast follows even when the sheet is gone.
        co_await runSongAction(key, {.onLiked = m_parentRefresh, .onDeleted = m_parentRefresh,
                                     .deletedToast = DeletedToast::Always});
    }
}

QCoro::Task<void> SongActionsDropupModel::uploadProofOfRights()
{
    // The view is looked up first, so a build without that sheet shows a message and opens
    // nothing.
    if (!ViewRegistry::instance().contains(kProofOfRightsSheet)) {
        infoToast(QStringLiteral("Error"), QStringLiteral("Proof of rights uploads are not available yet"));
        co_return;
    }
    QPointer<SongActionsDropupModel> self(this);
    // Copied now, so the upload reports to the callback that was set when it was opened.
    const QVariant refreshParent = m_parentRefresh;
    const QVariant saved = DropupCallback::wrap(
        [self, refreshParent]() -> QCoro::Task<void> {
            // The upload may be saved after this model has gone; the callback then does nothing.
            if (self)
                co_await self->runCallback(refreshParent);
        },
        this);
    DropupOptions options;
    options.manipulateMobileBottomPlayerDisplay = false;
    co_await DropupUtils::showDropup(proofOfRightsSheet(listing(), saved), FFModel::view(), 0.9 * windowHeight(),
                                     options);
}
