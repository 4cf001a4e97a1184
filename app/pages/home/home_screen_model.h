#pragma once
// The home page of a signed-in user: the section list (cache first, then the
// network), the sections shown one after another as each shows data, the
// pull to refresh and the guided tour, checked once per page. It owns the
// model of the top profile bar, whose creation starts the session.

#include "common/app_tour/app_tour_step.h"
#include "common/models/home_values.h"
#include "components/home/top_profile_bar_model.h"
#include "components/shared/music/listing_page_context.h"
#include "components/shared/music/listings_model.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonArray>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class HomeScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TopProfileBarModel *topProfileBarModel READ topProfileBarModel CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    // The sections appended so far, in order.
    Q_PROPERTY(QList<HomeSection> shownSections READ shownSections NOTIFY shownSectionsChanged)
    // The same as rows for the views: a row is added, never reset.
    Q_PROPERTY(ListingsModel *shownSectionsModel READ shownSectionsModel CONSTANT)
    Q_PROPERTY(bool showContent READ showContent NOTIFY showContentChanged)
    Q_PROPERTY(bool showErrorBlock READ showErrorBlock NOTIFY stateChanged)
    Q_PROPERTY(bool tourKeysOn READ tourKeysOn NOTIFY tourChanged)
    // The tour's steps in order: the anchor each lights (the view maps it to
    // its item), the text and where the text sits.
    Q_PROPERTY(QList<AppTourStep> tourSteps READ tourSteps CONSTANT)
    // What the section cards tell the page (no play page: a card plays its
    // own item); its viewer flag hides the bottom navigation bar.
    Q_PROPERTY(ListingPageContext *pageContext READ pageContext CONSTANT)

public:
    explicit HomeScreenModel(QObject *parent = nullptr);

    static constexpr int kFirstSectionDelayMs = 100;
    static constexpr int kTourDelayMs = 100;

    TopProfileBarModel *topProfileBarModel() const { return m_topProfileBarModel; }
    bool isLoading() const { return m_isLoading; }
    QJsonArray sectionList() const { return m_sectionList; }
    QList<HomeSection> shownSections() const { return m_shownSections; }
    ListingsModel *shownSectionsModel() const { return m_shownModel; }
    ListingPageContext *pageContext() const { return m_pageContext; }
    // The shown section of row `index`; none (empty) outside the rows.
    Q_INVOKABLE HomeSection sectionAt(int index) const { return m_shownSections.value(index); }
    bool showContent() const { return m_hasSectionList && !m_shownSections.isEmpty(); }
    bool showErrorBlock() const { return !m_isLoading && !m_hasSectionList; }
    bool tourKeysOn() const { return m_tourKeysOn; }
    static QList<AppTourStep> tourSteps();
    bool tourChecked() const { return m_tourChecked; }

    QCoro::Task<void> getHomeSections();
    // The pull to refresh: profile, balance, then the section list again.
    QCoro::Task<void> refresh();
    // The section at `index` shows data: the next one is appended, after
    // the call returns.
    Q_INVOKABLE void onHomeSectionLoaded(int index);
    // The listings of the section shown at `index`, stored under the request
    // of the section list's entry at that position.
    Q_INVOKABLE void saveHomeSectionListingsInCache(const QJsonArray &listings, int index);
    Q_INVOKABLE QCoro::QmlTask handlePullToRefresh();
    Q_INVOKABLE void tourFinished();
    // A swipe towards discover on a narrow window.
    Q_INVOKABLE void forwardSwipe();

Q_SIGNALS:
    void stateChanged();
    void showContentChanged();
    void shownSectionsChanged();
    void tourChanged();
    // The tour is due: the view shows it.
    void showTourRequested();

protected:
    void initState(QObject *) override;

private:
    QCoro::Task<void> fetchHomeSectionsFromAPI(bool cacheUsable, QString cacheKey);
    void loadIndividualSectionData();
    void loadNextHomeSectionOnList(int index);
    QCoro::Task<void> initPageTutorial();
    QCoro::Task<void> checkPageTutorial();
    void takeSectionList(const QJsonArray &list);
    // stateChanged, and showContentChanged when that flag turned.
    void notifyState();

    TopProfileBarModel *m_topProfileBarModel;
    ListingsModel *m_shownModel;
    ListingPageContext *m_pageContext;
    QJsonArray m_sectionList;
    bool m_hasSectionList = false;
    QList<HomeSection> m_shownSections;
    QList<int> m_appendedIndices;
    bool m_isLoading = false;
    bool m_tourKeysOn = false;
    bool m_tourChecked = false;
    bool m_started = false;
    bool m_lastShowContent = false;
};
