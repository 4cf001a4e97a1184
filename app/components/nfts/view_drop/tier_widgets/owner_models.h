#pragma once
// The owners of a tier's serials, 15 a page through the pager: page 1 after
// the first frame, the next when the hosting page reaches its end. A failed
// page is given back (asked for again next time), a reply to an earlier tier
// is dropped, and a reply that ends the session logs out. Each row offers
// "Sell NFT" when it is the signed-in user's.
//
// Beside it, the two tier panels: relisting every serial one holds, and the
// event panel of a collectible that is a ticket.

#include "common/utils/pager.h"
#include "common/models/drop_values.h"
#include "ff/ff_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

// One owner as the platform lists it.
struct NFTOwner {
    QString profilePhoto;
    QString profileName;
    QString accountId;
    QString accountIdUrl;
    QString tokenId;
    QString profileKeyword;
    static NFTOwner fromJson(const QJsonObject &json);
};

// One owner as its row shows it.
struct NFTOwnerRow {
    Q_GADGET
    QML_VALUE_TYPE(nftOwnerRow)
    Q_PROPERTY(QString profileName MEMBER profileName CONSTANT)
    Q_PROPERTY(QString accountId MEMBER accountId CONSTANT)
    Q_PROPERTY(QString accountIdUrl MEMBER accountIdUrl CONSTANT)
    Q_PROPERTY(QString tokenId MEMBER tokenId CONSTANT)
    Q_PROPERTY(QString profileKeyword MEMBER profileKeyword CONSTANT)
    // The photo's address, "" without one.
    Q_PROPERTY(QString photoUrl MEMBER photoUrl CONSTANT)
    // The signed-in user's serial.
    Q_PROPERTY(bool isMine MEMBER isMine CONSTANT)

public:
    QString profileName;
    QString accountId;
    QString accountIdUrl;
    QString tokenId;
    QString profileKeyword;
    QString photoUrl;
    bool isMine = false;

    static NFTOwnerRow of(const NFTOwner &owner, bool isMine);
};

class OwnersTabModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY nftChanged)
    Q_PROPERTY(QList<NFTOwnerRow> owners READ owners NOTIFY ownersChanged)
    Q_PROPERTY(int count READ count NOTIFY ownersChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY ownersChanged)

public:
    static constexpr int kPageSize = 15;
    static QString view() { return QStringLiteral("OwnersTabWidget"); }

    explicit OwnersTabModel(QObject *parent = nullptr);

    Tier nft() const { return m_tier; }
    void setNft(const Tier &nft);
    QList<NFTOwnerRow> owners() const;
    int count() const { return int(m_owners.size()); }
    bool isLoading() const { return m_pager.loading(); }
    bool showEmpty() const { return m_owners.isEmpty() && !m_pager.loading(); }
    const Pager &pager() const { return m_pager; }

    // The next page, when none is loading and the platform reported more.
    Q_INVOKABLE void loadMore();
    QCoro::Task<void> loadNext();

    // Row actions.
    Q_INVOKABLE void openProfile(int index) const;
    Q_INVOKABLE void openAccount(QObject *context, int index) const;
    Q_INVOKABLE void openToken(int index) const;
    Q_INVOKABLE QCoro::QmlTask sell(QObject *context, int index) const;

Q_SIGNALS:
    void nftChanged();
    void ownersChanged();
    void loadingChanged();

protected:
    void initState(QObject *) override;
    void disposeState() override { m_pager.reset(); }

private:
    void scheduleFirstLoad();

    Tier m_tier;
    bool m_tierSet = false;
    QList<NFTOwner> m_owners;
    Pager m_pager{Pager::Kind::PageNumber, kPageSize, 1};
    int m_totalPages = 1;
};

class RelistAllNFTsModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(bool hasDescription READ hasDescription NOTIFY changed)
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetOpenChanged)

public:
    static QString view() { return QStringLiteral("RelistAllNFTsWidget"); }
    explicit RelistAllNFTsModel(QObject *parent = nullptr);
    Tier nft() const { return m_tier; }
    void setNft(const Tier &nft);
    QString description() const;
    bool hasDescription() const;
    bool sheetOpen() const { return m_sheetOpen; }
    // Opens the resell sheet for every serial held; a second tap while it
    // is open does nothing.
    Q_INVOKABLE QCoro::QmlTask relistAll(QObject *context);

Q_SIGNALS:
    void changed();
    void sheetOpenChanged();

protected:
    void initState(QObject *) override;

private:
    Tier m_tier;
    bool m_sheetOpen = false;
};

class NFTEventModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY changed)
    Q_PROPERTY(bool showViewTicket READ showViewTicket NOTIFY changed)
    Q_PROPERTY(bool showShareScanUrl READ showShareScanUrl NOTIFY changed)
    Q_PROPERTY(QString scanUrl READ scanUrl NOTIFY changed)

public:
    static QString view() { return QStringLiteral("NFTEventWidget"); }
    explicit NFTEventModel(QObject *parent = nullptr) : FFModel(parent) {}
    Tier nft() const { return m_tier; }
    void setNft(const Tier &nft);
    bool showViewTicket() const;
    bool showShareScanUrl() const;
    // The platform origin followed directly by the event's scan path.
    QString scanUrl() const;
    Q_INVOKABLE void viewTicket() const;
    Q_INVOKABLE QCoro::QmlTask shareScanUrl(QObject *context) const;

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}

private:
    Tier m_tier;
};
