#pragma once
// The like of the player's song, shared by the full-screen, mobile and
// actions-sheet surfaces: the platform decides the new state, and when the
// player still holds the song its stored copy changes, so every surface
// shows it.

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <optional>

namespace PlayerSongLike {

// Likes `song`, or unlikes it when its "fanned" is true. The new liked state,
// or none after a refusal, whose "Oops" toast shows only while `owner` lives.
QCoro::Task<std::optional<bool>> likeSong(QJsonObject song, QPointer<QObject> owner);

} // namespace PlayerSongLike
