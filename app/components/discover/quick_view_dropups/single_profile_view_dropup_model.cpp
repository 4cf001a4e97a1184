/*
 * Feeds the quick view of one profile. The constructor picks the profile set of rows, and
 * runAction() hands row taps to the shared collection action with the caller's callback as the
 * like hook. Name and picture share one tap path, tapTitle().
 */
#include "components/discover/quick_view_dropups/single_profile_view_dropup_model.h"

#include "components/shared/dropups/media_action_dropups/media_action_sets.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

SingleProfileViewDropupModel::SingleProfileViewDropupModel(QObject *parent) : QuickViewDropupModel(parent)
{
    showCollection(MediaActionSets::Collection::Profile);
}

QString SingleProfileViewDropupModel::view() { return QStringLiteral("SingleProfileViewDropupWidget"); }

DropupWidget SingleProfileViewDropupModel::widget(const QJsonObject &listing, const QVariant &actionPerformed)
{
    return DropupWidget::named(view(), {{QStringLiteral("listingJSON"), listing.toVariantMap()},
                                        {QStringLiteral("actionPerformedCallback"), actionPerformed}});
}

void SingleProfileViewDropupModel::tapTitle()
{
    // The page is addressed by the profile's keyword, not by its id. A change here also moves the
    // cover tap, which forwards to this method.
    NavRequest::profile(MediaSheet::text(entity(), QStringLiteral("keyword"))).push();
}

QCoro::Task<void> SingleProfileViewDropupModel::runAction(QString key)
{
    // Named: a temporary made in a co_await expression is freed twice by this compiler.
    const CollectionHooks hooks{.onLiked = actionPerformed()};
    co_await runCollectionAction(key, hooks);
}
