/*
 * Registers the router's value types with the meta-type system and its classes with QML, once per
 * process.
 */
#include "ff/nav/qml_nav_registration.h"

#include "ff/lat_lng.h"
#include "ff/nav/app_router.h"
#include "ff/place.h"
#include "ff/uploaded_file.h"

#include <QQmlEngine>

void registerNavForQml()
{
    // A plain flag with no lock, so calls are expected from one thread.
    static bool done = false;
    if (done)
        return;
    done = true;
    constexpr const char *uri = "Ondrix";
    qRegisterMetaType<LatLng>();
    qRegisterMetaType<FFPlace>();
    qRegisterMetaType<FFUploadedFile>();
    qRegisterMetaType<DateTimeRange>();
    qRegisterMetaType<TransitionInfo>();
    // The enumeration lives in a namespace, so its meta-object is registered in place of a class.
    qmlRegisterUncreatableMetaObject(ParamTypeNs::staticMetaObject, uri, 1, 0, "ParamType",
                                     QStringLiteral("Enumeration only"));
    // QML can name the type, but trying to create one fails with this message.
    qmlRegisterUncreatableType<AppRouter>(uri, 1, 0, "AppRouter", QStringLiteral("Made once by createRouter"));
    qmlRegisterUncreatableType<StatefulNavigationShell>(uri, 1, 0, "StatefulNavigationShell",
                                                        QStringLiteral("The shell belongs to the router"));
    qmlRegisterUncreatableType<RouteStackModel>(uri, 1, 0, "RouteStackModel",
                                                QStringLiteral("Stacks belong to the router"));
}
