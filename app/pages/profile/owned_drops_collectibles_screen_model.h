#pragma once
// One profile's collectibles, in one of two views chosen by the route: the
// drops it made, paged by offset, or the collectibles its wallet holds, paged
// by a cursor (the token id and serial of the last one received). Both pages
// go through the one pager: a page advances only on success, the drops end
// at an empty page, the collectibles at the server's "has_more_data" false, a refresh starts a generation whose
// replies alone land, and an item already shown is not added twice. The
// wallet id is looked up once and kept; a profile without one shows the
// empty state, and the next load looks again. "Own profile" is the acting
// profile, read when the screen starts.

#include "common/models/collectible_values.h"
#include "common/models/profile_values.h"
#include "common/utils/paged_json_list.h"
#include "components/shared/music/listing_page_context.h"
#include "components/shared/music/listings_model.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonValue>
#include <QtQml/qqmlregistration.h>

#include <optional>

class OwnedDropsCollectiblesScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant profileJSON READ profileJSONValue WRITE setProfileJSONValue NOTIFY profileJSONChanged)
    Q_PROPERTY(bool isDropsView READ isDropsView WRITE setDropsView NOTIFY profileJSONChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle WRITE setPageTitle NOTIFY profileJSONChanged)
    Q_PROPERTY(QString routeName READ routeName CONSTANT)
    Q_PROPERTY(QString profileTitle READ profileTitle NOTIFY profileJSONChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY profileJSONChanged)
    Q_PROPERTY(ListingsModel *items READ items CONSTANT)
    Q_PROPERTY(ListingPageContext *pageContext READ pageContext CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool showEmptyState READ showEmptyState NOTIFY stateChanged)
    Q_PROPERTY(int placeholderCount READ placeholderCount NOTIFY stateChanged)
    Q_PROPERTY(bool showMintButton READ showMintButton NOTIFY stateChanged)
    Q_PROPERTY(int gridColumns READ gridColumns NOTIFY layoutChanged)
    Q_PROPERTY(double gridChildAspectRatio READ gridChildAspectRatio NOTIFY layoutChanged)

public:
    explicit OwnedDropsCollectiblesScreenModel(QObject *parent = nullptr);

    QJsonObject profile() const { return m_profile.json; }
    void setProfile(const QJsonObject &profile);
    QVariant profileJSONValue() const { return m_profile.json.toVariantMap(); }
    void setProfileJSONValue(const QVariant &json) { setProfile(jsonObjectOf(json)); }
    bool isDropsView() const { return m_dropsView; }
    void setDropsView(bool dropsView);
    QString pageTitle() const { return m_pageTitle; }
    void setPageTitle(const QString &title);
    static QString routeName();
    QString profileKeyword() const;
    QString profileTitle() const;
    QString emptyMessage() const { return QStringLiteral("No ") + m_pageTitle; }

    ListingsModel *items() const { return m_items; }
    ListingPageContext *pageContext() const { return m_pageContext; }
    bool isLoading() const { return m_isLoading; }
    bool showEmptyState() const { return !m_isLoading && m_items->count() == 0; }
    int placeholderCount() const;
    bool showMintButton() const;
    int gridColumns() const;
    double gridChildAspectRatio() const;
    const Pager &pager() const { return m_list.pager(); }
    std::optional<QJsonValue> walletId() const { return m_walletId; }

    // The next page, when none is out and the list has not ended.
    Q_INVOKABLE void loadMoreData();
    // From the start, without placeholders; what is shown stays until the
    // first page lands, and stays when it fails. The wallet id found stays.
    Q_INVOKABLE QCoro::QmlTask handlePullToRefresh();

    QCoro::Task<void> loadPage(bool showLoader = true);
    // The list from its start, without placeholders.
    QCoro::Task<void> refresh();

    // "token serial" of an owned collectible: its identity and the cursor
    // after it.
    static QString collectibleId(const QJsonValue &nft);

Q_SIGNALS:
    void profileJSONChanged();
    void stateChanged();
    void layoutChanged();

protected:
    void initState(QObject *context) override;

private:
    QCoro::Task<std::optional<QJsonValue>> lookUpWallet();
    void apply(const std::optional<PagedJsonList::Landed> &landed);

    ListingsModel *m_items;
    ListingPageContext *m_pageContext;
    // The profile's listing as the opener handed it.
    ProfilePage m_profile;
    bool m_dropsView = false;
    QString m_pageTitle;
    bool m_isLoading = false;
    int m_count = 12;
    std::optional<QJsonValue> m_walletId;
    // The collectibles view unless the route asks for the drops.
    PagedJsonList m_list{Pager::Kind::Cursor, 12, &OwnedDropsCollectiblesScreenModel::collectibleId};
};
