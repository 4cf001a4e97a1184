#pragma once
// The public playlists of one profile, page by page, as cards or tiles. The
// list lives in this model and goes with the screen; nothing is cached.
//
// The pages come on the one pager: a pull to refresh starts a new
// generation, so a page asked for before it is never appended after the new
// first page; a failed page is asked for again; a short page ends the paging.

#include "common/utils/paged_listings.h"
#include "components/shared/music/listing_page_context.h"
#include "ff/ff_model.h"
#include "components/shared/music/listings_model.h"

#include <QCoroQmlTask>
#include <QJsonValue>
#include <QtQml/qqmlregistration.h>

class ProfilePlaylistsScreenModel;

class ProfilePlaylistsPageContext : public ListingPageContext {
    Q_OBJECT
public:
    explicit ProfilePlaylistsPageContext(ProfilePlaylistsScreenModel *screen);
    std::function<void()> refreshPlaylistsAction() const override;

private:
    ProfilePlaylistsScreenModel *m_screen;
};

class ProfilePlaylistsScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QJsonValue profileJSON READ profileJSON WRITE setProfileJSON NOTIFY profileJSONChanged)
    Q_PROPERTY(QString profileTitle READ profileTitle NOTIFY profileJSONChanged)
    Q_PROPERTY(ListingsModel *listings READ listings CONSTANT)
    Q_PROPERTY(ListingPageContext *pageContext READ pageContext CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(int offset READ offset NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(bool showEmptyState READ showEmptyState NOTIFY stateChanged)
    Q_PROPERTY(int placeholderCount READ placeholderCount NOTIFY stateChanged)
    Q_PROPERTY(bool isListViewSelected READ isListViewSelected NOTIFY stateChanged)
    Q_PROPERTY(int gridColumns READ gridColumns NOTIFY layoutChanged)
    Q_PROPERTY(double gridChildAspectRatio READ gridChildAspectRatio NOTIFY layoutChanged)

public:
    explicit ProfilePlaylistsScreenModel(QObject *parent = nullptr);

    QJsonValue profileJSON() const { return m_profileJSON; }
    void setProfileJSON(const QJsonValue &profileJSON);
    QString profileKeyword() const;
    QString profileTitle() const;
    ListingsModel *listings() const { return m_listings; }
    ListingPageContext *pageContext() const { return m_pageContext; }
    bool isLoading() const { return m_isLoading; }
    int offset() const { return m_paged.currentPage().offset; }
    int count() const { return m_count; }
    bool showEmptyState() const;
    int placeholderCount() const;
    bool isListViewSelected() const { return m_isListViewSelected; }
    int gridColumns() const;
    double gridChildAspectRatio() const;

    // Scrolling reached the end: the next page, unless one is loading or the
    // list has ended.
    Q_INVOKABLE void loadMoreData();
    Q_INVOKABLE QCoro::QmlTask handlePullToRefresh();
    Q_INVOKABLE void toggleListingsViewStyle();
    // A playlist page opened from here closed with "refreshPlaylists".
    Q_INVOKABLE void refreshPlaylists();

    QCoro::Task<void> getPlaylists(bool showLoader = true);

Q_SIGNALS:
    void profileJSONChanged();
    void stateChanged();
    void layoutChanged();

protected:
    void initState(QObject *context) override;

private:
    void onDeviceOrientationChange();
    void restart();

    ListingsModel *m_listings;
    ProfilePlaylistsPageContext *m_pageContext;
    QJsonValue m_profileJSON;
    int m_count = 12;
    bool m_isLoading = false;
    bool m_isListViewSelected = false;
    int m_deviceOrientation = 0;
    PagedListings m_paged{Pager::Kind::Offset, 12};
};
