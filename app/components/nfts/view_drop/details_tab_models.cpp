#include "components/nfts/view_drop/details_tab_models.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_preferences.h"
#include "components/nfts/view_drop/collectible_market.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/frame_scheduler.h"

#include <QPointer>

using namespace CollectibleMarket;

namespace {

QString detailsText(const QJsonObject &map, const char *key)
{
    const QJsonValue value = map.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// The JSON value in its text form: 10 as "10", 2.5 as "2.5".
QString detailsNumberText(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return value.isString() ? value.toString() : QString();
}

bool detailsAboveZero(const QJsonValue &value)
{
    const std::optional<qint64> units = unitsFromPlim(value);
    return units && *units > 0;
}

} // namespace

// ---- DetailsTabModel

DetailsTabModel::DetailsTabModel(QObject *parent) : FFModel(parent) {}

void DetailsTabModel::setNft(const QVariant &nft)
{
    const QJsonObject map = objectFrom(nft);
    if (sameJson(map, m_nft))
        return;
    m_nft = map;
    ++m_generation;
    Q_EMIT nftChanged();
    if (isInitialized())
        scheduleLoad();
}

void DetailsTabModel::scheduleLoad()
{
    const quint64 generation = m_generation;
    QPointer<DetailsTabModel> self(this);
    FrameScheduler::afterFrame(
        [self, generation] {
            if (!self || self->isDisposed() || self->m_generation != generation || !self->hasToken())
                return;
            self->getNFTSongs();
            self->getNFTUnlockables();
        },
        this);
}

bool DetailsTabModel::hasToken() const
{
    const QJsonValue token = m_nft.value(QLatin1String("token_id"));
    return token.isString() ? !token.toString().isEmpty() : !(token.isNull() || token.isUndefined());
}


QCoro::Task<void> DetailsTabModel::getNFTSongs()
{
    QPointer<DetailsTabModel> self(this);
    const quint64 generation = m_generation;
    const ApiMap params{{QStringLiteral("token_id"), ApiValue(m_nft.value(QLatin1String("token_id")))}};
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getNFTSongs(), true, params));
    if (!self || self->isDisposed() || self->m_generation != generation)
        co_return;
    if (reply.success()) {
        m_songs = reply.value(QLatin1String("songs")).toArray();
        Q_EMIT songsChanged();
    } else {
        reply.showErrorToast(5000);
    }
}

QCoro::Task<void> DetailsTabModel::getNFTUnlockables()
{
    QPointer<DetailsTabModel> self(this);
    const quint64 generation = m_generation;
    m_loadingPerks = true;
    Q_EMIT unlockablesChanged();
    const QJsonValue dropId = m_nft.value(QLatin1String("drop")).toObject().value(QLatin1String("entity")).toObject().value(
        QLatin1String("drop_id"));
    const QString dropKey = dropId.isDouble() ? QString::number(dropId.toInteger()) : dropId.toString();
    const std::optional<QString> password = co_await Utils::getDropPrivateAccessPassword(dropKey);
    if (!self || self->isDisposed() || self->m_generation != generation)
        co_return;
    const ApiMap params{{QStringLiteral("token_id"), ApiValue(m_nft.value(QLatin1String("token_id")))},
                        {QStringLiteral("access_password"), ApiValue(password)}};
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getNFTUnlockables(), true, params));
    if (!self || self->isDisposed() || self->m_generation != generation)
        co_return;
    if (reply.success())
        m_unlockables = reply.value(QLatin1String("unlockables")).toArray();
    else
        reply.showErrorToast(5000);
    m_loadingPerks = false;
    Q_EMIT unlockablesChanged();
}

// ---- OverviewDetailsModel

void OverviewDetailsModel::setNft(const QVariant &nft)
{
    const QJsonObject map = objectFrom(nft);
    if (sameJson(map, m_nft))
        return;
    m_nft = map;
    Q_EMIT nftChanged();
}

QString OverviewDetailsModel::description() const { return detailsText(m_nft, "description"); }
QString OverviewDetailsModel::memo() const { return detailsText(m_nft, "memo"); }
QString OverviewDetailsModel::totalSupply() const { return detailsNumberText(m_nft.value(QLatin1String("max_supply"))); }

QString OverviewDetailsModel::streamingRoyalty() const
{
    const QJsonValue value = m_nft.value(QLatin1String("streaming_royalty_percentage"));
    return detailsAboveZero(value) ? detailsNumberText(value) + QStringLiteral("%") : QString();
}

QString OverviewDetailsModel::creatorRoyalty() const
{
    const QJsonValue value = m_nft.value(QLatin1String("sales_royalty_percentage"));
    return detailsAboveZero(value) ? detailsNumberText(value) + QStringLiteral("%") : QString();
}

// ---- TokenDetailsModel

void TokenDetailsModel::setNft(const QVariant &nft)
{
    const QJsonObject map = objectFrom(nft);
    if (sameJson(map, m_nft))
        return;
    m_nft = map;
    m_mintDate = localFromUtcText(detailsText(m_nft, "created_at"));
    Q_EMIT rowsChanged();
}

void TokenDetailsModel::setVisuals(const QVariantList &visuals)
{
    m_visuals = QJsonArray::fromVariantList(visuals);
    Q_EMIT rowsChanged();
}

void TokenDetailsModel::setSongs(const QVariantList &songs)
{
    m_songs = QJsonArray::fromVariantList(songs);
    Q_EMIT rowsChanged();
}

void TokenDetailsModel::setHideLinks(bool hide)
{
    if (m_hideLinks == hide)
        return;
    m_hideLinks = hide;
    Q_EMIT rowsChanged();
}

QList<TokenDetailsModel::Row> TokenDetailsModel::buildRows() const
{
    QList<Row> rows;
    const QString tokenId = detailsText(m_nft, "token_id");
    Row token{QStringLiteral("Token ID"), tokenId, !m_hideLinks, {}, {}};
    if (m_hideLinks)
        token.link = detailsText(m_nft, "token_url");
    else
        token.collectibleId = tokenId;
    rows.append(token);
    rows.append({QStringLiteral("Mint Date"), m_mintDate ? displayTime(*m_mintDate) : QString(), false, {}, {}});
    rows.append({QStringLiteral("Mint Address"), detailsText(m_nft, "token_mint_address"), false,
                 detailsText(m_nft, "token_mint_address_url"), {}});
    rows.append({QStringLiteral("Metadata"), QStringLiteral("IPFS"), false, detailsText(m_nft, "token_metadata_url"), {}});
    for (const QJsonValue &entry : m_songs) {
        const QJsonObject song = entry.toObject();
        const QString title =
            song.value(QLatin1String("song")).toObject().value(QLatin1String("entity")).toObject().value(QLatin1String("title")).toString();
        rows.append({QStringLiteral("Audio Metadata - ") + title, QStringLiteral("IPFS"), false,
                     detailsText(song, "song_metadata_url"), {}});
    }
    for (qsizetype i = 0; i < m_visuals.size(); ++i) {
        rows.append({QStringLiteral("Visual Metadata - ") + QString::number(i + 1), QStringLiteral("IPFS"), false,
                     detailsText(m_visuals.at(i).toObject(), "visual_metadata_url"), {}});
    }
    return rows;
}

QVariantList TokenDetailsModel::rows() const
{
    QVariantList list;
    for (const Row &row : buildRows())
        list.append(QVariantMap{{QStringLiteral("label"), row.label},
                                {QStringLiteral("value"), row.value},
                                {QStringLiteral("showLinkIcon"), row.showLinkIcon}});
    return list;
}

void TokenDetailsModel::tapRow(int index)
{
    const QList<Row> rows = buildRows();
    if (index < 0 || index >= rows.size())
        return;
    const Row &row = rows.at(index);
    if (!row.collectibleId.isEmpty()) {
        NavRequest::collectible(row.collectibleId).push();
        return;
    }
    if (!row.link.isEmpty())
        navigate(row.link);
}

void TokenDetailsModel::navigate(const QString &url)
{
    if (!isWebLink(url))
        return;
    openWebLink(this, url);
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("description"), QStringLiteral("token_metadata_click")},
                                                      {QStringLiteral("nft_name"), m_nft.value(QLatin1String("title")).toVariant()},
                                                      {QStringLiteral("url_to_navigate_to"), url}});
}

// ---- TierUnlockableItemModel

void TierUnlockableItemModel::setUnlockable(const QVariant &unlockable)
{
    const QJsonObject map = objectFrom(unlockable);
    if (sameJson(map, m_unlockable))
        return;
    m_unlockable = map;
    m_revealed = false;
    Q_EMIT changed();
}

void TierUnlockableItemModel::setNft(const QVariant &nft)
{
    m_nft = objectFrom(nft);
    Q_EMIT changed();
}

QString TierUnlockableItemModel::name() const { return detailsText(m_unlockable, "name"); }
QString TierUnlockableItemModel::description() const { return detailsText(m_unlockable, "description"); }

bool TierUnlockableItemModel::isUnlocked() const
{
    const QJsonValue content = m_unlockable.value(QLatin1String("locked_content"));
    return !content.isUndefined() && !content.isNull();
}

QString TierUnlockableItemModel::lockedContent() const
{
    const QJsonValue content = m_unlockable.value(QLatin1String("locked_content"));
    return content.isString() ? content.toString() : content.toVariant().toString();
}

QVariantList TierUnlockableItemModel::requiredNfts() const
{
    QVariantList list;
    const QString own = detailsText(m_nft, "token_id");
    for (const QJsonValue &value : m_unlockable.value(QLatin1String("required_nfts")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString tokenId = detailsText(entry, "token_id");
        const QJsonValue url = entry.value(QLatin1String("url"));
        list.append(QVariantMap{{QStringLiteral("name"), detailsText(entry, "name")},
                                {QStringLiteral("tokenId"), tokenId},
                                {QStringLiteral("isThisCollectible"), !own.isEmpty() && tokenId == own},
                                {QStringLiteral("hideLink"), url.isUndefined() || url.isNull()}});
    }
    return list;
}

void TierUnlockableItemModel::viewUnlockedContent()
{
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
    const QJsonArray required = m_unlockable.value(QLatin1String("required_nfts")).toArray();
    if (index < 0 || index >= required.size())
        return;
    const QJsonObject entry = required.at(index).toObject();
    const QJsonValue url = entry.value(QLatin1String("url"));
    if (url.isUndefined() || url.isNull())
        return;
    NavRequest::collectible(detailsText(entry, "token_id")).push();
}
