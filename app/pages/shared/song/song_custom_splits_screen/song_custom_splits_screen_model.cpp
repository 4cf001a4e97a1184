/*
 * Loads a song's split users, searches for profiles to add, and saves or deletes one user's share
 * at a time. A change that succeeds ends in reload(), so the rows come from the platform's answer
 * rather than from local edits. Text typed into a row is held apart from the loaded users, under
 * the profile id, and rowText() prefers it. After its co_await each request checks that the model
 * still exists and is not disposed before it touches a member; loads and searches also compare a
 * generation counter, so only the newest applies its answer.
 */
#include "pages/shared/song/song_custom_splits_screen/song_custom_splits_screen_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/formatters.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

#include <QJsonArray>
#include <QPointer>
#include <QUrl>

using namespace MediaSheet;
using SongManagementValues::SplitCheck;

namespace {

// Built on first use and shared by all instances; setTimerFactory() writes through the returned
// reference.
SongCustomSplitsScreenModel::TimerFactory &splitsTimerFactory()
{
    static SongCustomSplitsScreenModel::TimerFactory factory = &RestartableTimer::makeQtTimer;
    return factory;
}

// Ids are escaped so that one cannot break into two path segments: a/b becomes a%2Fb.
QString pathPart(const QString &text) { return QString::fromUtf8(QUrl::toPercentEncoding(text)); }

} // namespace

void SongCustomSplitsScreenModel::setTimerFactory(TimerFactory factory)
{
    // An empty factory restores the Qt timer. A model takes its timer in initState(), so a later
    // change does not reach it.
    splitsTimerFactory() = factory ? std::move(factory) : TimerFactory(&RestartableTimer::makeQtTimer);
}

void SongCustomSplitsScreenModel::setSongJSON(const QVariant &song)
{
    m_song = song;
    m_songValue = Song::fromJson(entityOf(toObject(song)));
    Q_EMIT songChanged();
}

QString SongCustomSplitsScreenModel::songId() const
{
    return m_songValue.id;
}

QString SongCustomSplitsScreenModel::subtitle() const
{
    return m_songValue.title;
}

QString SongCustomSplitsScreenModel::userPath(const QString &profileId) const
{
    return MusicEndpoints::songCustomSplitsUser() + QLatin1Char('/') + pathPart(songId()) + QLatin1Char('/')
           + pathPart(profileId);
}

QList<SplitUserRow> SongCustomSplitsScreenModel::rows() const
{
    QList<SplitUserRow> rows;
    for (const CustomSplitUser &u : m_users) {
        rows << SplitUserRow{u.profileId, u.isOwner ? u.name + QStringLiteral(" (Owner)") : u.name,
                             Formatters::imagePathToURL(u.image), u.keyword, u.isOwner, u.createdDate};
    }
    return rows;
}

QString SongCustomSplitsScreenModel::rowText(const QString &profileId) const
{
    // An entry counts even when its text is empty, so a row the user has cleared stays blank
    // instead of falling back to the loaded value.
    if (const auto typed = m_typed.constFind(profileId); typed != m_typed.constEnd())
        return *typed;
    for (const CustomSplitUser &u : m_users) {
        if (u.profileId == profileId)
            return u.revenueSplit;
    }
    return {};
}

// The cleaned text is both stored and returned, so the field can show exactly what saveSplit()
// will read.
QString SongCustomSplitsScreenModel::typeRow(const QString &profileId, const QString &text)
{
    const QString kept = SongManagementValues::keepDecimalPrefix(text);
    m_typed.insert(profileId, kept);
    return kept;
}

void SongCustomSplitsScreenModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void SongCustomSplitsScreenModel::initState(QObject *)
{
    // search() schedules nothing until this timer exists.
    m_searchTimer = splitsTimerFactory()();
    reload();
    FirebaseAnalyticsUtils::instance().logScreenView({});
}

void SongCustomSplitsScreenModel::reload() { load(); }

QCoro::Task<void> SongCustomSplitsScreenModel::load()
{
    QPointer<SongCustomSplitsScreenModel> self(this);
    const quint64 generation = ++m_loadGeneration;
    setLoading(true);
    ApiMap query;
    query.set(QStringLiteral("songid"), songId());
    const ApiReply reply(co_await APIService::getRequest(MusicEndpoints::getSongCustomSplits(), true, query));
    // A newer load speaks for the list.
    if (!self || self->isDisposed() || generation != m_loadGeneration)
        co_return;
    // Reached by the newest load alone, so an older answer cannot end the loading state while
    // another load is running.
    setLoading(false);
    // A failed load leaves the earlier rows in place.
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return;
    }
    m_users = CustomSplitUser::listOfReply(reply.map());
    Q_EMIT rowsChanged();
}

void SongCustomSplitsScreenModel::search(const QString &text)
{
    m_searchText = text;
    // Counted up for blank text too: an answer still on its way then finds another generation and
    // cannot refill the cleared list.
    const quint64 generation = ++m_searchGeneration;
    if (text.trimmed().isEmpty()) {
        if (m_searchTimer)
            m_searchTimer->stop();
        m_searching = false;
        m_results.clear();
        Q_EMIT searchChanged();
        return;
    }
    Q_EMIT searchChanged();
    QPointer<SongCustomSplitsScreenModel> self(this);
    if (m_searchTimer) {
        // Each change of text starts the 1200 ms wait again. Text and generation are captured by
        // value, so the search runs for what was typed at that moment.
        m_searchTimer->start(kDebounceMs, [self, text, generation] {
            if (self)
                self->runSearch(text, generation);
        });
    }
}

// The text is taken by value because it must outlive the caller while the coroutine waits for the
// answer.
QCoro::Task<void> SongCustomSplitsScreenModel::runSearch(QString searchFor, quint64 generation)
{
    QPointer<SongCustomSplitsScreenModel> self(this);
    m_searching = true;
    m_results.clear();
    Q_EMIT searchChanged();
    ApiMap query;
    query.set(QStringLiteral("songid"), songId());
    query.set(QStringLiteral("query"), searchFor);
    const ApiReply reply(
        co_await APIService::getRequest(MusicEndpoints::searchUserToAddToCustomSplits(), true, query));
    if (!self || self->isDisposed() || generation != m_searchGeneration)
        co_return;
    if (reply.success()) {
        for (const SongPersonMatch &user : SongPersonMatch::splitUsersOfReply(reply.map()))
            m_results << ProfileSuggestion{user.id, user.name, Formatters::imagePathToURL(user.imagePath)};
    } else {
        reply.showErrorToast(5000);
    }
    m_searching = false;
    Q_EMIT searchChanged();
}

QCoro::Task<bool> SongCustomSplitsScreenModel::addUser(QString userId)
{
    QPointer<SongCustomSplitsScreenModel> self(this);
    search(QString());
    setLoading(true);
    ApiMap form;
    form.set(QStringLiteral("songid"), songId());
    form.set(QStringLiteral("profileid"), userId);
    const ApiReply reply(co_await APIService::postRequest(MusicEndpoints::songCustomSplitsUser(), true, form));
    // With the screen gone the outcome is still returned, but without a toast or a reload.
    if (!self || self->isDisposed())
        co_return reply.success();
    setLoading(false);
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return false;
    }
    successToast(reply.message(), 3000);
    reload();
    co_return true;
}

QCoro::QmlTask SongCustomSplitsScreenModel::addUserTask(const QVariant &userId)
{
    return addUser(idText(toJson(userId)));
}

// Checks the row's text, then sends it. With 12 sent and 15 typed before the answer, 15 stays in
// the row; if nothing new was typed, the typed entry goes and the loaded value shows.
QCoro::Task<bool> SongCustomSplitsScreenModel::saveSplit(QString profileId)
{
    QPointer<SongCustomSplitsScreenModel> self(this);
    // Read through rowText(), so saving an untouched row sends its loaded percentage.
    const QString typed = rowText(profileId).trimmed();
    switch (SongManagementValues::checkSplitPercentage(typed)) {
    case SplitCheck::Empty:
        infoToast(QStringLiteral("Error"), QStringLiteral("Please enter percentage split"), 3000);
        co_return false;
    case SplitCheck::NotANumber:
        co_return false;
    case SplitCheck::BelowZero:
        infoToast(QStringLiteral("Error"), QStringLiteral("Percentage cannot be less than 0"), 3000);
        co_return false;
    case SplitCheck::Ok:
        break;
    }
    ApiMap form;
    form.set(QStringLiteral("percentage_split"), typed);
    const QString url = userPath(profileId);
    const ApiReply reply(co_await APIService::putRequest(url, form));
    if (!self || self->isDisposed())
        co_return reply.success();
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return false;
    }
    successToast(reply.message(), 3000);
    // The saved text now comes from the platform, unless typed again meanwhile.
    if (m_typed.value(profileId).trimmed() == typed)
        m_typed.remove(profileId);
    reload();
    co_return true;
}

QCoro::QmlTask SongCustomSplitsScreenModel::saveSplitTask(const QString &profileId) { return saveSplit(profileId); }

QCoro::Task<bool> SongCustomSplitsScreenModel::sendDelete(QString profileId)
{
    QPointer<SongCustomSplitsScreenModel> self(this);
    // Marks the row for isRemoving(); rowsChanged follows here and after the answer so that the
    // view can ask again.
    m_removing.insert(profileId);
    Q_EMIT rowsChanged();
    const QString url = userPath(profileId);
    const ApiReply reply(co_await APIService::deleteRequest(url));
    if (!self || self->isDisposed())
        co_return reply.success();
    // Cleared before the result is looked at, so a failed delete frees the row as well.
    m_removing.remove(profileId);
    Q_EMIT rowsChanged();
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return false;
    }
    successToast(reply.message(), 3000);
    // Dropped only on success: a failed delete keeps the typed text, and a user added again later
    // does not start with the old one.
    m_typed.remove(profileId);
    reload();
    co_return true;
}

QCoro::Task<bool> SongCustomSplitsScreenModel::removeUser(QString profileId)
{
    // The row's cross removes at once: a removed user is added again from the search.
    co_return co_await sendDelete(std::move(profileId));
}

QCoro::QmlTask SongCustomSplitsScreenModel::removeUserTask(const QString &profileId)
{
    // Model and id are parameters, not captures: the coroutine copies parameters into its own
    // frame, while the captures of this temporary lambda would be gone after the first suspension.
    return [](QPointer<SongCustomSplitsScreenModel> self, QString id) -> QCoro::Task<void> {
        if (self)
            co_await self->removeUser(id);
    }(this, profileId);
}
