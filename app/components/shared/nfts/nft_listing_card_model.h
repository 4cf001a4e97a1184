#pragma once
// One owned collectible serial as a card or tile: its picture or looping
// video (the listing gradient without media, or after the picture failed),
// its name and its token id with serial; a tap opens the minted collectible.
// The collectible is read once into its typed value; the media is worked out
// again only when that changes; an address whose scheme is neither http nor
// https is no media.

#include "common/models/collectible_values.h"
#include "ff/ff_model.h"

#include <QJsonObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

class NFTListingCardModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // The owned-collectible map of a list row, as the list has it.
    Q_PROPERTY(QVariant nft READ nftValue WRITE setNft NOTIFY nftChanged)
    Q_PROPERTY(QString title READ title NOTIFY nftChanged)
    Q_PROPERTY(QString tokenIdWithSerial READ tokenIdWithSerialText NOTIFY nftChanged)
    Q_PROPERTY(QString mediaUrl READ mediaUrl NOTIFY mediaChanged)
    Q_PROPERTY(bool isVideo READ isVideo NOTIFY mediaChanged)
    Q_PROPERTY(bool hasMedia READ hasMedia NOTIFY mediaChanged)
    // The media has been worked out (until then the card shows its gradient).
    Q_PROPERTY(bool mediaKnown READ mediaKnown NOTIFY mediaChanged)
    Q_PROPERTY(bool isNotFullyVisible READ isNotFullyVisible NOTIFY visibilityChanged)

public:
    explicit NFTListingCardModel(QObject *parent = nullptr);
    static QString cardView() { return QStringLiteral("NFTListingCardWidget"); }
    static QString tileView() { return QStringLiteral("NFTListingTileWidget"); }

    QVariant nftValue() const { return m_nft.toVariantMap(); }
    void setNft(const QVariant &nft);
    void setNft(const QJsonObject &nft);
    QString title() const { return m_token.name.value_or(QString()); }
    std::optional<QString> tokenIdWithSerial() const;
    QString tokenIdWithSerialText() const { return tokenIdWithSerial().value_or(QString()); }
    QString mediaUrl() const { return m_mediaUrl; }
    bool isVideo() const { return m_isVideo; }
    bool hasMedia() const { return m_hasMedia; }
    bool mediaKnown() const { return m_mediaKnown; }
    bool isNotFullyVisible() const { return m_notFullyVisible; }

    // The address of the collectible's media, none without one.
    static std::optional<QString> mediaAddressOf(const CollectibleToken &nft);
    static std::optional<QString> mediaAddressOf(const QJsonObject &nft) { return mediaAddressOf(CollectibleToken::fromJson(nft)); }

    QCoro::Task<void> initNFTMedia();
    Q_INVOKABLE void mediaFailed();
    Q_INVOKABLE void setVisibleFraction(double fraction);
    Q_INVOKABLE void tap();

Q_SIGNALS:
    void nftChanged();
    void mediaChanged();
    void visibilityChanged();

protected:
    void initState(QObject *) override { scheduleMedia(); }

private:
    void scheduleMedia();

    QJsonObject m_nft;
    CollectibleToken m_token;
    QString m_mediaUrl;
    bool m_isVideo = false;
    bool m_hasMedia = false;
    bool m_mediaKnown = false;
    bool m_notFullyVisible = false;
    quint64 m_generation = 0;
};

class NFTListingTileModel : public NFTListingCardModel {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit NFTListingTileModel(QObject *parent = nullptr) : NFTListingCardModel(parent) {}
};
