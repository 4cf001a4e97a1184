#pragma once
// The four main branches offered by the side bar and the bottom navigation
// bar, in their order, and the switch both make.

#include "ff/nav/navigation_shell_pages.h"

#include <QList>
#include <QString>
#include <QVariantList>

struct NavigationEntry {
    QString label;
    NavigationShellPages page;
    // The branch's first page ("/HomeScreen").
    QString route;
    // Icon catalogue name; the side bar and the bottom bar draw the same glyph.
    QString iconName;
};

namespace NavigationEntries {

inline constexpr int kHome = 0;
inline constexpr int kDiscover = 1;
inline constexpr int kLibrary = 2;
inline constexpr int kWallet = 3;

const QList<NavigationEntry> &mainEntries();
// {label, route, iconName, branchIndex} for views.
QVariantList asVariantList();

// The router's current location ("/" without a router).
QString currentLocation();
// The branch index AppState gives for the entry's page.
int branchIndexOf(const NavigationEntry &entry);

// One light haptic impact; before the library branch the library forgets the
// section an app link chose (without a notice); then the shell goes to the
// entry's branch (its first page when it is already the current one).
void switchTo(const NavigationEntry &entry);

} // namespace NavigationEntries
