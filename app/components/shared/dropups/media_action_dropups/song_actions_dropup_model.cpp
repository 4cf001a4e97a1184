#include "components/shared/dropups/media_action_dropups/song_actions_dropup_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_links.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_action_sets.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/dropups/media_action_dropups/report_song_dropup_model.h"
#include "components/shared/dropups/share_dropup_model.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/view_registry.h"

using namespace MediaSheet;

namespace {
// The upload sheet of the song-management screens, opened by its name.
const QString kProofOfRightsSheet = QStringLiteral("ContentProofOfRightsUploadDropupWidget");

// The owner's screen of a row, with the song's listing.
void openOwnerScreen(const QString &row, const QJsonObject &song)
{
    using Screen = NavRequest::SongScreen;
    static const QHash<QString, Screen> screens{
        {QStringLiteral("promote"), Screen::Promotion},
        {QStringLiteral("transactions"), Screen::TransactionsHistory},
        {QStringLiteral("splits"), Screen::CustomSplits},
        {QStringLiteral("metadata"), Screen::Metadata},
    };
    if (const auto it = screens.constFind(row); it != screens.cend())
        NavRequest::songScreen(*it, song).push();
}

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
    return listing().contains(QLatin1String("entity")) && entity().contains(QLatin1String("title"));
}

QString SongActionsDropupModel::title() const { return text(entity(), QStringLiteral("title")); }

QString SongActionsDropupModel::subtitle() const { return text(entity(), QStringLiteral("subtitle")); }

bool SongActionsDropupModel::isOwn() const { return isTrue(entity(), QStringLiteral("is_own_song")); }

bool SongActionsDropupModel::isOthers() const
{
    return entity().contains(QLatin1String("is_own_song")) && !isOwn();
}

void SongActionsDropupModel::deriveState()
{
    const QString artwork = text(entity(), QStringLiteral("artwork"));
    setVisualUrl(artwork.isEmpty() ? QString() : Formatters::imagePathToURL(artwork));
    if (isOwn())
        m_private = isTrue(entity(), QStringLiteral("private"));
    m_liked = MediaActionSets::playableLiked(MediaActionSets::Playable::Song, entity());
}

QList<MediaActionRow> SongActionsDropupModel::buildRows() const
{
    QList<MediaActionRow> rows = MediaActionSets::songRows(
        entity(), {.liked = m_liked, .own = isOwn(), .others = isOthers(), .isPrivate = m_private,
                   .queueRow = !m_fromPlayQueue, .fullSheet = true});
    if (m_fromPlayQueue)
        rows.append({QStringLiteral("removeFromQueue"), QStringLiteral("Remove from queue"), QStringLiteral("ri-close-line")});
    if (m_fromPlaylist)
        rows.append({QStringLiteral("removeFromPlaylist"), QStringLiteral("Remove from playlist"),
                     QStringLiteral("ri-close-line")});
    return rows;
}

QCoro::Task<void> SongActionsDropupModel::runAction(QString key)
{
    QPointer<SongActionsDropupModel> self(this);
    const QJsonObject song = listing();
    if (key == QLatin1String("play")) {
        co_await play();
    } else if (key == QLatin1String("like")) {
        co_await like();
    } else if (key == QLatin1String("reviews")) {
        closeSheet();
        NavRequest::reviews(QStringLiteral("song"), entity().value(QLatin1String("id")), entity(), song).push();
    } else if (key == QLatin1String("saveToPlaylist")) {
        co_await saveToPlaylist();
    } else if (key == QLatin1String("playQueue")) {
        co_await toggleSongInPlayQueue();
    } else if (key == QLatin1String("promote") || key == QLatin1String("transactions") || key == QLatin1String("splits")
               || key == QLatin1String("metadata")) {
        // Sheets lie above every page: left open, this one would cover the
        // screen it opens.
        closeSheet();
        openOwnerScreen(key, song);
    } else if (key == QLatin1String("privacy")) {
        co_await togglePrivate();
    } else if (key == QLatin1String("copyLink")) {
        copySongLink();
    } else if (key == QLatin1String("share")) {
        co_await share(QStringLiteral("song"), title() + QLatin1Char(' ') + subtitle(),
                       text(entity(), QStringLiteral("absolute_url")), false);
    } else if (key == QLatin1String("proofOfRights")) {
        co_await uploadProofOfRights();
    } else if (key == QLatin1String("report")) {
        co_await DropupUtils::showDropup(ReportSongDropupModel::widget(song), FFModel::view(), 0.9 * windowHeight());
    } else if (key == QLatin1String("delete")) {
        // The opener drops the song first; the toast follows even when the sheet is gone.
        co_await confirmDelete(QStringLiteral("Delete Song?"), QStringLiteral("Delete Song"), MusicEndpoints::song(),
                               m_parentRefresh, DeletedToast::Always);
    } else if (key == QLatin1String("removeFromQueue") || key == QLatin1String("removeFromPlaylist")) {
        co_await runCallback(key == QLatin1String("removeFromQueue") ? m_removeFromPlayQueue : m_removeFromPlaylist);
        if (self && self->mounted())
            self->closeSheet();
    }
}

QCoro::Task<void> SongActionsDropupModel::play() { co_await playEntity(QStringLiteral("song")); }

QCoro::Task<void> SongActionsDropupModel::like()
{
    // Named: a temporary made in a co_await expression is freed twice by this compiler.
    const std::function<void(bool)> apply = [this](bool liked) {
        m_liked = liked;
        refresh();
    };
    co_await likeSong(m_liked, m_parentRefresh, apply);
}

QCoro::Task<void> SongActionsDropupModel::togglePrivate() { co_await toggleSongPrivacy(&m_private); }

QCoro::Task<void> SongActionsDropupModel::uploadProofOfRights()
{
    if (!ViewRegistry::instance().contains(kProofOfRightsSheet)) {
        infoToast(QStringLiteral("Error"), QStringLiteral("Proof of rights uploads are not available yet"));
        co_return;
    }
    QPointer<SongActionsDropupModel> self(this);
    const QVariant refreshParent = m_parentRefresh;
    const QVariant saved = DropupCallback::wrap(
        [self, refreshParent]() -> QCoro::Task<void> {
            if (self)
                co_await self->runCallback(refreshParent);
        },
        this);
    DropupOptions options;
    options.manipulateMobileBottomPlayerDisplay = false;
    co_await DropupUtils::showDropup(proofOfRightsSheet(listing(), saved), FFModel::view(), 0.9 * windowHeight(),
                                     options);
}
