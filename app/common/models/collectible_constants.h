#pragma once
// The platform's collectible constants (the nft-constants reply), read once:
// the explanations the minting and resale views show, the labels of the sale
// types, the picture types that count as video and the address of the video
// thumbnail service. A text the platform leaves out reads as "".

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

struct CollectibleConstants {
    Q_GADGET
    QML_VALUE_TYPE(collectibleConstants)
    Q_PROPERTY(QString dropThumbnailDescription MEMBER dropThumbnailDescription)
    Q_PROPERTY(QString dropDatesDescription MEMBER dropDatesDescription)
    Q_PROPERTY(QString nftTierDescription MEMBER nftTierDescription)
    Q_PROPERTY(QString nftTierDescriptionFieldLabel READ tierDescriptionFieldLabel)
    Q_PROPERTY(QString notForSaleNFTDescription MEMBER notForSaleNFTDescription)
    Q_PROPERTY(QString nftCustomSplitsDescription MEMBER nftCustomSplitsDescription)
    Q_PROPERTY(QString nftStreamingRoyaltiesDescription MEMBER nftStreamingRoyaltiesDescription)
    Q_PROPERTY(QString nftSalesRoyaltiesDescription MEMBER nftSalesRoyaltiesDescription)
    Q_PROPERTY(QString nftAudioDescription MEMBER nftAudioDescription)
    Q_PROPERTY(QString nftVisualsDescription MEMBER nftVisualsDescription)
    Q_PROPERTY(QString nftUnlockableContentDescription MEMBER nftUnlockableContentDescription)
    Q_PROPERTY(QString mintDropDescription MEMBER mintDropDescription)
    Q_PROPERTY(QString mintingFeesDescription MEMBER mintingFeesDescription)
    Q_PROPERTY(QString mintDisclaimer MEMBER mintDisclaimer)

public:
    QString dropThumbnailDescription;
    QString dropDatesDescription;
    QString nftTierDescription;
    // None: the field keeps its own label.
    std::optional<QString> nftTierDescriptionFieldLabel;
    QString notForSaleNFTDescription;
    QString nftCustomSplitsDescription;
    QString nftStreamingRoyaltiesDescription;
    QString nftSalesRoyaltiesDescription;
    QString nftAudioDescription;
    QString nftVisualsDescription;
    QString nftUnlockableContentDescription;
    QString mintDropDescription;
    QString mintingFeesDescription;
    QString mintDisclaimer;
    QString resellFeesDescription;
    QString resellDisclaimer;
    QString relistAllNFTsDescription;
    // Sale type as sent ("AUCTION", ...) to its label.
    QMap<QString, QString> saleTypes;
    // MIME types of an uploaded visual that make it a video.
    QStringList supportedNFTVisualsVideoTypes;
    // The full address of the video thumbnail service; "" when not named.
    QString awsNftThumbnailsApi;

    QString tierDescriptionFieldLabel() const;
    // The label of a sale type, "" when the platform names none.
    QString saleTypeLabel(const QString &saleType) const { return saleTypes.value(saleType); }
    // Whether an uploaded file of this MIME type is a video (case ignored).
    bool isVideoType(const QString &mimeType) const;
    // Nothing the readers use was sent (an empty reply).
    bool isEmpty() const { return *this == CollectibleConstants{}; }

    bool operator==(const CollectibleConstants &) const = default;
    static CollectibleConstants fromJson(const QJsonObject &json);
};
