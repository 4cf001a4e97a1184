/*
 * Feeds the quick view of one song. Unlike the collection views it picks no set in its constructor
 * but starts watching the player, and it builds its rows from the listing and the song's liked,
 * own and private state. Title, subtitle, artwork and badges are read from the same listing, so
 * they follow whatever entity() holds.
 */
#include "components/discover/quick_view_dropups/single_song_view_dropup_model.h"

#include "components/shared/dropups/media_action_dropups/media_action_sets.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/music/listing.h"

using namespace MediaSheet;

SingleSongViewDropupModel::SingleSongViewDropupModel(QObject *parent) : QuickViewDropupModel(parent)
{
    watchPlayer();
}

QString SingleSongViewDropupModel::view() { return QStringLiteral("SingleSongViewDropupWidget"); }

DropupWidget SingleSongViewDropupModel::widget(const QJsonObject &listing, const QVariant &actionPerformed)
{
    return DropupWidget::named(view(), {{QStringLiteral("listingJSON"), listing.toVariantMap()},
                                        {QStringLiteral("actionPerformedCallback"), actionPerformed}});
}

bool SingleSongViewDropupModel::hasContent() const
{
    // Tests for the key alone: an id of null still counts as content, and a listing without the
    // key makes the cover untappable.
    return entity().contains(QLatin1String("id"));
}

QString SingleSongViewDropupModel::title() const { return text(entity(), QStringLiteral("title")); }

QString SingleSongViewDropupModel::subtitle() const { return text(entity(), QStringLiteral("subtitle")); }

void SingleSongViewDropupModel::deriveState()
{
    setVisualUrl(mediaAddress(text(entity(), QStringLiteral("artwork"))));
    deriveSongState();
}

QList<QuickViewBadge> SingleSongViewDropupModel::badges() const
{
    // Both chips can show together, the collectible one first. The last argument of that chip
    // tells whether there is a token to open, the same condition tapBadge() checks.
    const Listing::Badges b = Listing::badgesOf(entity());
    QList<QuickViewBadge> chips;
    if (b.collectibleSong)
        chips.append(badge(QStringLiteral("collectible"), QStringLiteral("Collectible"), QStringLiteral("collectible"),
                           b.collectibleTokenId.has_value()));
    if (b.freeOrPromotedSong)
        chips.append(badge(QStringLiteral("stream"), b.streamLabel,
                           b.streamLabelIsFree ? QStringLiteral("free") : QStringLiteral("promoted"), false));
    return chips;
}

void SingleSongViewDropupModel::tapCover() { NavRequest::profile(text(entity(), QStringLiteral("artistKeyword"))).push(); }

void SingleSongViewDropupModel::tapBadge(const QString &key)
{
    if (key != QLatin1String("collectible"))
        return;
    // The token is read again from the listing because the view passes back just the chip's key. A
    // collectible song may have no token, and then the tap does nothing.
    const std::optional<QString> token = Listing::badgesOf(entity()).collectibleTokenId;
    if (token)
        NavRequest::collectible(*token).push();
}

QList<MediaActionRow> SingleSongViewDropupModel::buildRows() const
{
    return MediaActionSets::songRows(entity(), {.liked = songLiked(), .own = songIsOwn(), .isPrivate = songPrivate()});
}

QCoro::Task<void> SingleSongViewDropupModel::runAction(QString key)
{
    co_await runSongAction(key, {.onLiked = actionPerformed(), .onDeleted = actionPerformed()});
}
