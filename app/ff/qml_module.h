#pragma once
// The QML module the application's views and QML types belong to. C++ that
// registers a type with the module or makes a view from a type name reads the
// name here, so a change of module touches this file only.

namespace QmlModule {
inline constexpr const char *kUri = "Ondrix";
inline constexpr int kMajorVersion = 1;
inline constexpr int kMinorVersion = 0;
} // namespace QmlModule
