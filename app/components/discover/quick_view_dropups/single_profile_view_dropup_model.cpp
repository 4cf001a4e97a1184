#include "components/discover/quick_view_dropups/single_profile_view_dropup_model.h"

#include "common/utils/formatters.h"
#include "components/shared/dropups/media_action_dropups/media_action_sets.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

using namespace MediaSheet;

SingleProfileViewDropupModel::SingleProfileViewDropupModel(QObject *parent) : QuickViewDropupModel(parent)
{
    watchPlayer();
}

QString SingleProfileViewDropupModel::view() { return QStringLiteral("SingleProfileViewDropupWidget"); }

DropupWidget SingleProfileViewDropupModel::widget(const QJsonObject &listing, const QVariant &actionPerformed)
{
    return DropupWidget::named(view(), {{QStringLiteral("listingJSON"), listing.toVariantMap()},
                                        {QStringLiteral("actionPerformedCallback"), actionPerformed}});
}

QString SingleProfileViewDropupModel::subtitle() const
{
    QString line = Formatters::capitalizeString(text(entity(), QStringLiteral("account_type")));
    const QString place = text(entity().value(QLatin1String("location")).toObject(), QStringLiteral("name"));
    if (!place.isEmpty())
        line += QStringLiteral(" \u00B7 ") + place;
    return line;
}

void SingleProfileViewDropupModel::tapTitle() { NavRequest::profile(text(entity(), QStringLiteral("keyword"))).push(); }

void SingleProfileViewDropupModel::deriveState()
{
    setVisualUrl(mediaAddress(text(listing(), QStringLiteral("image"))));
    // Profiles carry their liked state as "fand".
    m_liked = isTrue(entity(), QStringLiteral("fand"));
}

QList<MediaActionRow> SingleProfileViewDropupModel::buildRows() const
{
    // Only the listing's own "own" counts, not one inside its entity; the
    // profile is queued as one item.
    return MediaActionSets::collectionRows(MediaActionSets::Collection::Profile, entity(),
                                           {.liked = m_liked, .own = isTrue(listing(), QStringLiteral("own")), .queued = std::nullopt});
}

QCoro::Task<void> SingleProfileViewDropupModel::runAction(QString key)
{
    // Named, and awaited outside the condition: this compiler mishandles temporaries there.
    const QString type = QStringLiteral("profile");
    const bool handled = co_await runQueuedAsOneAction(key, type, &m_liked);
    if (handled)
        co_return;
    if (key == QLatin1String("share")) {
        co_await shareEntity(QStringLiteral("profile"), title(), text(listing(), QStringLiteral("profileurl")));
    }
}
