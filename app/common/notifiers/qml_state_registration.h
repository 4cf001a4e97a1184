#pragma once
// Makes the process-wide state and the theme visible to views, as singletons of
// the QML module "Ondrix": AppState, DesktopHeaderBarState, GlobalConstants,
// FFTheme and FFModels. Call once, before the first view loads; later calls
// do nothing.

class QQmlEngine;

void registerAppStateForQml(QQmlEngine *engine);
