#pragma once
// The transport commands of every player view (the desktop bar, the
// full-screen players, the mobile players): one set, each with the light tap
// a press gives, so the views differ only in when they offer a command.

#include "common/player/player_actions.h"

#include <QCoroTask>
#include <QtGlobal>

class QObject;

namespace PlayerCommands {

QCoro::Task<void> playPause();
void skip(SkipDirection direction);
void toggleShuffle();
void toggleRepeat();
void muteUnmute();
void seek(qint64 positionMs);
// The visualizer page for the current song in a web-view window titled
// "Visualizer - " and the song's title; `context` is the calling view, which
// shows the error toast when no window can be made. Nothing without a song.
void openVisualizer(QObject *context);

} // namespace PlayerCommands
