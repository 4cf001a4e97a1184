#pragma once
// Stands in for the application's frames in tests that run without the main
// view: a frame counts as up (Navigation::isShown) while it is set shown here.

#include "ff/nav/app_router.h"
#include "ff/nav/nav.h"
#include "ff/nav/navigation.h"

#include <QHash>
#include <QString>

#include <memory>

namespace TestViews {

inline void setShown(const QString &name, bool shown)
{
    static QHash<QString, NavigationTarget *> targets;
    if (shown && !targets.contains(name))
        targets.insert(name, new NavigationTarget(name));
    else if (!shown)
        delete targets.take(name);
}

inline void setRootNavigatorShown(bool shown) { setShown(Navigation::kRootNavigator, shown); }
inline void setToastHostShown(bool shown) { setShown(Navigation::kToastHost, shown); }

// The application's router as the host makes it, made current with the root
// page stack up and showing `location`; while it lives, the program's pages
// (the logout's check and its way to the welcome screen) are its pages.
class ScreenRouter {
public:
    explicit ScreenRouter(const QString &location = QStringLiteral("/HomeScreen"))
        : m_router(createRouter()), m_navigatorWasShown(Navigation::instance().isShown(Navigation::kRootNavigator))
    {
        AppRouter::setCurrent(m_router.get());
        setRootNavigatorShown(true);
        m_router->go(location);
    }
    ~ScreenRouter()
    {
        AppRouter::setCurrent(nullptr);
        setRootNavigatorShown(m_navigatorWasShown);
    }
    ScreenRouter(const ScreenRouter &) = delete;
    ScreenRouter &operator=(const ScreenRouter &) = delete;

    AppRouter *router() const { return m_router.get(); }
    QString location() const { return m_router->location(); }

private:
    std::unique_ptr<AppRouter> m_router;
    bool m_navigatorWasShown;
};

} // namespace TestViews
