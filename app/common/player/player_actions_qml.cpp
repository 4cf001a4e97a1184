/*
 * Passes the views' calls on to the player. Commands that return a coroutine go to
 * FirebaseUtils::runDetached, each with a label, so the view's call doesn't wait for the outcome.
 * The shuffle, repeat, mute and volume calls are plain functions and have run to their end when
 * the call returns. The object holds no player state of its own.
 */
#include "common/player/player_actions_qml.h"

#include "common/firebase/firebase_utils.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/player/shared_player_functions.h"

#include <QQmlEngine>

PlayerActionsQml &PlayerActionsQml::instance()
{
    static PlayerActionsQml *s = new PlayerActionsQml;
    return *s;
}

PlayerActionsQml *PlayerActionsQml::create(QQmlEngine *, QJSEngine *)
{
    PlayerActionsQml *s = &instance();
    // The instance is shared by the engines of the process. Without this, an engine could take
    // ownership of it and delete it, leaving the static pointer dangling.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void PlayerActionsQml::playItem(const QJsonValue &entityId, const QJsonValue &entityJson, const QString &entityType) const
{
    FirebaseUtils::runDetached(PlayerActions::playItem(entityId, entityJson, entityType), "play");
}

void PlayerActionsQml::playSongOnList(const QJsonValue &entityId, const QJsonValue &entityJson,
                                      const QString &entityType, const QJsonValue &songItem) const
{
    FirebaseUtils::runDetached(PlayerActions::playSongOnList(entityId, entityJson, entityType, songItem), "play");
}

void PlayerActionsQml::playOrPauseSong() const
{
    FirebaseUtils::runDetached(PlayerActions::playOrPauseSong(), "play or pause");
}

void PlayerActionsQml::skipNext() const
{
    FirebaseUtils::runDetached(PlayerActions::skip(SkipDirection::Next), "skip");
}

void PlayerActionsQml::skipPrevious() const
{
    FirebaseUtils::runDetached(PlayerActions::skip(SkipDirection::Previous), "skip");
}

void PlayerActionsQml::toggleShuffle() const
{
    PlayerActions::toggleShuffle();
}

void PlayerActionsQml::toggleRepeat() const
{
    PlayerActions::toggleRepeat();
}

void PlayerActionsQml::muteUnmute() const
{
    PlayerActions::muteUnmute();
}

void PlayerActionsQml::seek(double positionMs) const
{
    // The cast drops the fraction of a millisecond: 1234.9 seeks to 1234.
    FirebaseUtils::runDetached(SharedPlayerFunctions::seek(PlayerTime::fromMilliseconds(qint64(positionMs))), "seek");
}

void PlayerActionsQml::setVolume(double volume) const
{
    SharedPlayerFunctions::setVolume(volume);
    MusicPlayState::instance().setCurrentVolume(volume);
}

