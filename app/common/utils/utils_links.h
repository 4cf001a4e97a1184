#pragma once
// Links: handing mail and telephone links to the system, opening web
// addresses in a web-view window, and the platform's own addresses.
//
// A `context` is the screen (or any object standing for it) that asked; work
// that finishes after an await acts on it only while it still exists.

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace Utils {

struct LaunchOptions {
    bool isEmail = false;
    bool isPhoneNumber = false;
    // The web-view window's title; the address when none.
    std::optional<QString> title;
};
// Mail and telephone links (by the flags, or by their scheme) go to the
// system's handler; http(s) addresses open in a new web-view window;
// anything else is refused. A failure shows "Could not launch <link>" while
// `context` exists. True when the link was handed over.
QCoro::Task<bool> launchUrlOnExternalApplication(QObject *context, QString address, LaunchOptions options = {});
// Opens an http(s) address in a new web-view window (720 x 1280, titled
// `title` or the address). Without web views, for another scheme or when no
// window could be made, shows "Could not launch <address>" while `context`
// exists and answers false.
QCoro::Task<bool> launchUrlOnDesktopWebviewWindow(QObject *context, QString address,
                                                  std::optional<QString> title = std::nullopt);

// "mailto:<text>?subject=&body=" for an e-mail address (or when `isEmail`),
// else "tel:<text>" when `isPhoneNumber`, else the text unchanged.
QString formatUrlToLaunchEmailAppOrOther(const QString &text, bool isEmail, bool isPhoneNumber);
// "<documents>/ondrix_documents/webview" with the platform's separators.
QCoro::Task<QString> getDesktopWebViewWindowUserDataPath();
// The platform origin followed directly by `path` (which starts with "/").
QString getFullLinkFromPath(const QString &path);
// The visualizer page for a song, the song address appended as passed.
QString constructDesktopAppVisualizerUrl(const QString &songUrl);

// A link of linkedHtml's tapped: a "mailto:" or "tel:" link to the system's
// handler, a web address to the web-view window; nothing for anything else.
void launchFoundLink(QObject *context, const QString &link);

// "Could not launch <link>" as an error toast for 5000 ms.
void showCouldNotLaunchToast(const QString &link);

} // namespace Utils
