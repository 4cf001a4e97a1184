#pragma once
// The four main branches offered by the side bar and the bottom navigation
// bar, in their order, and the switch both make.

#include "ff/nav/navigation_shell_pages.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct NavigationEntry {
    QString label;
    NavigationShellPages page;
    // The branch's first page ("/HomeScreen").
    QString route;
    // Icon catalogue name; the side bar and the bottom bar draw the same glyph.
    QString iconName;
};

// One entry as the bars draw it.
struct NavigationEntryRow {
    Q_GADGET
    QML_VALUE_TYPE(navigationEntryRow)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString route MEMBER route CONSTANT)
    Q_PROPERTY(QString iconName MEMBER iconName CONSTANT)
    Q_PROPERTY(int branchIndex MEMBER branchIndex CONSTANT)

public:
    QString label;
    QString route;
    QString iconName;
    int branchIndex = -1;
};

namespace NavigationEntries {

inline constexpr int kHome = 0;
inline constexpr int kDiscover = 1;
inline constexpr int kLibrary = 2;
inline constexpr int kWallet = 3;

const QList<NavigationEntry> &mainEntries();
// The entries for views.
QList<NavigationEntryRow> rows();

// The router's current location ("/" without a router).
QString currentLocation();
// The branch index AppState gives for the entry's page.
int branchIndexOf(const NavigationEntry &entry);

// One light haptic impact; before the library branch the library forgets the
// section an app link chose (without a notice); then the shell goes to the
// entry's branch (its first page when it is already the current one).
void switchTo(const NavigationEntry &entry);

} // namespace NavigationEntries
