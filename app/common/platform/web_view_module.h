#pragma once
// The web views (the embedded view, the web-view windows, the web view
// screen) and the web engine under them form a QML module of their own,
// "Ondrix.WebView": a plugin in the data folder's qml/ that is loaded with the
// first web view instead of at start, since the web engine is a large library.
// Views reach it by importing the module; C++ reaches it through here.

#include <QString>

class QObject;

namespace WebViewModule {

inline constexpr const char *kUri = "Ondrix.WebView";

// What the web engine needs before the application object, done here because
// the engine is loaded later. With a hardware renderer: OpenGL contexts shared
// between windows, and OpenGL for Qt Quick unless another hardware API was
// chosen. With the software renderer nothing: the shared context waits for
// the first web view (prepareGraphics). Call before QGuiApplication is made,
// after the renderer is chosen.
void prepareApplication();

// True when Qt Quick draws with its software renderer (chosen in code or by
// QT_QUICK_BACKEND).
bool drawsInSoftware();

// Before the first web view: the OpenGL context the web engine shares, made
// now when the start did not make one (the software renderer). Nothing when
// it exists or cannot be made. create() and the views of the module call it.
void prepareGraphics();

// Chromium will not start as root with its sandbox on, and takes the whole
// process down with it: a root process turns the sandbox off (unless it is
// off already) and says so once in the log. True when it turned it off now.
// prepareApplication calls it with the process's own user.
bool disableSandboxWhenRoot(bool runningAsRoot);

// The folder holding the module's folder (Ondrix/WebView); engines that may
// show web views look there. Set at start; while empty, only the engines' own
// import paths (and QML_IMPORT_PATH) are searched.
void setImportPath(const QString &folder);
QString importPath();

// A new object of the module's type `typeName`, the module loaded first; the
// caller owns it. Null, with a warning, when the module cannot be loaded.
QObject *create(const char *typeName);

// The web engine's (Chromium's) version; the module is loaded for it. Empty
// when the module cannot be loaded.
QString runtimeVersion();

} // namespace WebViewModule
