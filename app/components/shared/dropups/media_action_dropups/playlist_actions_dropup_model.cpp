#include "components/shared/dropups/media_action_dropups/playlist_actions_dropup_model.h"

#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_action_sets.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/dropups/playlist_delete_dropup_model.h"

using namespace MediaSheet;

PlaylistActionsDropupModel::PlaylistActionsDropupModel(QObject *parent) : MediaActionsDropupModel(parent)
{
    watchPlayer();
}

QString PlaylistActionsDropupModel::view() { return QStringLiteral("PlaylistActionsDropupWidget"); }

DropupWidget PlaylistActionsDropupModel::widget(const QJsonObject &listing, const QVariant &likedCallback,
                                                const QVariant &deletedCallback)
{
    return DropupWidget::named(view(), {{QStringLiteral("listing"), listing.toVariantMap()},
                                        {QStringLiteral("likedCallback"), likedCallback},
                                        {QStringLiteral("deletedCallback"), deletedCallback}});
}

QString PlaylistActionsDropupModel::subtitle() const
{
    return text(entity(), QStringLiteral("playlist_creator_name"));
}

QString PlaylistActionsDropupModel::subtitleProfileKeyword() const
{
    return text(entity(), QStringLiteral("playlist_creater_keyword"));
}

void PlaylistActionsDropupModel::deriveState()
{
    const QString cover = text(listing(), QStringLiteral("image"));
    setVisualUrl(cover.isEmpty() ? QString() : Formatters::imagePathToURL(cover));
    m_isLiked = isTrue(entity(), QStringLiteral("fanned"));
}

QList<MediaActionRow> PlaylistActionsDropupModel::buildRows() const
{
    return MediaActionSets::collectionRows(
        MediaActionSets::Collection::Playlist, entity(),
        {.liked = m_isLiked, .own = isTrue(entity(), QStringLiteral("is_own_playlist")), .queued = entitySongsQueued()});
}

QCoro::Task<void> PlaylistActionsDropupModel::runAction(QString key)
{
    QPointer<PlaylistActionsDropupModel> self(this);
    const QJsonValue id = entity().value(QLatin1String("id"));
    // Named, and awaited outside the condition: this compiler mishandles temporaries there.
    const QString type = QStringLiteral("playlist");
    const bool shared = co_await runCollectionAction(key, type, &m_isLiked, m_liked);
    if (shared)
        co_return;
    if (key == QLatin1String("playQueue")) {
        co_await toggleEntityInPlayQueue();
    } else if (key == QLatin1String("share")) {
        co_await share(QStringLiteral("playlist"), title() + QLatin1Char(' ') + text(listing(), QStringLiteral("subtitle")),
                       text(listing(), QStringLiteral("playlisturl")), false);
    } else if (key == QLatin1String("delete")) {
        // The delete sheet tells the opener (awaited) before it closes with "deleted".
        const QVariant onDeleted = m_deleted;
        QPointer<QObject> context(FFModel::view());
        const QVariant tellOpener = DropupCallback::wrap(
            [context, onDeleted]() -> QCoro::Task<void> {
                if (context)
                    co_await DropupActions::awaitCallback(context, onDeleted);
            },
            this);
        const QVariant result = co_await DropupUtils::showDropup(PlaylistDeleteDropupModel::widget(id, tellOpener),
                                                                 FFModel::view(), 0.5 * windowHeight());
        // A deleted playlist has nothing left to act on.
        if (result.toString() == PlaylistDeleteDropupModel::deletedResult() && self && self->mounted())
            self->closeSheet();
    }
}
