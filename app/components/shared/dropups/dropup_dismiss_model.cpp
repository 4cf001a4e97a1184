#include "components/shared/dropups/dropup_dismiss_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "components/shared/dropups/dropup_actions.h"

void DropupDismissModel::initState(QObject *)
{
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("screen_name"), QStringLiteral("DropupDismissWidget")}});
}

QString DropupDismissModel::chevronGlyph(bool largeScreen)
{
    const char32_t codePoint = largeScreen ? kLargeScreenChevron : kNarrowScreenChevron;
    return QString::fromUcs4(&codePoint, 1);
}

void DropupDismissModel::dismiss(QObject *handle, const QJSValue &onDismissIconClick)
{
    if (onDismissIconClick.isCallable()) {
        QJSValue(onDismissIconClick).call();
        return;
    }
    DropupActions::close(DropupActions::routeOf(handle));
}
