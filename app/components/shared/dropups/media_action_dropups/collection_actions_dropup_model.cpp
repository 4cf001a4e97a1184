/*
 * Opens a collection's sheet with its listing and the opener's callbacks, and hands those
 * callbacks on with every action that runs.
 */
#include "components/shared/dropups/media_action_dropups/collection_actions_dropup_model.h"

#include "components/shared/dropups/media_action_dropups/media_action_sets.h"

CollectionActionsDropupModel::CollectionActionsDropupModel(MediaActionSets::Collection kind, QObject *parent)
    : MediaActionsDropupModel(parent)
{
    // Set during construction, so the kind is known before any listing arrives.
    showCollection(kind);
}

DropupWidget CollectionActionsDropupModel::widgetNamed(const QString &view, const QJsonObject &listing,
                                                       const QVariant &likedCallback, const QVariant &deletedCallback)
{
    return DropupWidget::named(view, {{QStringLiteral("listing"), listing.toVariantMap()},
                                      {QStringLiteral("likedCallback"), likedCallback},
                                      {QStringLiteral("deletedCallback"), deletedCallback}});
}

QCoro::Task<void> CollectionActionsDropupModel::runAction(QString key)
{
    // Named: a temporary made in a co_await expression is freed twice by this compiler.
    const CollectionHooks hooks{.onLiked = m_liked, .onDeleted = m_deleted, .closeAfterPlaylistDelete = true};
    // The hooks are copies held in this coroutine's frame: they stay valid for the whole await,
    // and a callback property changed meanwhile affects only the next action.
    co_await runCollectionAction(key, hooks);
}
