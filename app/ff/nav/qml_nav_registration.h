#pragma once
// Makes the router's types known to views of the QML module "Ondrix":
// AppRouter, StatefulNavigationShell and RouteStackModel (made by the router
// only) and the ParamType enumeration. Call once before the first view loads;
// later calls do nothing.

void registerNavForQml();
