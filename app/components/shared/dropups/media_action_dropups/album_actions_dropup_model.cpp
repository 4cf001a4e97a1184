#include "components/shared/dropups/media_action_dropups/album_actions_dropup_model.h"

#include "common/utils/snack_bar_helper.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/formatters.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_action_sets.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/haptic_feedback.h"

#include <QUrl>

using namespace MediaSheet;

AlbumActionsDropupModel::AlbumActionsDropupModel(QObject *parent) : MediaActionsDropupModel(parent)
{
    watchPlayer();
}

QString AlbumActionsDropupModel::view() { return QStringLiteral("AlbumActionsDropupWidget"); }

DropupWidget AlbumActionsDropupModel::widget(const QJsonObject &listing, const QVariant &likedCallback,
                                             const QVariant &deletedCallback)
{
    return DropupWidget::named(view(), {{QStringLiteral("listing"), listing.toVariantMap()},
                                        {QStringLiteral("likedCallback"), likedCallback},
                                        {QStringLiteral("deletedCallback"), deletedCallback}});
}

void AlbumActionsDropupModel::deriveState()
{
    const QString cover = text(entity(), QStringLiteral("full_cover"));
    setVisualUrl(cover.isEmpty() ? QString() : Formatters::imagePathToURL(cover));
    m_isLiked = isTrue(entity(), QStringLiteral("fanned"));
}

QList<MediaActionRow> AlbumActionsDropupModel::buildRows() const
{
    return MediaActionSets::collectionRows(
        MediaActionSets::Collection::Album, entity(),
        {.liked = m_isLiked, .own = isTrue(entity(), QStringLiteral("is_own_album")), .queued = entitySongsQueued()});
}

QCoro::Task<void> AlbumActionsDropupModel::runAction(QString key)
{
    QPointer<AlbumActionsDropupModel> self(this);
    // Named, and awaited outside the condition: this compiler mishandles temporaries there.
    const QString type = QStringLiteral("album");
    const bool shared = co_await runCollectionAction(key, type, &m_isLiked, m_liked);
    if (shared)
        co_return;
    if (key == QLatin1String("playQueue")) {
        co_await toggleEntityInPlayQueue();
    } else if (key == QLatin1String("share")) {
        co_await share(QStringLiteral("album"), title() + QLatin1Char(' ') + subtitle(),
                       text(entity(), QStringLiteral("absolute_url")), false);
    } else if (key == QLatin1String("delete")) {
        const QVariant onConfirm = DropupCallback::wrap(
            [self]() -> QCoro::Task<void> {
                if (self)
                    co_await self->deleteAlbum();
            },
            this);
        co_await confirm(QStringLiteral("Delete Album?"), QStringLiteral("Delete Album"), onConfirm);
    }
}

QCoro::Task<void> AlbumActionsDropupModel::deleteAlbum()
{
    HapticFeedback::instance().lightImpact();
    QPointer<AlbumActionsDropupModel> self(this);
    const QVariant onDeleted = m_deleted;
    QPointer<QObject> context(FFModel::view());
    QPointer<DropupRoute> route(sheet());
    const QString url = MusicEndpoints::album() + QLatin1Char('/')
                        + QString::fromUtf8(QUrl::toPercentEncoding(idText(entity().value(QLatin1String("id")))));
    const ApiReply reply(co_await APIService::deleteRequest(url));
    if (!reply.success()) {
        if (self && self->mounted())
            reply.showErrorToast(5000);
        co_return;
    }
    // The opener drops the album before the sheet goes.
    if (context)
        co_await DropupActions::awaitCallback(context, onDeleted);
    if (self && self->mounted())
        SnackBarHelper::showSuccess(reply.message());
    DropupActions::close(route);
}
