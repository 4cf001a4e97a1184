/*
 * Feeds the quick view of one collectible drop. The chips come from flags in the listing, and the
 * visual from findVisual(), which passes its generation on to the shared drop lookup. Taps push
 * pages built from the listing's slug and creator keyword.
 */
#include "components/discover/quick_view_dropups/single_drop_view_dropup_model.h"

#include "common/utils/utils_media.h"
#include "components/discover/quick_view_dropups/quick_view_dropup_model.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

using namespace MediaSheet;

QString SingleDropViewDropupModel::view() { return QStringLiteral("SingleDropViewDropupWidget"); }

DropupWidget SingleDropViewDropupModel::widget(const QJsonObject &listing)
{
    return DropupWidget::named(view(), {{QStringLiteral("listingJSON"), listing.toVariantMap()}});
}

bool SingleDropViewDropupModel::isLive() const
{
    // The type is tested first, so another kind of listing that carries is_live does not count as
    // a live drop.
    return text(entity(), QStringLiteral("type")) == QLatin1String("drop") && isTrue(entity(), QStringLiteral("is_live"));
}

bool SingleDropViewDropupModel::isOnSale() const
{
    // Excludes live drops, so the two states never hold together: with is_live and
    // has_active_sales both true, isLive() is true and this is false.
    return text(entity(), QStringLiteral("type")) == QLatin1String("drop") && !isTrue(entity(), QStringLiteral("is_live"))
           && isTrue(entity(), QStringLiteral("has_active_sales"));
}

QList<QuickViewBadge> SingleDropViewDropupModel::badges() const
{
    QList<QuickViewBadge> chips;
    const auto chip = [](const QString &key, const QString &label) {
        return QuickViewBadge{key, label, QStringLiteral("free"), false};
    };
    if (isLive())
        chips.append(chip(QStringLiteral("live"), QStringLiteral("Live")));
    if (isOnSale())
        chips.append(chip(QStringLiteral("sale"), QStringLiteral("Sale")));
    // Holds one chip at most, and is empty for a drop that is neither live nor on sale.
    return chips;
}

void SingleDropViewDropupModel::tapCover()
{
    // The sheet stays open under the drop page.
    NavRequest::drop(text(entity(), QStringLiteral("slug")), text(entity(), QStringLiteral("creator_profile_keyword")))
        .push();
}

QString SingleDropViewDropupModel::subtitleProfileKeyword() const
{
    return text(entity(), QStringLiteral("creator_profile_keyword"));
}

QCoro::Task<void> SingleDropViewDropupModel::findVisual(quint64 generation) { co_await findDropVisual(generation); }
