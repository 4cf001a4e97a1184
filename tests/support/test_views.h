#pragma once
// Stands in for the application's frames in tests that run without the main
// view: a frame counts as up (Navigation::isShown) while it is set shown here.

#include "ff/nav/navigation.h"

#include <QHash>
#include <QString>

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

} // namespace TestViews
