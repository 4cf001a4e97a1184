#pragma once
// What the shared API actions need of the player and of the media-action
// sheets. Those subsystems fill the hooks at start-up; an empty hook is skipped.

#include "common/utils/sheet_presenter.h"

#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// What the save-to-playlist sheet is opened with.
struct SaveToPlaylistRequest {
    QJsonValue entityId;
    QString entityType;
    bool isFromOwnExistingPlaylist = false;
    QString existingPlaylistName;
};

struct GlobalAPIActionHooks {
    // Player: fetches the user's play queue and keeps it as the player's
    // user play queue. Started, not awaited, after a queue change.
    std::function<QCoro::Task<void>()> refreshUserPlayQueue;

    // Media actions: the save-to-playlist options sheet for a request; no
    // value opens nothing.
    std::function<std::optional<DropupWidget>(const SaveToPlaylistRequest &request)>
        saveToPlaylistOptionsDropupWidget;

    static GlobalAPIActionHooks &instance();
};
