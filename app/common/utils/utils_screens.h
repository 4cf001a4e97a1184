#pragma once
// The page on screen and what is shown over it: scrolling a view into sight,
// the quick view of a search result, the discover screen's link state and
// the bottom snackbar.
//
// A `context` is the screen (or any object standing for it) that asked; work
// that finishes after an await acts on it only while it still exists.

#include "common/models/player_values.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

namespace Utils {

// Scrolls every scrollable around `context` (a view) at once so that the
// view's start lies at the start of each viewport, as far as each can scroll.
QCoro::Task<void> scrollToWidget(QObject *context);
// The quick view of a single search result ("song", "album", "playlist",
// "profile", "drop"), after the current frame and while `context` exists, at
// the full window height; `onClosed` runs once it has closed. Any other type
// shows nothing and never calls `onClosed`. `loadMoreCallback` (a view's
// function) is handed to the sheet as it is.
QCoro::Task<void> showSingleEntityViewDropup(QObject *context, bool playFromPageList, QJsonObject entity,
                                             QString entityType, QVariant loadMoreCallback,
                                             PlayPage playableEntities, std::function<void()> onClosed);
// The name of the quick view's sheet of an entity type (its view in the
// ViewRegistry); none for other types.
std::optional<QString> singleEntityViewDropupView(const QString &entityType);
// The router shows the discover screen and the discover filters carry an
// entity that an opened web address asked for.
bool isOnDiscoverPageAndAppLinkingDataLoaded(QObject *context = nullptr);
// An info toast with `text` as its title.
void showBottomSnackbar(const QString &text, int durationMs);

} // namespace Utils
