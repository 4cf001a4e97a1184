/*
 * Sets up the shared media action sheet for a profile. The constructor picks the profile's set of
 * rows, widget() packs the listing and the refresh callback under the names of the QML properties,
 * and runAction() hands a tapped row to the inherited collection handling.
 */
#include "components/shared/dropups/media_action_dropups/profile_actions_dropup_model.h"

#include "components/shared/dropups/media_action_dropups/media_action_sets.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

ProfileActionsDropupModel::ProfileActionsDropupModel(QObject *parent) : MediaActionsDropupModel(parent)
{
    showCollection(MediaActionSets::Collection::Profile);
}

QString ProfileActionsDropupModel::view() { return QStringLiteral("ProfileActionsDropupWidget"); }

DropupWidget ProfileActionsDropupModel::widget(const QJsonObject &listing, const QVariant &refreshCallback)
{
    return DropupWidget::named(view(), {{QStringLiteral("listing"), listing.toVariantMap()},
                                        {QStringLiteral("refreshCallback"), refreshCallback}});
}

void ProfileActionsDropupModel::tapTitle()
{
    // The keyword comes from the entity map, while the whole listing goes along with the request.
    // A listing without a keyword yields "".
    NavRequest::profile(MediaSheet::text(entity(), QStringLiteral("keyword")), listing()).push();
}

QCoro::Task<void> ProfileActionsDropupModel::runAction(QString key)
{
    // Named: a temporary made in a co_await expression is freed twice by this compiler.
    const CollectionHooks hooks{.onLiked = m_refresh, .awaitLike = true};
    // The hooks hold their own copy of the callback, taken when the action starts.
    co_await runCollectionAction(key, hooks);
}
