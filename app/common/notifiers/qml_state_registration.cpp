#include "common/notifiers/qml_state_registration.h"

#include "common/constants/global_constants.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/desktop_header_bar_state.h"
#include "common/notifiers/desktop_header_bar_model.h"
#include "ff/ff_model.h"
#include "ff/qml_module.h"
#include "ff/text_editing_controller.h"
#include "ff/theme_controller.h"

#include <QQmlEngine>

// Made by the build from the types declared with QML_ELEMENT; its name
// follows the module's (QmlModule::kUri).
extern void qml_register_types_Ondrix();

void registerAppStateForQml(QQmlEngine *)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    constexpr const char *uri = QmlModule::kUri;
    // The module's declared types register at its first import only while
    // nothing else is registered under its name, so register them first.
    if (qmlTypeId(uri, 1, 0, "ToastPresenter") < 0)
        qml_register_types_Ondrix();
    ThemeFonts::ensureLoaded();
    qRegisterMetaType<TextStyle>();
    qmlRegisterUncreatableMetaObject(FFThemeNs::staticMetaObject, uri, 1, 0, "FFThemeEnums", QStringLiteral("Enums only"));
    qmlRegisterUncreatableType<FFModel>(uri, 1, 0, "FFModel", QStringLiteral("Models are made by their screens"));
    qmlRegisterUncreatableType<TextEditingController>(uri, 1, 0, "TextEditingController", QStringLiteral("Made by the screen models"));
    qmlRegisterUncreatableType<DesktopHeaderBarModel>(uri, 1, 0, "DesktopHeaderBarModel", QStringLiteral("Made by the header bar"));
    qmlRegisterSingletonInstance(uri, 1, 0, "AppState", &AppState::instance());
    qmlRegisterSingletonInstance(uri, 1, 0, "DesktopHeaderBarState", &DesktopHeaderBarState::instance());
    qmlRegisterSingletonInstance(uri, 1, 0, "GlobalConstants", &GlobalConstantsQml::instance());
    qmlRegisterSingletonInstance(uri, 1, 0, "FFTheme", &ThemeController::instance());
    qmlRegisterSingletonInstance(uri, 1, 0, "FFModels", &FFModels::instance());
}
