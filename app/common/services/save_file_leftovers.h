#pragma once
// An atomic save (QSaveFile) writes a temporary beside its target, named
// after it with a dot and six letters or digits, and renames it over the
// target at the end. A process killed in between leaves the temporary behind,
// and nothing else would ever remove it. Stores call this when they open,
// before any save of theirs has started.

#include <QString>

#include <functional>

namespace SaveFileLeftovers {

// Whether `name` is the temporary of a save of a file named `targetName`.
bool isTemporaryOf(const QString &name, const QString &targetName);

// Removes the temporaries of saves of `targetPath`. The number removed.
int removeFor(const QString &targetPath);

// Removes, in `folder`, the temporaries of saves of every file whose name
// `isTarget` accepts. The number removed.
int removeIn(const QString &folder, const std::function<bool(const QString &targetName)> &isTarget);

} // namespace SaveFileLeftovers
