/*
 * Feeds the details tab of a collectible: loads its songs and perks, and turns its tier into
 * texts, token rows and perk states. DetailsTabModel starts both loads after a frame and drops
 * replies that belong to an earlier tier, using a generation counter. The other models make no
 * platform requests; they work from the values set on them and signal a change. TokenDetailsModel
 * also listens to the songs model, so its rows follow a finished song load.
 */
#include "components/nfts/view_drop/details_tab_models.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/decimal_number.h"
#include "common/utils/formatters.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_preferences.h"
#include "components/nfts/view_drop/collectible_market.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/frame_scheduler.h"

#include <QPointer>

using namespace CollectibleMarket;

namespace {

// A percentage above zero as "10%" or "2.5%"; "" otherwise.
QString detailsPercent(const std::optional<Money> &value)
{
    // A whole value is printed without places, since the plain text of 10 would read "10.0"; 2.5
    // keeps its fraction and gives "2.5%".
    if (!value || !value->isPositive())
        return QString();
    const QString text = value->toDecimal().isWhole() ? value->toFixed(0) : value->toPlainText();
    return text + QStringLiteral("%");
}

} // namespace

// ---- DetailsTabModel

DetailsTabModel::DetailsTabModel(QObject *parent) : FFModel(parent), m_songs(new CollectibleSongsModel(this)) {}

void DetailsTabModel::setNft(const Tier &nft)
{
    if (nft == m_tier)
        return;
    m_tier = nft;
    // Each pending load holds the number it started with, so raising it here makes all of them
    // stale at once.
    ++m_generation;
    // A load for the earlier map that is dropped must not leave its spinner
    // over a map that loads nothing.
    if (m_loadingPerks && !hasToken()) {
        m_loadingPerks = false;
        Q_EMIT unlockablesChanged();
    }
    Q_EMIT nftChanged();
    if (isInitialized())
        scheduleLoad();
}

void DetailsTabModel::scheduleLoad()
{
    // Captured now and compared after the frame: when the tier changes several times before then,
    // only the callback of the latest change loads anything.
    const quint64 generation = m_generation;
    QPointer<DetailsTabModel> self(this);
    FrameScheduler::afterFrame(
        [self, generation] {
            // The model may be gone, disposed or moved to another tier by the time the frame ends.
            // A tier without a token has nothing to request.
            if (!self || self->isDisposed() || self->m_generation != generation || !self->hasToken())
                return;
            self->getNFTSongs();
            self->getNFTUnlockables();
        },
        this);
}

bool DetailsTabModel::hasToken() const { return m_tier.tokenId.has_value(); }


QCoro::Task<void> DetailsTabModel::getNFTSongs()
{
    QPointer<DetailsTabModel> self(this);
    const quint64 generation = m_generation;
    const ApiMap params{{QStringLiteral("token_id"), ApiValue(m_tier.tokenId)}};
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getNFTSongs(), true, params));
    // Checked before any member is touched, because the model can be destroyed during the wait. A
    // reply for an earlier tier must not fill the list of the current one.
    if (!self || self->isDisposed() || self->m_generation != generation)
        co_return;
    if (reply.success()) {
        m_songs->setSongs(CollectibleSong::listFromJson(reply.value(QLatin1String("songs"))));
    } else {
        reply.showErrorToast(5000);
    }
}

// There are two waits, for the stored password and for the reply, and the tier can change during
// either, so the same check follows both.
QCoro::Task<void> DetailsTabModel::getNFTUnlockables()
{
    QPointer<DetailsTabModel> self(this);
    const quint64 generation = m_generation;
    m_loadingPerks = true;
    Q_EMIT unlockablesChanged();
    const QString dropKey = m_tier.dropId;
    const std::optional<QString> password = co_await Utils::getDropPrivateAccessPassword(dropKey);
    // Returning here leaves m_loadingPerks set on purpose of the newer tier: its own load clears
    // the flag, or setNft does when that tier has no token.
    if (!self || self->isDisposed() || self->m_generation != generation)
        co_return;
    // Reading m_tier after the wait is sound because the generation check has just shown that it
    // is unchanged.
    const ApiMap params{{QStringLiteral("token_id"), ApiValue(m_tier.tokenId)},
                        {QStringLiteral("access_password"), ApiValue(password)}};
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getNFTUnlockables(), true, params));
    if (!self || self->isDisposed() || self->m_generation != generation)
        co_return;
    if (reply.success())
        m_unlockables = CollectiblePerk::listFromJson(reply.value(QLatin1String("unlockables")));
    else
        reply.showErrorToast(5000);
    // Reached on success and on failure alike, so an error also ends the spinner.
    m_loadingPerks = false;
    Q_EMIT unlockablesChanged();
}

// ---- OverviewDetailsModel

void OverviewDetailsModel::setNft(const Tier &nft)
{
    if (nft == m_tier)
        return;
    m_tier = nft;
    Q_EMIT nftChanged();
}

QString OverviewDetailsModel::description() const { return m_tier.description; }
QString OverviewDetailsModel::memo() const { return m_tier.memo.value_or(QString()); }
QString OverviewDetailsModel::totalSupply() const
{
    // A tier without a maximum gives an empty text, which stays distinct from a maximum of "0".
    return m_tier.maxSupply ? QString::number(*m_tier.maxSupply) : QString();
}

QString OverviewDetailsModel::streamingRoyalty() const { return detailsPercent(m_tier.streamingRoyalty); }

QString OverviewDetailsModel::creatorRoyalty() const { return detailsPercent(m_tier.salesRoyalty); }

// ---- TokenDetailsModel

void TokenDetailsModel::setNft(const Tier &nft)
{
    if (nft == m_tier)
        return;
    m_tier = nft;
    // Converted once per tier, so that building the rows only has to format it.
    m_mintDate = m_tier.createdAt ? std::optional<QDateTime>(Formatters::convertUTCDateTimeToLocal(*m_tier.createdAt))
                                  : std::nullopt;
    Q_EMIT rowsChanged();
}

void TokenDetailsModel::setVisuals(const QList<CollectibleVisual> &visuals)
{
    m_visuals = visuals;
    Q_EMIT rowsChanged();
}

// The rows depend on a model that fills later, so its reset is passed on as rowsChanged. The old
// model is disconnected first, or its resets would still refresh these rows.
void TokenDetailsModel::setSongs(CollectibleSongsModel *songs)
{
    if (m_songs == songs)
        return;
    if (m_songs)
        disconnect(m_songs, nullptr, this, nullptr);
    m_songs = songs;
    if (m_songs)
        connect(m_songs, &QAbstractItemModel::modelReset, this, &TokenDetailsModel::rowsChanged);
    Q_EMIT rowsChanged();
}

void TokenDetailsModel::setHideLinks(bool hide)
{
    if (m_hideLinks == hide)
        return;
    m_hideLinks = hide;
    Q_EMIT rowsChanged();
}

// Both rows and tapRow build from here, which keeps a tapped index in step with the row shown.
// Four fixed rows come first, then songs, then visuals: with two songs and one visual, the songs
// are at 4 and 5 and the visual at 6.
QList<TokenDetailsModel::Row> TokenDetailsModel::buildRows() const
{
    QList<Row> rows;
    const QString tokenId = m_tier.tokenId.value_or(QString());
    Row token{QStringLiteral("Token ID"), tokenId, !m_hideLinks, {}, {}};
    // The token row gets one target only: the outside token address when links are hidden, else
    // the collectible's own page.
    if (m_hideLinks)
        token.link = m_tier.tokenUrl;
    else
        token.collectibleId = tokenId;
    rows.append(token);
    rows.append({QStringLiteral("Mint Date"), m_mintDate ? displayTime(*m_mintDate) : QString(), false, {}, {}});
    rows.append({QStringLiteral("Mint Address"), m_tier.mintAddress, false, m_tier.mintAddressUrl, {}});
    rows.append({QStringLiteral("Metadata"), QStringLiteral("IPFS"), false, m_tier.metadataUrl, {}});
    for (const CollectibleSong &song : m_songs ? m_songs->songs() : QList<CollectibleSong>()) {
        rows.append({QStringLiteral("Audio Metadata - ") + song.song.title, QStringLiteral("IPFS"), false,
                     song.metadataUrl, {}});
    }
    for (qsizetype i = 0; i < m_visuals.size(); ++i) {
        // Visuals are numbered from 1 in their labels, while the list index starts at 0.
        rows.append({QStringLiteral("Visual Metadata - ") + QString::number(i + 1), QStringLiteral("IPFS"), false,
                     m_visuals.at(i).metadataUrl, {}});
    }
    return rows;
}

QList<TokenDetailRow> TokenDetailsModel::rows() const
{
    QList<TokenDetailRow> list;
    for (const Row &row : buildRows())
        list.append({row.label, row.value, row.showLinkIcon});
    return list;
}

void TokenDetailsModel::tapRow(int index)
{
    const QList<Row> rows = buildRows();
    // The index comes from the view and may no longer fit after the rows have changed; such a tap
    // does nothing.
    if (index < 0 || index >= rows.size())
        return;
    const Row &row = rows.at(index);
    // A collectible id takes precedence over a link. A row with neither, such as the mint date,
    // ignores the tap.
    if (!row.collectibleId.isEmpty()) {
        NavRequest::collectible(row.collectibleId).push();
        return;
    }
    if (!row.link.isEmpty())
        navigate(row.link);
}

void TokenDetailsModel::navigate(const QString &url)
{
    // Tested here although openWebLink tests it too, so that a refused address is not logged as a
    // click.
    if (!isWebLink(url))
        return;
    // The result is not awaited, so the click is logged without waiting for the link to open.
    openWebLink(this, url);
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("description"), QStringLiteral("token_metadata_click")},
                                                      {QStringLiteral("nft_name"), m_tier.title},
                                                      {QStringLiteral("url_to_navigate_to"), url}});
}

// ---- TierUnlockableItemModel

void TierUnlockableItemModel::setUnlockable(const CollectiblePerk &unlockable)
{
    if (unlockable == m_unlockable)
        return;
    m_unlockable = unlockable;
    // A new perk starts hidden, even if the previous one was revealed.
    m_revealed = false;
    Q_EMIT changed();
}

// The tier decides which required collectible is marked as the viewer's current one, so the rows
// must be read again.
void TierUnlockableItemModel::setNft(const Tier &nft)
{
    m_tier = nft;
    Q_EMIT changed();
}

QString TierUnlockableItemModel::name() const { return m_unlockable.name; }
QString TierUnlockableItemModel::description() const { return m_unlockable.description; }

// Presence alone decides: content that is there but empty still counts as unlocked.
bool TierUnlockableItemModel::isUnlocked() const { return m_unlockable.lockedContent.has_value(); }

QString TierUnlockableItemModel::lockedContent() const { return m_unlockable.lockedContent.value_or(QString()); }

QList<RequiredCollectibleRow> TierUnlockableItemModel::requiredNfts() const
{
    QList<RequiredCollectibleRow> list;
    const QString own = m_tier.tokenId.value_or(QString());
    // The third value marks the requirement that is this very token. The test for an empty id
    // keeps a tier without a token from matching a requirement without one. The last value is true
    // when the entry cannot be opened.
    for (const CollectiblePerk::Requirement &entry : m_unlockable.requirements)
        list.append({entry.name, entry.tokenId, !own.isEmpty() && entry.tokenId == own, !entry.hasLink});
    return list;
}

void TierUnlockableItemModel::viewUnlockedContent()
{
    // Each call on an unlocked perk flips between shown and hidden; a locked one only explains why
    // and changes no state.
    if (isUnlocked()) {
        m_revealed = !m_revealed;
        Q_EMIT changed();
        return;
    }
    SnackBarHelper::showInfo(QStringLiteral("Sorry"), QStringLiteral("You need to own this collectible to view unlocked content"),
                          5000);
}

void TierUnlockableItemModel::openRequired(int index)
{
    const QList<CollectiblePerk::Requirement> &required = m_unlockable.requirements;
    // Applies the same hasLink rule that requiredNfts reports, so a row marked as having no link
    // stays inert when tapped.
    if (index < 0 || index >= required.size() || !required.at(index).hasLink)
        return;
    NavRequest::collectible(required.at(index).tokenId).push();
}
