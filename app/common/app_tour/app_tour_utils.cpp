/*
 * Decides whether a tour is shown and keeps the flags behind that decision in three places:
 * UserSession, the preferences store under a key per profile, and the platform. A check looks up
 * the record, session first and store second, and creates one when there is none; a new mark then
 * goes to the session, the store and the platform in that order. A loaded profile feeds the same
 * session record, so checks and profile loads can interleave at each co_await, and the session is
 * looked at again after such waits.
 */
#include "common/app_tour/app_tour_utils.h"

#include "common/actions/api/global_api_actions.h"
#include "common/constants/global_constants.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/user_session.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/shared_preference_utils.h"
#include "common/utils/session_utils.h"

const QString AppTourUtils::kSharedPreferencesKeyPrefix = QStringLiteral("desktopAppPageTourViewsJSONString");

namespace {

std::optional<AppTourViewsTrackerModel> recordInAppState()
{
    return UserSession::instance().userDesktopAppPageTourViewsModel();
}

bool hasProfile()
{
    return UserSession::instance().profile().isValid();
}

// Answers false only when a record was found with the flag already set. In the other cases the
// tour shows, even if no record could be made to mark it in. `mayLoadProfile` limits the profile
// load to one: the second pass gets false and falls through to creating a record.
QCoro::Task<bool> shouldShowAndMarkViewed(QString flagName, bool mayLoadProfile)
{
    const std::optional<AppTourViewsTrackerModel> record =
        co_await AppTourUtils::getLatestAppTourViewTrackerModel();
    QJsonObject map;
    bool haveMap = false;
    if (record) {
        map = record->toJsonObject();
        if (map.value(flagName).toBool(false))
            co_return false;
        haveMap = true;
    } else if (!hasProfile() && mayLoadProfile) {
        // Loading the profile takes over its record; then decide again, once:
        // a profile that cannot be loaded must not be asked for without end.
        co_await GlobalAPIActions::getUserProfile(false);
        co_return co_await shouldShowAndMarkViewed(flagName, false);
    } else {
        const std::optional<AppTourViewsTrackerModel> created =
            co_await AppTourUtils::createNewAppTourViewTrackerModelAndStore();
        if (created) {
            map = created->toJsonObject();
            haveMap = true;
        }
    }

    // Without a map nothing is marked: creating the record returned none because the store refused
    // it. The tour still shows, and a later check can mark the flag in the record that creation
    // left in the session.
    if (haveMap) {
        // `flagName` has to be one of the model's field names. fromJSON ignores other keys, so
        // such a mark would not reach the session record.
        map.insert(flagName, true);
        // The session is updated before the next wait, so a second check for the same flag that
        // starts during the store write already finds it set. The post below also reads its record
        // from the session.
        if (const auto marked = AppTourViewsTrackerModel::fromJSON(map))
            UserSession::instance().setUserDesktopAppPageTourViewsModel(marked);
        const QString keyword = co_await Utils::getLoggedInUserProfileKeyword();
        co_await SharedPreferenceUtils::tryStoreJSONDataInSharedPreferences(
            map, AppTourUtils::formatAppTourSharedPreferencesKey(keyword));
        AppTourUtils::saveLatestAppTourPageViewsToAPI(); // started, not awaited
    }
    co_return true;
}

} // namespace

QString AppTourUtils::formatAppTourSharedPreferencesKey(const QString &profileKeyword)
{
    return kSharedPreferencesKeyPrefix + QLatin1Char('-') + profileKeyword;
}

QCoro::Task<std::optional<AppTourViewsTrackerModel>> AppTourUtils::getLatestAppTourViewTrackerModel()
{
    if (!co_await Utils::userIsLoggedIn())
        co_return std::nullopt;
    const QString keyword = co_await Utils::getLoggedInUserProfileKeyword();
    // Looked at after the waits above, so a record that arrived meanwhile wins over the stored
    // one, which may lack its newest marks.
    if (UserSession::instance().userDesktopAppPageTourViewsModel())
        co_return recordInAppState();
    const QJsonValue stored =
        co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(formatAppTourSharedPreferencesKey(keyword));
    if (!stored.isObject())
        co_return std::nullopt;
    co_return AppTourViewsTrackerModel::fromJSON(stored.toObject());
}

QCoro::Task<std::optional<AppTourViewsTrackerModel>> AppTourUtils::createNewAppTourViewTrackerModelAndStore()
{
    // The other 16 flags keep their default of false, so each tour is still to be seen.
    AppTourViewsTrackerModel record;
    record.hasStartedAppTour = true;
    // Signed out, the caller gets a fresh record that is neither put in the session here nor
    // stored, as there is no profile to file it under.
    if (!co_await Utils::userIsLoggedIn())
        co_return record;
    // A profile load and a tour check may both create one: the record that
    // reached AppState first stays, so a flag just marked is not reset.
    if (const auto held = recordInAppState())
        co_return held;
    // Nothing suspends between the check above and this line, so two overlapping creations cannot
    // both pass it. A wait placed between them would let the second reset the first one's marks.
    UserSession::instance().setUserDesktopAppPageTourViewsModel(record);
    const QString keyword = co_await Utils::getLoggedInUserProfileKeyword();
    const bool stored = co_await SharedPreferenceUtils::tryStoreJSONDataInSharedPreferences(
        record.toJsonObject(), formatAppTourSharedPreferencesKey(keyword));
    // A failed write returns none, yet the session keeps the record, so the next lookup while
    // signed in finds it there.
    if (!stored)
        co_return std::nullopt;
    co_return record;
}

QCoro::Task<void> AppTourUtils::saveNewAppTourPageViewsJSONToSharedPreferences(QJsonObject map)
{
    if (!co_await Utils::userIsLoggedIn())
        co_return;
    const QString keyword = co_await Utils::getLoggedInUserProfileKeyword();
    co_await SharedPreferenceUtils::tryStoreJSONDataInSharedPreferences(map, formatAppTourSharedPreferencesKey(keyword));
}

QCoro::Task<void> AppTourUtils::saveLatestAppTourPageViewsToAPI()
{
    if (!co_await Utils::userIsLoggedIn())
        co_return;
    const std::optional<AppTourViewsTrackerModel> record = co_await getLatestAppTourViewTrackerModel();
    if (!record)
        co_return;
    // The record travels as JSON text inside one form field, the shape in which
    // processAppTourDetailsFromProfileJSON reads it back.
    ApiMap fields{
        {QStringLiteral("is_desktop_app"), true},
        {QStringLiteral("desktop_app_page_tour_views"), record->toJsonText()},
    };
    co_await APIService::postRequest(ProfileEndpoints::recordAppTourPageViews(), true, std::move(fields));
}

QCoro::Task<void> AppTourUtils::processAppTourDetailsFromProfileJSON(QJsonObject profile)
{
    // The key is built from the keyword in the profile just loaded, so the record is filed under
    // that profile without asking for the signed-in one.
    const QString keyword = profile.value(QLatin1String("keyword")).toString();
    const QJsonValue views = profile.value(QLatin1String("desktop_app_page_tour_views"));
    if (views.isString() && !views.toString().isEmpty()) {
        const QJsonValue decoded = SharedPreferenceUtils::decodeJSON(views.toString());
        // Text that does not decode to an object, or lacks this key, is passed over, and fromJSON
        // then demands all the other flags too. A rejected record leaves the session as it was.
        if (decoded.isObject() && decoded.toObject().contains(QLatin1String("hasStartedAppTour"))) {
            if (const auto record = AppTourViewsTrackerModel::fromJSON(decoded.toObject())) {
                UserSession::instance().setUserDesktopAppPageTourViewsModel(record);
                co_await SharedPreferenceUtils::tryStoreJSONDataInSharedPreferences(
                    decoded, formatAppTourSharedPreferencesKey(keyword));
            }
        }
    }
    // Reached with no usable record in the profile: one already in the session stays, and a new
    // one is started only when there is none.
    if (!UserSession::instance().userDesktopAppPageTourViewsModel())
        createNewAppTourViewTrackerModelAndStore(); // started, not awaited
}

QCoro::Task<bool> AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed(QString flagName)
{
    return shouldShowAndMarkViewed(std::move(flagName), true);
}

AppTourTargetFocus AppTourUtils::generateAppTourTargetFocus(Qt::Alignment skipAlignment, const QString &text,
                                                            QQuickItem *targetKey, double top,
                                                            Qt::Alignment contentCrossAxisAlignment,
                                                            Qt::Alignment tutorialTextAlign)
{
    AppTourTargetFocus focus;
    focus.target = targetKey;
    // An unnamed item at address 0x1a2b becomes "[TourTarget#1a2b]" and a null target
    // "[TourTarget#0]", so unnamed items alive together still get different texts.
    if (targetKey && !targetKey->objectName().isEmpty())
        focus.identify = targetKey->objectName();
    else
        focus.identify = QStringLiteral("[TourTarget#%1]").arg(quintptr(targetKey), 0, 16);
    focus.alignSkip = skipAlignment;
    focus.contentTop = top;
    // Both sides sit 6 closer to the window edge than the page content: a page padding of 16 would
    // give 10.
    focus.contentLeft = GlobalConstants::pageLeftRightPadding() - 6;
    focus.contentRight = GlobalConstants::pageLeftRightPadding() - 6;
    focus.contentPadding = 20;
    focus.contentCrossAxisAlignment = contentCrossAxisAlignment;
    focus.text = text;
    focus.textStyle = TextStyleHelper::override(FFTheme::of().bodyMedium(), QString::fromLatin1(FFTheme::kFontFamily),
                                                {.fontSize = 16, .fontWeight = 300});
    focus.textAlign = tutorialTextAlign;
    focus.enableOverlayTab = true;
    focus.enableTargetTab = true;
    return focus;
}
