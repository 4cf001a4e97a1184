/*
 * Builds small HTML pages, one of them scripted as a platform reply, and offers two independent
 * string helpers.
 */
#include "support/web_test_pages.h"

#include "support/fake_platform.h"

namespace testsupport {

QByteArray htmlPage(const QByteArray &title, const QByteArray &body)
{
    // Title and body go in unescaped, so a script in the body runs.
    return "<!doctype html><html><head><title>" + title + "</title></head><body style='margin:0'>" + body
           + "</body></html>";
}

void serveNotificationPermissionPage(FakePlatform &platform, const QString &path)
{
    // The title stays "Asking" until the promise resolves, which tells a pending request from an
    // answered one.
    platform.on("GET", path,
                ScriptedReply::text(htmlPage("Asking", "<script>Notification.requestPermission().then(p => document.title = p)</script>"),
                                    200, "text/html"));
}

QString otherHostName(const QString &origin)
{
    QString other = origin;
    other.replace(QLatin1String("127.0.0.1"), QLatin1String("localhost"));
    return other;
}

bool isWebEngineNoise(const QString &message)
{
    return message.contains(QLatin1String("is neither a QObject, nor default- and copy-constructible"))
           || message.contains(QLatin1String("No suitable graphics backend found"))
           || message.contains(QLatin1String("Sandboxing disabled"));
}

} // namespace testsupport
