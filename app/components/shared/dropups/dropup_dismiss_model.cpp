/*
 * Closes a sheet from its chevron, either through the sheet's own function or through the panel
 * found from the tapped item.
 */
#include "components/shared/dropups/dropup_dismiss_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "components/shared/dropups/dropup_actions.h"

void DropupDismissModel::initState(QObject *)
{
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("screen_name"), QStringLiteral("DropupDismissWidget")}});
}

QString DropupDismissModel::chevronIcon(bool largeScreen)
{
    return largeScreen ? QStringLiteral("ri-arrow-right-s-line") : QStringLiteral("ri-arrow-down-s-line");
}

void DropupDismissModel::dismiss(QObject *handle, const QJSValue &onDismissIconClick)
{
    if (onDismissIconClick.isCallable()) {
        QJSValue(onDismissIconClick).call();
        // The panel stays open here unless the function itself closes it.
        return;
    }
    // Outside any panel routeOf gives null, and close then does nothing.
    DropupActions::close(DropupActions::routeOf(handle));
}
