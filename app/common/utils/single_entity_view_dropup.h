#pragma once
// The quick view of a single search result as Utils::showSingleEntityViewDropup
// opens it, for a caller whose result can be replaced while the sheet waits
// for its frame: `stillWanted` is asked once the frame is over, and when it
// says no nothing opens and `onClosed` runs at once.

#include "common/models/player_values.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace Utils {

QCoro::Task<void> showSingleEntityViewDropupWhile(std::function<bool()> stillWanted, QObject *context,
                                                  bool playFromPageList, QJsonObject entity, QString entityType,
                                                  QVariant loadMoreCallback, PlayPage playableEntities,
                                                  std::function<void()> onClosed);

} // namespace Utils
