#pragma once
// What the shared API actions need of the media-action sheets, which live in
// app/components above them: the sheets fill the hook at start-up; an empty
// hook opens nothing.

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
    // Media actions: the save-to-playlist options sheet for a request; no
    // value opens nothing.
    std::function<std::optional<DropupWidget>(const SaveToPlaylistRequest &request)>
        saveToPlaylistOptionsDropupWidget;

    static GlobalAPIActionHooks &instance();
};
