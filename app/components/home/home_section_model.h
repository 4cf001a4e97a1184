#pragma once
// One home section: its cached listings first, then pages of 12 from the
// network on the one pager at offsets 0, 12, 24 and 36, until 12 or more are
// held (an empty page does not end it); a listing already held is not added twice. The
// section reads its cache under its own request (apiUrl and args); the page
// stores what it gathered, by the section's position. A section whose apiUrl
// leaves the platform origin sends nothing and hides.

#include "common/models/home_values.h"
#include "common/utils/paged_json_list.h"
#include "components/shared/music/listings_model.h"
#include "ff/ff_model.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QtQml/qqmlregistration.h>

class HomeSectionModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeSection section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(QString title READ title NOTIFY sectionChanged)
    Q_PROPERTY(ListingsModel *listings READ listings CONSTANT)
    // Listings were received (cache or network); until then placeholders show.
    Q_PROPERTY(bool hasListings READ hasListings NOTIFY stateChanged)
    // Held and empty: the section hides.
    Q_PROPERTY(bool isHidden READ isHidden NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isFanFeed READ isFanFeed NOTIFY stateChanged)
    Q_PROPERTY(int offset READ offset NOTIFY stateChanged)

public:
    explicit HomeSectionModel(QObject *parent = nullptr);

    static constexpr int kCount = 12;
    static constexpr int kLastOffset = 36;

    HomeSection section() const { return m_section; }
    void setSection(const HomeSection &section);
    QString title() const { return m_section.title; }
    ListingsModel *listings() const { return m_listings; }
    bool hasListings() const { return m_hasListings; }
    bool isHidden() const { return m_hasListings && m_items.isEmpty(); }
    bool isLoading() const { return m_isLoading; }
    bool isFanFeed() const;
    // The offset of the last page shown.
    int offset() const { return m_offset; }

    // Cache first, then the network; once per model.
    QCoro::Task<void> getListingsData();
    Q_INVOKABLE void start();
    // "View More": the full list on the more-listings screen.
    Q_INVOKABLE void viewMore();

Q_SIGNALS:
    void sectionChanged();
    void stateChanged();
    // The first data is shown (cached listings, or the first request ended).
    void sectionLoaded();
    // The listings are complete for now: the page stores them.
    void listingsLoaded(const QJsonArray &listings);

protected:
    void initState(QObject *) override {}

private:
    QCoro::Task<void> fetchListingsDataFromAPI(Pager::Page page, bool cachedDataLoaded);
    void loadMoreData();
    void setItems(const QJsonArray &items);

    ListingsModel *m_listings;
    HomeSection m_section;
    QJsonArray m_items;
    // The pages of the network list; until its first page lands the cached list shows.
    PagedJsonList m_list{Pager::Kind::Offset, kCount};
    bool m_hasListings = false;
    bool m_isLoading = false;
    bool m_started = false;
    int m_offset = 0;
};
