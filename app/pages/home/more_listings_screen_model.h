#pragma once
// The full listing of one home section, page by page, as a grid of cards or
// a list of tiles. The section comes whole from the home page, or is looked up
// by its title in the section list (an app link). The pages come from the
// one pager: a page reply is taken only for the paging it was asked in (a
// refresh or a new section drops older replies); a failed page is asked for
// again at the next arrival at the end; an empty page is the last (a short
// one is not), a section short of a screenful asks up to three pages ahead,
// and a listing already shown is not added twice. An empty page reads as the
// error block whether or not a request failed; only a failure adds a toast.

#include "common/models/home_values.h"
#include "common/utils/paged_json_list.h"
#include "components/shared/music/listing_page_context.h"
#include "components/shared/music/listings_model.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QtQml/qqmlregistration.h>

#include <optional>

class MoreListingsScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant sectionJSON READ sectionJSONValue WRITE setSectionJSONValue NOTIFY routeChanged)
    Q_PROPERTY(QString sectionTitle READ sectionTitle WRITE setSectionTitle NOTIFY routeChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(bool isNFTSection READ isNFTSection NOTIFY stateChanged)
    Q_PROPERTY(ListingsModel *listings READ listings CONSTANT)
    // What the cards and tiles tell the page: no play page; its viewer flag
    // hides the bottom navigation bar.
    Q_PROPERTY(ListingPageContext *pageContext READ pageContext CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(int offset READ offset NOTIFY stateChanged)
    Q_PROPERTY(int pageSize READ pageSize NOTIFY stateChanged)
    Q_PROPERTY(bool showEmptyState READ showEmptyState NOTIFY stateChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY stateChanged)
    Q_PROPERTY(int placeholderCount READ placeholderCount NOTIFY stateChanged)
    Q_PROPERTY(bool isListViewSelected READ isListViewSelected NOTIFY stateChanged)
    Q_PROPERTY(int gridColumns READ gridColumns NOTIFY layoutChanged)
    Q_PROPERTY(double gridChildAspectRatio READ gridChildAspectRatio NOTIFY layoutChanged)

public:
    explicit MoreListingsScreenModel(QObject *parent = nullptr);

    static inline const QString kErrorText = QStringLiteral("An error occurred. Please try again");

    QJsonValue sectionJSON() const { return m_sectionJSON; }
    void setSectionJSON(const QJsonValue &json);
    // The route's value as the view has it.
    QVariant sectionJSONValue() const { return sectionJSON().toVariant(); }
    void setSectionJSONValue(const QVariant &value);
    QString sectionTitle() const { return m_sectionTitle; }
    void setSectionTitle(const QString &title);
    QString title() const;
    bool isNFTSection() const;
    std::optional<HomeSection> section() const { return m_section; }
    ListingsModel *listings() const { return m_listings; }
    ListingPageContext *pageContext() const { return m_pageContext; }
    bool isLoading() const { return m_isLoading; }
    // The offset of the last page shown.
    int offset() const { return m_offset; }
    int pageSize() const { return m_pageSize; }
    bool showEmptyState() const { return !m_isLoading && m_listings->count() == 0; }
    QString emptyText() const { return kErrorText; }
    int placeholderCount() const;
    bool isListViewSelected() const { return m_isListViewSelected; }
    int gridColumns() const;
    double gridChildAspectRatio() const;

    QCoro::Task<void> initPageData();
    // The next page at the end of the list, unless one loads or the last came.
    Q_INVOKABLE void loadMoreData();
    Q_INVOKABLE QCoro::QmlTask handlePullToRefresh();
    Q_INVOKABLE void toggleListingsViewStyle();

Q_SIGNALS:
    void routeChanged();
    void stateChanged();
    void layoutChanged();

protected:
    void initState(QObject *) override;

private:
    void scheduleInit();
    QCoro::Task<void> getListingsData(Pager::Page page, bool showLoader = true);
    void onDeviceOrientationChange();
    QCoro::Task<void> checkIfListViewSelected();

    ListingsModel *m_listings;
    ListingPageContext *m_pageContext;
    QJsonValue m_sectionJSON;
    QString m_sectionTitle;
    std::optional<HomeSection> m_section;
    PagedJsonList m_list;
    int m_offset = 0;
    int m_pageSize = 12;
    bool m_isLoading = true;
    bool m_isListViewSelected = false;
    bool m_initialised = false;
    bool m_initScheduled = false;
    int m_deviceOrientation = 0;
    quint64 m_generation = 0;
};
