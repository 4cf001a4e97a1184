#pragma once
// The rules every web view of the application follows: which addresses it
// follows, hands to the system or refuses, which pages get the permissions
// they ask for, and which load failures count as a failed page.

#include <QString>
#include <QUrl>

namespace WebViewPolicy {

// What a web view does with a navigation.
enum class NavigationAction {
    Allow,            // follow it inside the view
    LaunchExternally, // cancel it and hand the address to the system's handler
    Refuse,           // cancel it
};

// An http or https address with a host.
bool isWebUrl(const QUrl &url);

// Scheme, host and port equal (ports filled in from the scheme's default).
bool isSameOrigin(const QUrl &a, const QUrl &b);

// The address lies on the platform origin (PlatformConfig::origin()).
bool isOnPlatformOrigin(const QUrl &url);

// Camera, microphone, notifications, location and the like: granted only to
// pages of the platform origin.
bool grantsPermission(const QUrl &securityOrigin);

// Web addresses are followed. Links of other schemes (mail, telephone, ...) go
// to the system when it has a handler for them, in the top frame only; local
// files, the browser's own pages, scripts as addresses and everything else
// are refused. Inner frames may also show "about:" and "data:" documents.
NavigationAction navigationAction(const QUrl &url, bool isMainFrame, bool systemCanOpen);

// What a view may be opened on: a web address.
bool acceptsInitialUrl(const QUrl &url);

// Load results as the view reports them (QWebEngineLoadingInfo's numbering).
enum class LoadStatus { Started = 0, Stopped = 1, Succeeded = 2, Failed = 3 };
enum class ErrorDomain {
    None = 0,
    Internal = 1,
    Connection = 2,
    Certificate = 3,
    Http = 4,
    Ftp = 5,
    Dns = 6,
    HttpStatusCode = 7,
};

// The engine's code of a navigation that was cancelled rather than failed
// (refused, handed to the system, or replaced by a newer one).
inline constexpr int kAbortedErrorCode = -3;

// A failed load of the top frame counts as a failed page when nothing could be
// shown: no connection, no name, a bad certificate, a broken reply. A page the
// server answered with an error status still shows, and a cancelled
// navigation is no failure.
bool countsAsPageError(ErrorDomain domain, int errorCode);

// Acts on a navigation with the registered URL launcher: true when the view
// follows it. An address for the system goes to its handler (the navigation is
// cancelled); when the handler fails and `showFailure` is set, an error toast
// says "Could not launch " and the address.
bool followNavigation(const QUrl &url, bool isMainFrame, bool showFailure, bool *handedToSystem = nullptr);

} // namespace WebViewPolicy
