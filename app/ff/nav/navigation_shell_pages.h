#pragma once
// The six branches of the navigation shell, in branch order.

#include <QObject>
#include <QString>

namespace NavigationShellPagesNs {
Q_NAMESPACE
enum class NavigationShellPages { home = 0, discover = 1, library = 2, wallet = 3, settings = 4, fanmail = 5 };
Q_ENUM_NS(NavigationShellPages)
} // namespace NavigationShellPagesNs

using NavigationShellPages = NavigationShellPagesNs::NavigationShellPages;

inline constexpr NavigationShellPages kAllNavigationShellPages[] = {
    NavigationShellPages::home,     NavigationShellPages::discover, NavigationShellPages::library,
    NavigationShellPages::wallet,   NavigationShellPages::settings, NavigationShellPages::fanmail,
};

// "NavigationShellPages.<name>", as the value prints.
QString navigationShellPagesText(NavigationShellPages page);
