#pragma once
// The artists map page: the map at the top and, below it, the listings of
// the location picked on the map (a marker or a region), narrowed by the
// page's own filter set and optionally a profile category (sub-noun). Its
// requests follow discover's, with its own filter set; it never touches the
// discover state.

#include "common/utils/paged_listings.h"
#include "common/models/discover_filters_model.h"
#include "common/models/map_values.h"
#include "common/services/api_payload.h"
#include "components/discover/map/artists_map_state.h"
#include "components/shared/music/listing_page_context.h"
#include "components/shared/music/listings_model.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class VectorMapScreenModel;

class VectorMapPageContext : public ListingPageContext {
    Q_OBJECT
public:
    explicit VectorMapPageContext(VectorMapScreenModel *screen);
    PlayPage playableEntities() const override;
    QString playPageType() const override { return QStringLiteral("discover"); }
    QCoro::Task<PlayPage> loadMoreForPlayer() override;

private:
    VectorMapScreenModel *m_screen;
};

class VectorMapScreenModel : public ArtistsMapState {
    Q_OBJECT
    QML_ELEMENT
    // The route's parameters as they came: the marker ({name, ...}) or the
    // point ({latitude, longitude}) the page starts on, read once.
    Q_PROPERTY(QVariant preselectedMarkerJSON READ preselectedMarkerJSON WRITE setPreselectedMarkerJSON NOTIFY parametersChanged)
    Q_PROPERTY(QVariant preselectedRegionLatLngJSON READ preselectedRegionLatLngJSON WRITE setPreselectedRegionLatLngJSON NOTIFY parametersChanged)
    Q_PROPERTY(QString preselectedLocationName READ preselectedLocationName WRITE setPreselectedLocationName NOTIFY parametersChanged)
    Q_PROPERTY(QString title READ title NOTIFY filtersChanged)
    Q_PROPERTY(QString locationName READ locationName NOTIFY filtersChanged)
    Q_PROPERTY(QString filtersLine READ filtersLine NOTIFY filtersChanged)
    Q_PROPERTY(QString subNoun READ subNoun NOTIFY filtersChanged)
    // Each chip as {name}.
    Q_PROPERTY(QStringList subNouns READ subNouns NOTIFY listingsStateChanged)
    Q_PROPERTY(ListingsModel *listings READ listings CONSTANT)
    Q_PROPERTY(ListingPageContext *pageContext READ pageContext CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY listingsStateChanged)
    Q_PROPERTY(bool isStartingPlayback READ isStartingPlayback NOTIFY listingsStateChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY listingsStateChanged)
    Q_PROPERTY(bool isListViewSelected READ isListViewSelected NOTIFY listingsStateChanged)
    Q_PROPERTY(int playableCount READ playableCount NOTIFY listingsStateChanged)
    Q_PROPERTY(bool showEmptyState READ showEmptyState NOTIFY listingsStateChanged)
    Q_PROPERTY(int placeholderCount READ placeholderCount NOTIFY listingsStateChanged)
    Q_PROPERTY(int offset READ offset NOTIFY listingsStateChanged)

public:
    static constexpr double kInitialZoom = 2.0;

    explicit VectorMapScreenModel(QObject *parent = nullptr);

    QVariant preselectedMarkerJSON() const { return m_preselectedMarkerParam; }
    void setPreselectedMarkerJSON(const QVariant &v);
    QVariant preselectedRegionLatLngJSON() const { return m_preselectedRegionParam; }
    void setPreselectedRegionLatLngJSON(const QVariant &v);
    // The marker's name and the point the page starts on, when the route gave them.
    std::optional<QString> preselectedMarkerName() const { return m_preselectedMarkerName; }
    std::optional<MapPoint> preselectedPoint() const { return m_preselectedPoint; }
    QString preselectedLocationName() const { return m_preselectedLocationParam; }
    void setPreselectedLocationName(const QString &v);

    QString title() const;
    QString locationName() const;
    QString filtersLine() const;
    QString subNoun() const { return m_filters.subNoun.value_or(QString()); }
    QStringList subNouns() const { return m_subNouns; }
    ListingsModel *listings() const { return m_listings; }
    ListingPageContext *pageContext() const { return m_pageContext; }
    bool isLoading() const { return m_isLoading; }
    bool isStartingPlayback() const { return m_startingPlayback; }
    bool isRefreshing() const { return m_refreshing; }
    bool isListViewSelected() const { return m_listMode; }
    int playableCount() const { return m_paged.playableCount(); }
    const PlayPage &playable() const { return m_paged.playable(); }
    bool showEmptyState() const;
    int placeholderCount() const;
    int offset() const { return m_paged.currentPage().offset; }
    const DiscoverFiltersModel &filters() const { return m_filters; }

    void onPolygonTap(double latitude, double longitude) override;
    void onMarkerTap(const MapMarker &marker) override;

    Q_INVOKABLE void selectSubNoun(const QString &name);
    Q_INVOKABLE void toggleListingsViewStyle();
    Q_INVOKABLE void loadMoreData();
    Q_INVOKABLE void openFiltersDropup();
    Q_INVOKABLE void playButtonTapped();
    Q_INVOKABLE QCoro::QmlTask handlePullToRefresh();
    // The route gave the page new parameters.
    Q_INVOKABLE void routeParametersUpdated();

    void setSelectedFilters(const DiscoverFiltersModel &filters);
    QCoro::Task<PlayPage> loadMoreDataForPlayer();
    QCoro::Task<void> getDiscoverListingsData(bool showLoader = true);
    QCoro::Task<void> getPlayableDiscoverSongs();

Q_SIGNALS:
    void parametersChanged();
    void filtersChanged();
    void listingsStateChanged();

protected:
    void initState(QObject *context) override;
    void mapReadyHook() override;
    void startCoordinatesLoad() override;

private:
    QCoro::Task<void> getMapCoordinates();
    QCoro::Task<std::optional<QString>> getUrlPathFromFilters(QString noun);
    QCoro::Task<std::optional<ApiMap>> getDiscoverRequestParams(Pager::Page page);
    QCoro::Task<void> refresh();
    void applyPreselection();
    void loadLocationListings(const QString &name);
    // A marker of that name was tapped or given by the route.
    void openMarker(const QString &name);
    void setDefaultFilters();
    void loadListings();
    void addSubNouns(const QStringList &names, bool clearList);
    DiscoverFiltersModel tabSelectedCopy() const;

    QVariant m_preselectedMarkerParam;
    QVariant m_preselectedRegionParam;
    std::optional<QString> m_preselectedMarkerName;
    std::optional<MapPoint> m_preselectedPoint;
    QString m_preselectedLocationParam;
    bool m_parametersDirty = false;
    // The work after the first frame has run; a map ready before it waits.
    bool m_firstFrameDone = false;
    bool m_mapReadyWaiting = false;

    DiscoverFiltersModel m_filters;
    QString m_summary;
    std::optional<QString> m_preselectedLocationName;
    int m_defaultListingsCount = 12;
    // The listings and their songs page by page: a reload from the first
    // page starts a new generation, whose replies alone are shown.
    PagedListings m_paged{Pager::Kind::Offset, 12};
    ListingsModel *m_listings;
    VectorMapPageContext *m_pageContext;
    QStringList m_subNouns;
    bool m_isLoading = false;
    bool m_startingPlayback = false;
    bool m_refreshing = false;
    bool m_listMode = false;
};
