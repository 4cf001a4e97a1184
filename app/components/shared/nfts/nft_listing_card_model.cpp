#include "components/shared/nfts/nft_listing_card_model.h"

#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/frame_scheduler.h"

#include <QJsonDocument>
#include <QPointer>
#include <QUrl>

#include <cmath>

NFTListingCardModel::NFTListingCardModel(QObject *parent) : FFModel(parent) {}

void NFTListingCardModel::setNft(const QVariant &nft) { setNft(MediaSheet::toObject(nft)); }

void NFTListingCardModel::setNft(const QJsonObject &nft)
{
    if (QJsonDocument(nft).toJson(QJsonDocument::Compact) == QJsonDocument(m_nft).toJson(QJsonDocument::Compact))
        return;
    m_nft = nft;
    ++m_generation;
    initTokenDetails();
    Q_EMIT nftChanged();
    if (isInitialized())
        scheduleMedia();
}

void NFTListingCardModel::initTokenDetails()
{
    const QJsonValue token = m_nft.value(QLatin1String("token_id"));
    const QJsonValue serial = m_nft.value(QLatin1String("serial_number"));
    if (token.isUndefined() || token.isNull() || serial.isUndefined() || serial.isNull()) {
        m_tokenIdWithSerial.reset();
        return;
    }
    const QString serialText = serial.isDouble() && serial.toDouble() == double(serial.toInteger())
                                   ? QString::number(serial.toInteger())
                                   : serial.toVariant().toString();
    m_tokenIdWithSerial = token.toVariant().toString() + QLatin1Char('/') + serialText;
}

QString NFTListingCardModel::title() const
{
    return m_nft.value(QLatin1String("metadata")).toObject().value(QLatin1String("name")).toString();
}

std::optional<QString> NFTListingCardModel::mediaAddressOf(const QJsonObject &nft)
{
    const QJsonValue image = nft.value(QLatin1String("metadata")).toObject().value(QLatin1String("image"));
    if (!image.isString() || image.toString().trimmed().isEmpty())
        return std::nullopt;
    const QString text = image.toString().trimmed();
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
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
            if (self && !self->isDisposed() && self->m_generation == generation)
                self->initNFTMedia();
        },
        this);
}

QCoro::Task<void> NFTListingCardModel::initNFTMedia()
{
    QPointer<NFTListingCardModel> self(this);
    const quint64 generation = m_generation;
    const std::optional<QString> address = mediaAddressOf(m_nft);
    const bool video = address ? co_await Utils::isVideoUrlHeaderCheck(*address) : false;
    if (!self || self->isDisposed() || self->m_generation != generation)
        co_return;
    m_isVideo = video;
    m_hasMedia = address.has_value();
    m_mediaUrl = address.value_or(QString());
    Q_EMIT mediaChanged();
}

void NFTListingCardModel::mediaFailed()
{
    if (!m_hasMedia)
        return;
    m_hasMedia = false;
    Q_EMIT mediaChanged();
}

void NFTListingCardModel::setVisibleFraction(double fraction)
{
    const bool out = !(std::isnan(fraction) || fraction * 100 >= 100);
    if (out == m_notFullyVisible)
        return;
    m_notFullyVisible = out;
    Q_EMIT visibilityChanged();
}

void NFTListingCardModel::tap()
{
    if (m_tokenIdWithSerial)
        NavRequest::mintedCollectible(*m_tokenIdWithSerial).push();
}
