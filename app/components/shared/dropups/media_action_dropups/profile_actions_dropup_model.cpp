#include "components/shared/dropups/media_action_dropups/profile_actions_dropup_model.h"

#include "common/utils/formatters.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_action_sets.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

using namespace MediaSheet;

ProfileActionsDropupModel::ProfileActionsDropupModel(QObject *parent) : MediaActionsDropupModel(parent)
{
    watchPlayer();
}

QString ProfileActionsDropupModel::view() { return QStringLiteral("ProfileActionsDropupWidget"); }

DropupWidget ProfileActionsDropupModel::widget(const QJsonObject &listing, const QVariant &refreshCallback)
{
    return DropupWidget::named(view(), {{QStringLiteral("listing"), listing.toVariantMap()},
                                        {QStringLiteral("refreshCallback"), refreshCallback}});
}

QString ProfileActionsDropupModel::subtitle() const
{
    QString line = Formatters::capitalizeString(text(entity(), QStringLiteral("account_type")));
    const QString place = text(entity().value(QLatin1String("location")).toObject(), QStringLiteral("name"));
    if (!place.isEmpty())
        line += QStringLiteral(" \u00B7 ") + place;
    return line;
}

void ProfileActionsDropupModel::tapTitle()
{
    NavRequest::profile(text(entity(), QStringLiteral("keyword")), listing()).push();
}

void ProfileActionsDropupModel::deriveState()
{
    const QString image = text(listing(), QStringLiteral("image"));
    setVisualUrl(image.isEmpty() ? QString() : Formatters::imagePathToURL(image));
    m_isLiked = isTrue(entity(), QStringLiteral("fand"));
}

QList<MediaActionRow> ProfileActionsDropupModel::buildRows() const
{
    return MediaActionSets::collectionRows(
        MediaActionSets::Collection::Profile, entity(),
        {.liked = m_isLiked, .own = isTrue(listing(), QStringLiteral("own")), .queued = entitySongsQueued()});
}

QCoro::Task<void> ProfileActionsDropupModel::runAction(QString key)
{
    // Named, and awaited outside the condition: this compiler mishandles temporaries there.
    const QString type = QStringLiteral("profile");
    const bool shared = co_await runCollectionAction(key, type, &m_isLiked, m_refresh, true);
    if (shared)
        co_return;
    if (key == QLatin1String("playQueue")) {
        co_await toggleEntityInPlayQueue();
    } else if (key == QLatin1String("share")) {
        co_await share(QStringLiteral("profile"), title(), text(listing(), QStringLiteral("profileurl")), false);
    }
}
