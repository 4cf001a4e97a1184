#pragma once
// What discover and the library have in common as screens of paged listings
// under tabs: the incremental listings model and the page's play context,
// cards or tiles (the choice kept between runs), the grid's shape, play all,
// swipes between tabs and on to the neighbouring branches on narrow windows,
// and the first page's size following the device's orientation. Each screen
// says what its tabs, state and neighbours are.

#include "ff/nav/navigation_shell_pages.h"
#include "components/shared/music/listing_page_context.h"
#include "components/shared/music/listings_model.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonArray>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ListingScreenModel : public FFModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(ListingsModel *listings READ listings CONSTANT)
    Q_PROPERTY(ListingPageContext *pageContext READ pageContext CONSTANT)
    Q_PROPERTY(bool playAllShowsPause READ playAllShowsPause NOTIFY playerChanged)
    Q_PROPERTY(bool isStartingPlayback READ isStartingPlayback NOTIFY playerChanged)
    Q_PROPERTY(bool isListViewSelected READ isListViewSelected NOTIFY isListViewSelectedChanged)
    Q_PROPERTY(int gridColumns READ gridColumns NOTIFY layoutChanged)
    Q_PROPERTY(double gridChildAspectRatio READ gridChildAspectRatio NOTIFY layoutChanged)

public:
    // Takes the page context as its child.
    ListingScreenModel(ListingPageContext *pageContext, QObject *parent);
    ~ListingScreenModel() override;

    ListingsModel *listings() const { return m_listings; }
    ListingPageContext *pageContext() const { return m_pageContext; }
    bool playAllShowsPause() const;
    bool isStartingPlayback() const { return m_isStartingPlayback; }
    bool isListViewSelected() const { return m_isListViewSelected; }
    int gridColumns() const;
    double gridChildAspectRatio() const;

    // Scrolling reached the end: the next page.
    Q_INVOKABLE virtual void loadMoreData() = 0;
    Q_INVOKABLE void toggleListingsViewStyle();
    // The end of a horizontal drag over the content, by its velocity.
    Q_INVOKABLE void horizontalSwipeEnded(double velocity);
    Q_INVOKABLE void onPageBackSwipeAction();
    Q_INVOKABLE void onPageForwardSwipeAction();
    // Plays the page's playable songs, or pauses and resumes them when they play.
    Q_INVOKABLE QCoro::QmlTask playAll();

Q_SIGNALS:
    void stateChanged();
    void playerChanged();
    void isListViewSelectedChanged();
    void layoutChanged();

protected:
    // The screen's tabs, for swipes between them.
    virtual int tabCount() const = 0;
    virtual int currentTabIndex() const = 0;
    virtual void selectTabAt(int index) = 0;
    // The branches a swipe past the first and the last tab goes to.
    virtual NavigationShellPages branchBefore() const = 0;
    virtual NavigationShellPages branchAfter() const = 0;
    // The listings as the screen's state holds them.
    virtual const QJsonArray &stateListings() const = 0;
    virtual int stateListingsCount() const = 0;
    virtual void setStateDefaultListingsCount(int count) = 0;
    // The player asks for more of the page: a call that holds nothing of it.
    virtual std::function<QCoro::Task<PlayPage>()> playerLoadMore() const = 0;

    // The state's listings from `first` on, `count` of them, were added at
    // the end: they go into the listings model as rows.
    void appendStateListings(int first, int count);
    // The placeholders while the state loads: a few rows or a grid row under
    // listings already shown, else the first page's worth; none otherwise.
    int placeholdersWhile(bool loading, bool hasListings, int defaultCount) const;

    // Reads the stored cards-or-tiles choice.
    QCoro::Task<void> checkIfListViewSelected();
    void setListViewSelected(bool list);

    ListingsModel *m_listings = nullptr;
    ListingPageContext *m_pageContext = nullptr;

private:
    QCoro::Task<void> playAllTask();
    void onDeviceOrientationChange();
    void swipeToBranch(NavigationShellPages branch);

    int m_deviceOrientation = 0;
    bool m_isStartingPlayback = false;
    bool m_isListViewSelected = false;
};
