/*
 * Turns the constants reply into one CollectibleConstants value and answers the two lookups that
 * need more than a stored field. fromJson() fills a fresh object key by key, so nothing of an
 * earlier reply carries over. The label and video type lookups then work on what that object holds
 * and touch no JSON.
 */
#include "common/models/collectible_constants.h"

#include "common/models/json_fields.h"

// The default stands in only for none; an empty string held in the optional is returned as it is.
QString CollectibleConstants::tierDescriptionFieldLabel() const
{
    return nftTierDescriptionFieldLabel.value_or(QStringLiteral("Description"));
}

bool CollectibleConstants::isVideoType(const QString &mimeType) const
{
    // The whole text must match: "VIDEO/MP4" matches a listed "video/mp4", "video/mp4;
    // codecs=avc1" does not. With an empty list no type counts as video.
    for (const QString &type : supportedNFTVisualsVideoTypes) {
        if (type.compare(mimeType, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

CollectibleConstants CollectibleConstants::fromJson(const QJsonObject &json)
{
    using JsonFields::textOr;
    const auto text = [&json](const char *key) { return textOr(json.value(QLatin1String(key))); };
    CollectibleConstants c;
    c.dropThumbnailDescription = text("dropThumbnailDescription");
    c.dropDatesDescription = text("dropDatesDescription");
    c.nftTierDescription = text("nftTierDescription");
    // Kept optional instead of storing the default here: an object holding "Description" would
    // differ from an untouched one, and isEmpty() could not hold for an empty reply.
    c.nftTierDescriptionFieldLabel = JsonFields::text(json.value(QLatin1String("nftTierDescriptionFieldLabel")));
    c.notForSaleNFTDescription = text("notForSaleNFTDescription");
    c.nftCustomSplitsDescription = text("nftCustomSplitsDescription");
    c.nftStreamingRoyaltiesDescription = text("nftStreamingRoyaltiesDescription");
    c.nftSalesRoyaltiesDescription = text("nftSalesRoyaltiesDescription");
    c.nftAudioDescription = text("nftAudioDescription");
    c.nftVisualsDescription = text("nftVisualsDescription");
    c.nftUnlockableContentDescription = text("nftUnlockableContentDescription");
    c.mintDropDescription = text("mintDropDescription");
    c.mintingFeesDescription = text("mintingFeesDescription");
    c.mintDisclaimer = text("mintDisclaimer");
    c.resellFeesDescription = text("resellFeesDescription");
    c.resellDisclaimer = text("resellDisclaimer");
    c.relistAllNFTsDescription = text("relistAllNFTsDescription");
    const QJsonObject saleTypes = JsonFields::object(json.value(QLatin1String("saleTypes"))).value_or(QJsonObject());
    for (auto it = saleTypes.begin(); it != saleTypes.end(); ++it) {
        // An entry without a text label is left out, so saleTypeLabel() gives "" for it as for an
        // unknown type.
        if (const std::optional<QString> label = JsonFields::text(it.value()))
            c.saleTypes.insert(it.key(), *label);
    }
    c.supportedNFTVisualsVideoTypes =
        JsonFields::texts(json.value(QLatin1String("supportedNFTVisualsVideoTypes"))).value_or(QStringList());
    c.awsNftThumbnailsApi = text("awsNftThumbnailsApi");
    return c;
}
