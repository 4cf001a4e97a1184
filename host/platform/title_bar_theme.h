#pragma once
// The title bar follows the system's light or dark app theme.

#include <optional>

class QWindow;

// True when the user chose the dark app theme; empty when it cannot be read.
std::optional<bool> systemUsesDarkAppTheme();

// Matches the window's title bar to the system theme. A failed read leaves it
// as it is. Returns what was applied (empty: nothing).
std::optional<bool> applyTitleBarTheme(QWindow *window);
