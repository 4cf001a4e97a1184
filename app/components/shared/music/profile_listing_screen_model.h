#pragma once
// What a profile's own listing screens (its activity feed, its playlists)
// share: the listings on the one pager, cards or tiles, the grid's shape and
// its placeholders, a first page sized to the window, more on scrolling and
// a pull to refresh that starts a new generation (so a page asked for before
// is never appended after the new first page). A failed page is asked for
// again when scrolling reaches the end. Each screen says which request gives
// a page and under which key its listings come.

#include "common/services/api_reply.h"
#include "common/utils/paged_listings.h"
#include "components/shared/music/listing_page_context.h"
#include "components/shared/music/listings_model.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

class ProfileListingScreenModel : public FFModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(ListingsModel *listings READ listings CONSTANT)
    Q_PROPERTY(ListingPageContext *pageContext READ pageContext CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool showEmptyState READ showEmptyState NOTIFY stateChanged)
    Q_PROPERTY(int placeholderCount READ placeholderCount NOTIFY stateChanged)
    Q_PROPERTY(bool isListViewSelected READ isListViewSelected NOTIFY stateChanged)
    Q_PROPERTY(int gridColumns READ gridColumns NOTIFY layoutChanged)

public:
    // Takes the page context as its child; `listView` is how the screen first shows.
    ProfileListingScreenModel(ListingPageContext *pageContext, bool listView, QObject *parent);

    ListingsModel *listings() const { return m_listings; }
    ListingPageContext *pageContext() const { return m_pageContext; }
    bool isLoading() const { return m_isLoading; }
    bool showEmptyState() const { return !m_isLoading && m_listings->count() == 0; }
    int placeholderCount() const;
    bool isListViewSelected() const { return m_isListViewSelected; }
    int gridColumns() const;
    const PagedListings &paged() const { return m_paged; }
    // How many listings a page asks for.
    int pageSize() const { return m_count; }

    // Scrolling reached the end: the next page, unless one is loading or the
    // list has ended.
    Q_INVOKABLE void loadMoreData();
    Q_INVOKABLE QCoro::QmlTask handlePullToRefresh();
    Q_INVOKABLE void toggleListingsViewStyle();

    // The next page (the first after a restart).
    QCoro::Task<void> loadPage(bool showLoader = true);

Q_SIGNALS:
    void stateChanged();
    void layoutChanged();

protected:
    // The request for `page` and the key its listings come under.
    virtual QCoro::Task<ApiReply> requestPage(Pager::Page page) = 0;
    virtual QLatin1String listingsKey() const = 0;
    // A refused page: the toast, unless the screen keeps quiet about some.
    virtual void pageFailed(const ApiReply &reply) { reply.showErrorToast(5000); }

    // The first page once the screen is shown, sized to the window.
    void loadFirstPageAfterFrame();
    // A new generation: the next page asked for is the first.
    void restart();
    void setPageSize(int count) { m_count = count; }
    // A feed with no end of its own: every arrival at the end asks again.
    void setEndless() { m_paged.setEndsAtEmptyPage(false); }

private:
    // A turn of the window: the page size anew after the frame, and one more
    // page when what is held is less than a page.
    void onDeviceOrientationChange();

    ListingsModel *m_listings;
    ListingPageContext *m_pageContext;
    int m_count = 12;
    bool m_isLoading = false;
    bool m_isListViewSelected = false;
    int m_deviceOrientation = 0;
    PagedListings m_paged{Pager::Kind::Offset, 12};
};
