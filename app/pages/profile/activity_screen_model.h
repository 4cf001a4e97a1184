#pragma once
// The activity feed of one profile, page by page on the one pager, as tiles
// or cards; the owner posts status updates from here, and a post that went
// through reloads the feed from its start. "Own profile" is the acting
// profile's keyword, read when the screen starts.

#include "common/models/profile_values.h"
#include "common/utils/paged_listings.h"
#include "common/utils/sheet_presenter.h"
#include "components/shared/music/listing_page_context.h"
#include "components/shared/music/listings_model.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonValue>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ActivityScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant profileJSON READ profileJSONValue WRITE setProfileJSONValue NOTIFY profileJSONChanged)
    Q_PROPERTY(QString profileTitle READ profileTitle NOTIFY profileJSONChanged)
    Q_PROPERTY(ListingsModel *listings READ listings CONSTANT)
    Q_PROPERTY(ListingPageContext *pageContext READ pageContext CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool showEmptyState READ showEmptyState NOTIFY stateChanged)
    Q_PROPERTY(int placeholderCount READ placeholderCount NOTIFY stateChanged)
    Q_PROPERTY(bool isListViewSelected READ isListViewSelected NOTIFY stateChanged)
    Q_PROPERTY(bool isOwner READ isOwner NOTIFY stateChanged)
    Q_PROPERTY(int gridColumns READ gridColumns NOTIFY layoutChanged)
    Q_PROPERTY(double gridChildAspectRatio READ gridChildAspectRatio NOTIFY stateChanged)

public:
    explicit ActivityScreenModel(QObject *parent = nullptr);

    QJsonValue profileJSON() const { return m_profileJSON; }
    void setProfileJSON(const QJsonValue &profileJSON);
    QVariant profileJSONValue() const { return m_profileJSON.toVariant(); }
    void setProfileJSONValue(const QVariant &json) { setProfileJSON(jsonObjectOf(json)); }
    QString profileKeyword() const;
    QString profileTitle() const;
    ListingsModel *listings() const { return m_listings; }
    ListingPageContext *pageContext() const { return m_pageContext; }
    bool isLoading() const { return m_isLoading; }
    bool showEmptyState() const { return !m_isLoading && m_listings->count() == 0; }
    int placeholderCount() const;
    bool isListViewSelected() const { return m_isListViewSelected; }
    bool isOwner() const { return m_ownKeyword && !profileKeyword().isEmpty() && *m_ownKeyword == profileKeyword(); }
    int gridColumns() const;
    double gridChildAspectRatio() const;
    const PagedListings &paged() const { return m_paged; }

    Q_INVOKABLE void loadMoreData();
    Q_INVOKABLE QCoro::QmlTask handlePullToRefresh();
    Q_INVOKABLE void toggleListingsViewStyle();
    // The owner's status sheet; a post that went through reloads the feed.
    Q_INVOKABLE void openStatusUpdate(QObject *context);

    QCoro::Task<void> getActivityFeed(bool showLoader = true);
    QCoro::Task<void> afterStatusSheet(QVariant result);

Q_SIGNALS:
    void profileJSONChanged();
    void stateChanged();
    void layoutChanged();

protected:
    void initState(QObject *context) override;

private:
    QCoro::Task<void> readOwnKeyword();

    ListingsModel *m_listings;
    ListingPageContext *m_pageContext;
    QJsonValue m_profileJSON;
    int m_count = 12;
    bool m_isLoading = false;
    bool m_isListViewSelected = true;
    std::optional<QString> m_ownKeyword;
    PagedListings m_paged{Pager::Kind::Offset, 12};
};

class PostStatusUpdateDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PostStatusUpdateDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    static QString view() { return QStringLiteral("PostStatusUpdateDropupWidget"); }
    static DropupWidget widget(const QJsonValue &profileId);
    static QString refreshResult() { return QStringLiteral("refresh"); }

    // Sends the trimmed text; the sheet closes with "refresh" once posted.
    static QCoro::Task<bool> post(QPointer<DropupRoute> sheet, QJsonValue profileId, QString text);
    Q_INVOKABLE QCoro::QmlTask post(QObject *content, const QJsonValue &profileId, const QString &text);

protected:
    void initState(QObject *) override {}
};
