#pragma once
// Every screen of the application as a route: the six-branch shell (one root
// route per branch, the home branch with its more-listings child) and the 55
// top-level routes pushed over it.

#include "ff/nav/nav.h"
#include "ff/nav/route_names.h"
#include "ff/nav/navigation_shell_pages.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ShellBranch {
    NavigationShellPages page;
    // The label of the branch's navigator: its root route's name.
    QString navigatorLabel;
    FFRoute root;
};

class RouteTable {
public:
    RouteTable() = delete;

    static constexpr int kBranchCount = 6;
    static constexpr int kTopLevelRouteCount = 55;
    // The shell entry and the top-level routes.
    static constexpr int kEntryCount = 1 + kTopLevelRouteCount;
    // Six branch roots, the child and the top-level routes.
    static constexpr int kRouteCount = kBranchCount + 1 + kTopLevelRouteCount;

    static inline const QString kInitialLocation = QLatin1Char('/') + RouteNames::splash();
    static inline const QString kInitializeRouteName = RouteNames::initialize();
    // Where a location that matches nothing lands: the splash screen's page.
    static inline const QString kErrorPageName = QStringLiteral("SplashScreenWidget");
    static inline const QString kShellPageName = QStringLiteral("ScaffoldWithNavigationBar");

    // Names of views (ViewRegistry): the page a route shows until its screen
    // is registered, and the frame of the six-branch shell.
    static inline const QString kPlaceholderView = QStringLiteral("RoutePlaceholderPage");
    static inline const QString kShellView = QStringLiteral("ScaffoldWithNavigationBar");

    static const QList<ShellBranch> &shellBranches();
    static const QList<FFRoute> &topLevelRoutes();
    // Branch roots (each followed by its children), then the top-level routes.
    static const QList<const FFRoute *> &allRoutes();

    static const FFRoute *find(const QString &routeName);
    // The route whose full path is `path` ("/HomeScreen/MoreListingsScreen").
    static const FFRoute *findByPath(const QString &path);
    // The full path of a route: a child's path follows its parent's.
    static QString fullPath(const FFRoute &route);
    static bool isShellRoute(const FFRoute &route) { return route.branchIndex >= 0; }
    static const FFRoute &branchRoot(int branchIndex);
    // The full paths of the sign-in and registration screens, where a
    // session is not yet (or no longer) there to end.
    static const QStringList &onboardingPaths();
};
