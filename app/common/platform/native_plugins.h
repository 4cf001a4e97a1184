#pragma once
// Interfaces of the native services the host registers, in registration order.
// Services whose behaviour comes with later features are registered now under
// their names; their interfaces grow with those features.

#include "common/models/notification_action.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <array>
#include <optional>

namespace NativePluginNames {
inline constexpr const char *kAppLinks = "app_links";
inline constexpr const char *kMediaPlayer = "media_player";
inline constexpr const char *kRichNotifications = "rich_notifications";
inline constexpr const char *kConnectivity = "connectivity";
inline constexpr const char *kDesktopWebViewWindow = "desktop_webview_window";
inline constexpr const char *kFileSaver = "file_saver";
inline constexpr const char *kFileSelector = "file_selector";
inline constexpr const char *kFirebaseCore = "firebase_core";
inline constexpr const char *kInAppWebView = "inappwebview";
inline constexpr const char *kCredentialStore = "secure_storage";
inline constexpr const char *kDeviceIdentifier = "device_identifier";
inline constexpr const char *kVideoNativeLibraries = "video_native_libraries";
inline constexpr const char *kVideoPlayback = "video_playback";
inline constexpr const char *kPermissions = "permissions";
inline constexpr const char *kScreenInfo = "screen_info";
inline constexpr const char *kShare = "share";
inline constexpr const char *kUrlLauncher = "url_launcher";
inline constexpr const char *kVolumeControl = "volume_control";
inline constexpr const char *kWindowManager = "window_manager";

// The fixed registration order.
inline constexpr std::array<const char *, 19> kRegistrationOrder = {
    kAppLinks, kMediaPlayer, kRichNotifications, kConnectivity, kDesktopWebViewWindow,
    kFileSaver, kFileSelector, kFirebaseCore, kInAppWebView, kCredentialStore,
    kDeviceIdentifier, kVideoNativeLibraries, kVideoPlayback, kPermissions, kScreenInfo,
    kShare, kUrlLauncher, kVolumeControl, kWindowManager};
} // namespace NativePluginNames

class NativePlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString pluginName() const = 0;
};

// Links that started this instance or that a second start handed over.
class AppLinksPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kAppLinks; }
    // The link this process was started with (its first argument), or empty.
    virtual QString initialLink() const = 0;
signals:
    // A second start's arguments, intact and in order; `link` is the first of them.
    void linkReceived(const QString &link);
    void argumentsReceived(const QStringList &arguments);
};

// The main window as the application drives it.
class WindowManagerPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kWindowManager; }
    virtual void setSize(const QSize &logicalSize) = 0;
    virtual void setMinimumSize(const QSize &logicalSize) = 0;
    virtual void setMaximumSize(const QSize &logicalSize) = 0;
    virtual void center() = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    // Takes the keyboard focus from the window (the system may hand it on).
    virtual void blur() = 0;
    // While set, the close button only emits closeRequested.
    virtual void setPreventClose(bool prevent) = 0;
    virtual bool isPreventClose() const = 0;
    // Closes the window for good; the program then ends.
    virtual void destroy() = 0;

    // The window may be shown: the engine has drawn its first frame.
    virtual bool isReadyToShow() const = 0;
    virtual bool isVisible() const = 0;
    virtual bool isFullScreen() const = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    virtual bool isMaximized() const = 0;
    virtual void unmaximize() = 0;
    virtual bool isMinimized() const = 0;
    virtual void restore() = 0;
    // Drawn where the application has not drawn yet.
    virtual void setBackgroundColor(const QColor &color) = 0;
signals:
    void closeRequested();
    // Sent once, when isReadyToShow() becomes true.
    void readyToShow();
};

class ScreenInfoPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kScreenInfo; }
    // Size of the primary display in logical pixels.
    virtual QSize primaryDisplaySize() const = 0;
};

class UrlLauncherPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kUrlLauncher; }
    // Hands the address to the system's handler; false when none took it.
    virtual bool launch(const QUrl &url) = 0;
    // Whether some handler of the system is registered for the address's scheme.
    virtual bool canLaunch(const QUrl &url) const
    {
        Q_UNUSED(url);
        return false;
    }
};

// Registered under their names; the features that use them add their operations.
class MediaPlayerPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kMediaPlayer; }
};

// The notification source: taps and button presses on the platform's
// notifications, the one that launched the application, and their removal.
// Without a system notification service it reports nothing.
class RichNotificationsPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kRichNotifications; }
    // The action that launched the application, taken out of the pending
    // events: a second call gives none.
    virtual std::optional<NotificationAction> takeInitialAction() { return std::nullopt; }
    // Removes the notification with `id`; false when the source has none such.
    virtual bool dismissNotification(int id)
    {
        Q_UNUSED(id);
        return false;
    }
signals:
    // A tap or a button press while the application runs.
    void actionReceived(const NotificationAction &action);
};

// Changes of the system's network configuration (an interface came or went).
// It says nothing about whether the internet can be reached.
class ConnectivityPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kConnectivity; }
signals:
    void connectivityChanged();
};

// How a separate web-view window is made.
struct WebViewWindowConfiguration {
    QSize size{720, 1280};        // logical pixels
    QPoint position{0, 0};
    bool usePositionAndSize = false; // when off, the window system places and sizes it
    bool openMaximized = false;
    QString title;
    int titleBarHeight = 40;      // the title bar the application draws itself
    int titleBarTopPadding = 0;
    QString userDataFolder;       // the browser profile folder
};

// Separate windows that show one web page each.
class DesktopWebViewWindowPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kDesktopWebViewWindow; }
    // Whether this system can show web views at all. A host without the
    // window has none.
    virtual bool isWebviewAvailable() const { return false; }
    // Creates a window and opens `url` in it; false when no window was made.
    virtual bool open(const QUrl &url, const WebViewWindowConfiguration &configuration)
    {
        Q_UNUSED(url);
        Q_UNUSED(configuration);
        return false;
    }
};

class FileSaverPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kFileSaver; }
};

class FileSelectorPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kFileSelector; }
};

class FirebaseCorePlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kFirebaseCore; }
};

class InAppWebViewPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kInAppWebView; }
    // Version text of the installed web-view runtime; empty when there is none.
    virtual QString runtimeVersion() const { return {}; }
};

class CredentialStorePlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kCredentialStore; }
};

class DeviceIdentifierPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kDeviceIdentifier; }
};

class VideoNativeLibrariesPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kVideoNativeLibraries; }
};

class VideoPlaybackPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kVideoPlayback; }
};

class PermissionsPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kPermissions; }
};

// The system's share sheet.
class SharePlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kShare; }
    enum class Outcome {
        Refused,     // nothing happened (an empty text is always refused)
        SheetOpened, // the system's share sheet took the text
        Copied,      // no share sheet here: the text is on the clipboard instead
    };
    // Hands `text` with `subject` to the system for sharing and returns at once.
    virtual Outcome share(const QString &text, const QString &subject) = 0;
};

class VolumeControlPlugin : public NativePlugin {
    Q_OBJECT
public:
    using NativePlugin::NativePlugin;
    QString pluginName() const override { return NativePluginNames::kVolumeControl; }
};

