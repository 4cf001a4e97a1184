/*
 * Turns a collectible's JSON into a typed token and finds out, without blocking, whether it has a
 * picture or a video. A changed token raises the generation number and schedules a media check
 * after a frame; the check may await a header request and publishes its result only if the
 * generation is still the same. Changes made before initialization schedule nothing, because
 * initState() starts the first check.
 */
#include "components/shared/nfts/nft_listing_card_model.h"

#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/frame_scheduler.h"

#include <QPointer>
#include <QUrl>

#include <cmath>

NFTListingCardModel::NFTListingCardModel(QObject *parent) : FFModel(parent) {}

void NFTListingCardModel::setNft(const QVariant &nft) { setNft(MediaSheet::toObject(nft)); }

void NFTListingCardModel::setNft(const QJsonObject &nft)
{
    CollectibleToken token = CollectibleToken::fromJson(nft);
    // Stored even when the typed token is equal, so nft reads back the latest map although no
    // signal follows.
    m_nft = nft;
    if (token == m_token)
        return;
    m_token = std::move(token);
    ++m_generation;
    m_mediaKnown = false;
    Q_EMIT nftChanged();
    if (isInitialized())
        scheduleMedia();
}

std::optional<QString> NFTListingCardModel::tokenIdWithSerial() const
{
    return m_token.isValid() ? std::optional<QString>(m_token.tokenIdWithSerial()) : std::nullopt;
}

std::optional<QString> NFTListingCardModel::mediaAddressOf(const CollectibleToken &nft)
{
    if (!nft.mediaUrl)
        return std::nullopt;
    const QString text = nft.mediaUrl->trimmed();
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    // A bare path has no scheme and is completed to a full address, while a web address is
    // returned as written apart from the trimmed spaces.
    if (scheme.isEmpty())
        return Formatters::imagePathToURL(text);
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return text;
}

void NFTListingCardModel::scheduleMedia()
{
    const quint64 generation = m_generation;
    QPointer<NFTListingCardModel> self(this);
    FrameScheduler::afterFrame(
        [self, generation] {
            // The frame callback can come after the model is gone or has a newer token; the newer
            // token has its own check.
            if (self && !self->isDisposed() && self->m_generation == generation)
                self->initNFTMedia();
        },
        this);
}

QCoro::Task<void> NFTListingCardModel::initNFTMedia()
{
    QPointer<NFTListingCardModel> self(this);
    const quint64 generation = m_generation;
    const std::optional<QString> address = mediaAddressOf(m_token);
    const bool video = address ? co_await Utils::isVideoUrlHeaderCheck(*address) : false;
    // The same test again, since all of this can change during the header request; self must be
    // tested before a member is touched.
    if (!self || self->isDisposed() || self->m_generation != generation)
        co_return;
    m_isVideo = video;
    m_hasMedia = address.has_value();
    m_mediaUrl = address.value_or(QString());
    m_mediaKnown = true;
    Q_EMIT mediaChanged();
}

void NFTListingCardModel::mediaFailed()
{
    // Repeated failures signal only once, and the address itself stays readable.
    if (!m_hasMedia)
        return;
    m_hasMedia = false;
    Q_EMIT mediaChanged();
}

void NFTListingCardModel::setVisibleFraction(double fraction)
{
    // Anything under the full fraction counts as out: 0.99 gives true, 1.0 gives false. NaN is
    // taken as fully visible.
    const bool out = !(std::isnan(fraction) || fraction * 100 >= 100);
    if (out == m_notFullyVisible)
        return;
    m_notFullyVisible = out;
    Q_EMIT visibilityChanged();
}

void NFTListingCardModel::tap()
{
    if (const std::optional<QString> serial = tokenIdWithSerial())
        NavRequest::mintedCollectible(*serial).push();
}
