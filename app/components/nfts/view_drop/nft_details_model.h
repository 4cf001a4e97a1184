#pragma once
// The title block of a collectible: title, drop title (a link to the drop
// page), the sale type's icon and label, the open and share buttons, and the
// creator row. What it shows follows the tier map it is given now.

#include "common/models/drop_values.h"
#include "common/models/json_fields.h"
#include "ff/ff_model.h"

#include <QJsonObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class NFTDetailsModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY nftChanged)
    Q_PROPERTY(QString title READ title NOTIFY nftChanged)
    Q_PROPERTY(QString dropTitle READ dropTitle NOTIFY nftChanged)
    Q_PROPERTY(QString saleType READ saleType NOTIFY nftChanged)
    Q_PROPERTY(QString saleTypeLabel READ saleTypeLabel NOTIFY labelChanged)
    Q_PROPERTY(QString creatorTitle READ creatorTitle NOTIFY nftChanged)
    Q_PROPERTY(QString creatorAccountType READ creatorAccountType NOTIFY nftChanged)
    Q_PROPERTY(QString creatorImageUrl READ creatorImageUrl NOTIFY nftChanged)
    // 0: the default picture, 1: a vector picture, 2: a cached image.
    Q_PROPERTY(int creatorImageKind READ creatorImageKind NOTIFY nftChanged)

public:
    explicit NFTDetailsModel(QObject *parent = nullptr);

    Tier nft() const { return m_tier; }
    void setNft(const Tier &nft);

    QString title() const { return m_tier.title; }
    QString dropTitle() const;
    QString saleType() const;
    int saleTypeIcon() const;
    QString saleTypeLabel() const;
    QString creatorTitle() const;
    QString creatorAccountType() const;
    QString creatorImageUrl() const;
    int creatorImageKind() const;

    // The share link: "collectible_url" on the platform's web origin, else the origin.
    QString shareLink() const;

    Q_INVOKABLE void openDrop() const;
    Q_INVOKABLE void openSingleCollectible() const;
    Q_INVOKABLE void openCreatorProfile() const;
    Q_INVOKABLE void share(QObject *context) const;
    Q_INVOKABLE void openCreatorActions(QObject *context) const;

Q_SIGNALS:
    void nftChanged();
    void labelChanged();

protected:
    void initState(QObject *) override {}

private:
    Tier m_tier;
};

namespace CollectibleNavigation {
// Pushes the drop page of a collectible's drop.
bool openDropOf(const Tier &tier);
bool openCollectible(const QString &tokenId);
bool openProfile(const QString &keyword);
using JsonFields::idText;
} // namespace CollectibleNavigation
