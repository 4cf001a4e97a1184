/*
 * Answers the sheets' questions from the MusicPlayState singleton and hands their play commands on
 * to PlayerActions; nothing is cached here, so each answer holds only for the moment of the call.
 * The less direct part is loading more of a page: loadMoreFrom wraps a view's function,
 * callForValue calls it and, when it gives a promise or task, waits through a ValueRelay, and
 * playPageFrom turns the outcome into a PlayPage.
 */
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"

#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/player/playlist_functions.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/async_action.h"

#include <QJSEngine>
#include <QJSValue>
#include <QJsonObject>
#include <QPointer>
#include <QPromise>
#include <QCoroFuture>
#include <QCoroQmlTask>
#include <QQmlEngine>

namespace MediaPlayerBridge {

QJsonValue currentSong()
{
    const MusicPlayState &state = MusicPlayState::instance();
    return state.hasCurrentSong() ? QJsonValue(state.currentItem().entity()) : QJsonValue(QJsonValue::Null);
}

QString currentItemType()
{
    // With nothing loaded, the null from currentSong() becomes an empty object here, so the result
    // is "song" and not an empty string.
    const QJsonObject song = currentSong().toObject();
    const QJsonValue type = song.value(QLatin1String("type"));
    if (type.isString() && !type.toString().isEmpty())
        return type.toString();
    // The presence of the key decides, not its value: an untyped item with "embed_id" set to null
    // still counts as a video.
    if (song.contains(QLatin1String("is_s3_video")) || song.contains(QLatin1String("embed_id")))
        return QStringLiteral("video");
    return QStringLiteral("song");
}

bool currentItemIs(const QString &type, const QJsonValue &id)
{
    // Needed because currentItemType() also says "song" when nothing is loaded.
    if (!MusicPlayState::instance().hasCurrentSong())
        return false;
    return currentItemType() == type && MediaSheet::sameId(QJsonValue(MusicPlayState::instance().currentSongId()), id);
}

bool isPlayingSong(const QJsonValue &songId)
{
    return MusicPlayState::instance().isPlaying() && currentItemIs(QStringLiteral("song"), songId);
}

bool isCurrentEntity(const QString &type, const QJsonValue &id)
{
    const MusicPlayState &state = MusicPlayState::instance();
    return state.hasCurrentSong() && state.playEntityType() == type && MediaSheet::sameId(QJsonValue(state.playEntityId()), id);
}

bool isPlayingEntity(const QString &type, const QJsonValue &id)
{
    const MusicPlayState &state = MusicPlayState::instance();
    return state.isPlaying() && state.playEntityType() == type && MediaSheet::sameId(QJsonValue(state.playEntityId()), id);
}

void setCurrentItemLiked(bool liked)
{
    MusicPlayState::instance().setCurrentSongFanned(liked);
}

bool isSongInPlayQueue(const QJsonValue &songId)
{
    return PlaylistFunctions::isSongInPlayQueue(songId, MusicPlayState::instance().userPlayQueue());
}

bool areAllSongsInPlayQueue(const QJsonArray &songIds)
{
    return PlaylistFunctions::areAllSongsInPlayQueue(songIds, MusicPlayState::instance().userPlayQueue());
}

// (Plain functions handing on the player's tasks: no coroutine frame of
// their own holds the arguments.)
QCoro::Task<void> playOrPauseSong() { return PlayerActions::playOrPauseSong(); }

PlayPage playPageFrom(const QVariant &entities)
{
    // A typed page is taken as it is, without a round trip through JSON; a view's list is first
    // unwrapped by MediaSheet::toJson.
    if (entities.metaType() == QMetaType::fromType<PlayPageValue>())
        return entities.value<PlayPageValue>().entities;
    return PlayPages::fromJson(MediaSheet::toJson(entities));
}

QCoro::Task<void> playPageSongs(PlayPage playableEntities, LoadMoreFn loadMore, QString pageType, int startIndex)
{
    return PlayerActions::playPageSongs(std::move(playableEntities), std::move(loadMore), std::move(pageType),
                                        startIndex);
}

QCoro::Task<void> playItem(QJsonValue entityId, QJsonValue entityJson, QString entityType)
{
    return PlayerActions::playItem(std::move(entityId), std::move(entityJson), std::move(entityType));
}

namespace {

// Settles with the value a view's function gave: the function's result, or
// what its promise or task resolved with.
class ValueRelay : public QObject {
    Q_OBJECT
public:
    explicit ValueRelay(std::shared_ptr<QPromise<QVariant>> promise) : m_promise(std::move(promise)) {}
    Q_INVOKABLE void resolve(const QJSValue &value) { finish(value.toVariant()); }
    // A rejection settles with an invalid QVariant, so the coroutine waiting in callForValue
    // resumes instead of hanging, and no error reaches it.
    Q_INVOKABLE void reject(const QJSValue &) { finish(QVariant()); }

private:
    void finish(const QVariant &value)
    {
        // Only the first settlement counts. deleteLater() leaves the relay alive until the event
        // loop runs, so a second call can still arrive and must not finish the promise again.
        if (m_done)
            return;
        m_done = true;
        m_promise->addResult(value);
        m_promise->finish();
        deleteLater();
    }
    std::shared_ptr<QPromise<QVariant>> m_promise;
    bool m_done = false;
};

// The parameters are taken by value because the coroutine frame must own them across the wait. A
// context already gone, something not callable or a script error gives an invalid QVariant.
QCoro::Task<QVariant> callForValue(QPointer<QObject> context, QJSValue function)
{
    if (!context || !function.isCallable())
        co_return QVariant();
    QJSEngine *engine = qjsEngine(context);
    if (!engine)
        engine = qmlEngine(context);
    const QJSValue result = function.call();
    if (result.isError() || !engine)
        co_return QVariant();
    // A task the view's function gave may come wrapped as a script object:
    // its own then() takes one function.
    const QVariant asVariant = result.toVariant();
    // Tasks are told apart from promises because a task's then() is given only the resolve
    // function, while a promise gets both handlers.
    const bool isTask = asVariant.metaType() == QMetaType::fromType<QCoro::QmlTask>();
    const QJSValue then = result.isObject() ? result.property(QStringLiteral("then")) : QJSValue();
    // A plain value, such as an array returned directly, needs no relay and is returned at once.
    if (!isTask && !then.isCallable())
        co_return result.toVariant();
    auto promise = std::make_shared<QPromise<QVariant>>();
    promise->start();
    QFuture<QVariant> future = promise->future();
    auto *relay = new ValueRelay(promise);
    // The relay has no parent, so newQObject() would otherwise give it to the script engine, whose
    // garbage collector could delete it before the promise settles. It deletes itself in finish().
    QJSEngine::setObjectOwnership(relay, QJSEngine::CppOwnership);
    const QJSValue wrapper = engine->newQObject(relay);
    if (isTask)
        asVariant.value<QCoro::QmlTask>().then(wrapper.property(QStringLiteral("resolve")));
    else
        then.callWithInstance(result, {wrapper.property(QStringLiteral("resolve")), wrapper.property(QStringLiteral("reject"))});
    co_return co_await future;
}

} // namespace

LoadMoreFn loadMoreFrom(QObject *context, const QVariant &callback)
{
    // The empty function returned here tests false, which lets a caller tell "no load-more" from a
    // callback that yields nothing.
    if (callback.metaType() != QMetaType::fromType<QJSValue>() || !callback.value<QJSValue>().isCallable())
        return {};
    QPointer<QObject> guard(context);
    const QJSValue function = callback.value<QJSValue>();
    // Both captures are copied into callForValue's parameters, so nothing of the closure is read
    // after the wait.
    return [guard, function]() -> QCoro::Task<PlayPage> {
        co_return playPageFrom(co_await callForValue(guard, function));
    };
}

} // namespace MediaPlayerBridge

#include "media_player_bridge.moc"
