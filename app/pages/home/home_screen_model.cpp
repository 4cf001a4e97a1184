/*
 * Fetches the section list in two passes, the stored copy first and then the network, and hands it
 * to the view row by row. A timer appends row 0; each later row waits until the one before it
 * reports data through onHomeSectionLoaded. A refresh clears and replaces the list, while the
 * shown rows only grow and m_appendedIndices remembers which positions are in. The coroutines hold
 * a QPointer to the model, because the page can be destroyed during a wait.
 */
#include "pages/home/home_screen_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/app_tour/app_tour_utils.h"
#include "common/constants/global_constants.h"
#include "common/notifiers/app_state.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/shared_preference_utils.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "components/home/home_section_request.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/navigation_shell_pages.h"

#include <QPointer>
#include <QTimer>
#include <QVariantMap>

HomeScreenModel::HomeScreenModel(QObject *parent)
    : FFModel(parent), m_topProfileBarModel(new TopProfileBarModel(this)), m_shownModel(new ListingsModel(this)),
      m_pageContext(new ListingPageContext(this))
{
}

void HomeScreenModel::initState(QObject *)
{
    if (m_started)
        return;
    m_started = true;
    getHomeSections();
}

void HomeScreenModel::notifyState()
{
    // showContent() is computed from two fields, so its last value is kept for comparison;
    // changing either field without calling this leaves the view with an old answer.
    Q_EMIT stateChanged();
    if (showContent() != m_lastShowContent) {
        m_lastShowContent = showContent();
        Q_EMIT showContentChanged();
    }
}

void HomeScreenModel::takeSectionList(const QJsonArray &list)
{
    m_sectionList = list;
    // An empty array is a list too: the error block stays away, while showContent() still waits
    // for a first row.
    m_hasSectionList = true;
}

QCoro::Task<void> HomeScreenModel::getHomeSections()
{
    QPointer<HomeScreenModel> self(this);
    // Loading is switched on before the list is dropped, so showErrorBlock() stays false during a
    // refresh.
    m_isLoading = true;
    m_sectionList = QJsonArray();
    m_hasSectionList = false;
    notifyState();

    const QString keyword = co_await Utils::getLoggedInUserProfileKeyword();
    if (!self)
        co_return;
    const QString cacheKey = HomeSectionRequest::sectionListCacheKey(keyword);
    const QJsonValue cached = co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(cacheKey);
    if (!self)
        co_return;
    const bool usable = HomeSectionRequest::isUsableList(cached);
    if (usable) {
        takeSectionList(cached.toArray());
        loadIndividualSectionData();
        m_isLoading = false;
        notifyState();
    }
    co_await fetchHomeSectionsFromAPI(usable, cacheKey);
    // Runs after a failed request as well: with no list no row is added, but the tour check still
    // happens. After a success it is a second call, which finds row 0 already added.
    if (self && !usable)
        self->loadIndividualSectionData();
}

QCoro::Task<void> HomeScreenModel::fetchHomeSectionsFromAPI(bool cacheUsable, QString cacheKey)
{
    QPointer<HomeScreenModel> self(this);
    if (!cacheUsable) {
        m_isLoading = true;
        notifyState();
    }
    const QJsonValue reply = co_await APIService::getRequest(HomeEndpoints::getHomeSections(), true);
    if (!self || self->isDisposed())
        co_return;
    // Any other reply leaves the list as it was. With a cached list the failure is silent; without
    // one the reply's message is shown, and the error block appears once loading ends below.
    if (reply.isArray()) {
        takeSectionList(reply.toArray());
        SharedPreferenceUtils::storeJSONDataInSharedPreferences(reply, cacheKey);
        loadIndividualSectionData();
    } else if (!cacheUsable && reply.toObject().contains(QLatin1String("message"))) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                              reply.toObject().value(QLatin1String("message")).toVariant(), 5000);
    }
    m_isLoading = false;
    notifyState();
}

void HomeScreenModel::loadIndividualSectionData()
{
    QPointer<HomeScreenModel> self(this);
    QTimer::singleShot(kFirstSectionDelayMs, this, [self] {
        if (!self)
            return;
        self->loadNextHomeSectionOnList(0);
        self->initPageTutorial();
    });
}

void HomeScreenModel::loadNextHomeSectionOnList(int index)
{
    // A timer or a queued call can arrive after a refresh has cleared the list.
    if (!m_hasSectionList)
        return;
    // This also ends the chain: with three sections, row 2 reporting data asks for index 3 and
    // nothing follows.
    if (index < 0 || index >= m_sectionList.size() || m_appendedIndices.contains(index))
        return;
    m_appendedIndices.append(index);
    // The value list grows before the row model, so sectionAt(index) already answers when the new
    // row is announced.
    m_shownSections.append(HomeSection::fromJson(m_sectionList.at(index)));
    m_shownModel->append(QJsonArray{m_sectionList.at(index)});
    Q_EMIT shownSectionsChanged();
    notifyState();
}

void HomeScreenModel::onHomeSectionLoaded(int index)
{
    // A section with cached listings says so while the column is still
    // making its row; a row added then makes the column count rows twice and
    // stack them out of order. The next one is added once that is done.
    QMetaObject::invokeMethod(this, [this, index] { loadNextHomeSectionOnList(index + 1); }, Qt::QueuedConnection);
}

void HomeScreenModel::saveHomeSectionListingsInCache(const QJsonArray &listings, int index)
{
    // A card may deliver its listings while a refresh has the list cleared; they are then not
    // stored, as the cache key is built from the list's entry.
    if (!m_hasSectionList || index < 0 || index >= m_sectionList.size())
        return;
    SharedPreferenceUtils::storeJSONDataInSharedPreferences(
        listings, HomeSectionRequest::listingsCacheKey(HomeSection::fromJson(m_sectionList.at(index))));
}

QCoro::Task<void> HomeScreenModel::initPageTutorial()
{
    // Every section loading gets here (a refresh too); the tour is asked for
    // once per page.
    if (m_tourChecked)
        co_return;
    m_tourChecked = true;
    QPointer<HomeScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (self)
            self->checkPageTutorial();
    }, this);
}

QCoro::Task<void> HomeScreenModel::checkPageTutorial()
{
    QPointer<HomeScreenModel> self(this);
    const QString flag = QStringLiteral("seenHomePageTour");
    const bool show = co_await AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed(flag);
    if (!self || self->isDisposed())
        co_return;
    // The keys go on first and the request follows after kTourDelayMs, so what the view binds to
    // tourKeysOn is up to date when the tour starts.
    m_tourKeysOn = show;
    Q_EMIT tourChanged();
    if (!show)
        co_return;
    QTimer::singleShot(kTourDelayMs, this, [self] {
        if (self && !self->isDisposed())
            Q_EMIT self->showTourRequested();
    });
}

QList<AppTourStep> HomeScreenModel::tourSteps()
{
    auto homeTourStep = [](const char *anchor, const char *text, double top) {
        return AppTourStep::at(QString::fromLatin1(anchor), QString::fromLatin1(text), top, Qt::AlignRight);
    };
    return {homeTourStep("profileButton", "Manage your profile and music", 140),
            homeTourStep("settingsButton", "Access additional app features and modify platform settings", 140),
            homeTourStep("fanmailButton", "Chat with artists an other ondrix users", 140),
            homeTourStep("mapButton", "Discover artists by location", 220),
            homeTourStep("filtersButton", "Filter music to your liking", 220)};
}

void HomeScreenModel::tourFinished()
{
    QPointer<HomeScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (!self)
            return;
        self->m_tourKeysOn = false;
        Q_EMIT self->tourChanged();
    }, this);
}

QCoro::QmlTask HomeScreenModel::handlePullToRefresh() { return refresh(); }

QCoro::Task<void> HomeScreenModel::refresh()
{
    QPointer<HomeScreenModel> self(this);
    HapticFeedback::instance().lightImpact();
    // Neither call touches this object, so one test of self after both is enough.
    co_await GlobalAPIActions::getUserProfile();
    co_await GlobalAPIActions::getPLIMBalance(false);
    if (!self)
        co_return;
    co_await getHomeSections();
}

void HomeScreenModel::forwardSwipe()
{
    if (GlobalConstants::isLargeScreen())
        return;
    HapticFeedback::instance().lightImpact();
    AppState &app = AppState::instance();
    // The index is looked up by page, so this does not depend on the order of the shell's pages.
    app.navigateToShelledPage(app.shellPageIndex(NavigationShellPages::discover));
}
