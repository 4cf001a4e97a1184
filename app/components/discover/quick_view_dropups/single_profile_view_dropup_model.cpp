#include "components/discover/quick_view_dropups/single_profile_view_dropup_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/utils/formatters.h"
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

void SingleProfileViewDropupModel::tapTitle() { openProfile(text(entity(), QStringLiteral("keyword"))); }

void SingleProfileViewDropupModel::deriveState()
{
    setVisualUrl(mediaAddress(text(listing(), QStringLiteral("image"))));
    // Profiles carry their liked state as "fand".
    m_liked = isTrue(entity(), QStringLiteral("fand"));
}

QList<MediaActionRow> SingleProfileViewDropupModel::buildRows() const
{
    const QJsonValue id = entity().value(QLatin1String("id"));
    QList<MediaActionRow> rows;
    if (isTrue(entity(), QStringLiteral("has_music"))) {
        const bool playing = MediaPlayerBridge::isPlayingEntity(QStringLiteral("profile"), id);
        rows.append({QStringLiteral("play"), QStringLiteral("Play"),
                     playing ? QStringLiteral("ri-pause-fill") : QStringLiteral("ri-play-fill")});
    }
    rows.append({QStringLiteral("like"), (m_liked ? QStringLiteral("Unlike") : QStringLiteral("Like")) + QStringLiteral(" profile"),
                 m_liked ? QStringLiteral("ri-heart-fill") : QStringLiteral("ri-heart-line")});
    // Only the listing's own "own" counts, not one inside its entity.
    rows.append({QStringLiteral("reviews"), isTrue(listing(), QStringLiteral("own")) ? QStringLiteral("Reviews") : QStringLiteral("Review"),
                 QStringLiteral("ri-chat-quote-line")});
    rows.append({QStringLiteral("saveToPlaylist"), QStringLiteral("Save to playlist"), QStringLiteral("ri-play-list-add-line"), 22});
    rows.append({QStringLiteral("playQueue"), QStringLiteral("Add to play queue"), QStringLiteral("ri-add-circle-line"), 22});
    rows.append({QStringLiteral("share"), QStringLiteral("Share"), QStringLiteral("ri-share-line")});
    return rows;
}

QCoro::Task<void> SingleProfileViewDropupModel::runAction(QString key)
{
    QPointer<SingleProfileViewDropupModel> self(this);
    const QJsonValue id = entity().value(QLatin1String("id"));
    if (key == QLatin1String("play")) {
        co_await playEntity(QStringLiteral("profile"));
    } else if (key == QLatin1String("like")) {
        const std::optional<bool> liked = co_await likeEntity(m_liked, QStringLiteral("profile"));
        if (liked && self && self->mounted()) {
            self->m_liked = *liked;
            self->refresh();
        }
    } else if (key == QLatin1String("reviews")) {
        openReviews(QStringLiteral("profile"), id, entity(), listing());
    } else if (key == QLatin1String("saveToPlaylist")) {
        co_await saveToPlaylist();
    } else if (key == QLatin1String("playQueue")) {
        QPointer<QObject> context(FFModel::view() ? FFModel::view() : this);
        co_await GlobalAPIActions::addItemToPlayQueue(context, id, entity(), text(entity(), QStringLiteral("type")),
                                                      listing());
    } else if (key == QLatin1String("share")) {
        co_await shareEntity(QStringLiteral("profile"), title(), text(listing(), QStringLiteral("profileurl")));
    }
}
