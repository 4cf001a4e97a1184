#include "components/discover/quick_view_dropups/single_song_view_dropup_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "components/shared/dropups/media_action_dropups/media_action_sets.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/dropups/share_dropup_model.h"
#include "components/shared/music/listing.h"
#include "ff/haptic_feedback.h"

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
    return entity().contains(QLatin1String("id"));
}

QString SingleSongViewDropupModel::title() const { return text(entity(), QStringLiteral("title")); }

QString SingleSongViewDropupModel::subtitle() const { return text(entity(), QStringLiteral("subtitle")); }

bool SingleSongViewDropupModel::isOwn() const { return isTrue(entity(), QStringLiteral("is_own_song")); }

void SingleSongViewDropupModel::deriveState()
{
    setVisualUrl(mediaAddress(text(entity(), QStringLiteral("artwork"))));
    if (isOwn())
        m_private = isTrue(entity(), QStringLiteral("private"));
    m_liked = MediaActionSets::playableLiked(MediaActionSets::Playable::Song, entity());
}

QList<QuickViewBadge> SingleSongViewDropupModel::badges() const
{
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
    const std::optional<QString> token = Listing::badgesOf(entity()).collectibleTokenId;
    if (token)
        NavRequest::collectible(*token).push();
}

QList<MediaActionRow> SingleSongViewDropupModel::buildRows() const
{
    return MediaActionSets::songRows(entity(), {.liked = m_liked, .own = isOwn(), .isPrivate = m_private});
}

QCoro::Task<void> SingleSongViewDropupModel::runAction(QString key)
{
    const QJsonObject song = listing();
    const QJsonValue id = entity().value(QLatin1String("id"));
    if (key == QLatin1String("play")) {
        co_await play();
    } else if (key == QLatin1String("like")) {
        co_await like();
    } else if (key == QLatin1String("reviews")) {
        closeSheet();
        NavRequest::reviews(QStringLiteral("song"), id, entity(), song).push();
    } else if (key == QLatin1String("saveToPlaylist")) {
        co_await saveToPlaylist();
    } else if (key == QLatin1String("playQueue")) {
        co_await toggleSongInPlayQueue();
    } else if (key == QLatin1String("promote") || key == QLatin1String("transactions")
               || key == QLatin1String("splits")) {
        using Screen = NavRequest::SongScreen;
        static const QHash<QString, Screen> screens{
            {QStringLiteral("promote"), Screen::Promotion},
            {QStringLiteral("transactions"), Screen::TransactionsHistory},
            {QStringLiteral("splits"), Screen::CustomSplits},
        };
        // Left open, the sheet would cover the screen it opens.
        closeSheet();
        NavRequest::songScreen(screens.value(key), song).push();
    } else if (key == QLatin1String("privacy")) {
        co_await togglePrivate();
    } else if (key == QLatin1String("copyLink")) {
        copySongLink();
    } else if (key == QLatin1String("share")) {
        co_await share(QStringLiteral("song"), title() + QLatin1Char(' ') + subtitle(),
                       text(entity(), QStringLiteral("absolute_url")), false);
    } else if (key == QLatin1String("delete")) {
        co_await confirmDelete(QStringLiteral("Delete Song?"), QStringLiteral("Delete Song"), MusicEndpoints::song(),
                               actionPerformed());
    }
}

QCoro::Task<void> SingleSongViewDropupModel::play() { co_await playEntity(QStringLiteral("song")); }

QCoro::Task<void> SingleSongViewDropupModel::like()
{
    // Named: a temporary made in a co_await expression is freed twice by this compiler.
    const std::function<void(bool)> apply = [this](bool liked) {
        m_liked = liked;
        refresh();
    };
    const QVariant onLiked = actionPerformed();
    co_await likeSong(m_liked, onLiked, apply);
}

QCoro::Task<void> SingleSongViewDropupModel::togglePrivate() { co_await toggleSongPrivacy(&m_private); }
