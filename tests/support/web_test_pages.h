#pragma once
// What the web-view tests serve and ignore: small pages on the fake
// platform, the page that asks for a permission, and the messages the web
// engine prints by itself in a headless run.

#include <QByteArray>
#include <QString>

class FakePlatform;

namespace testsupport {

// An HTML page titled `title` around `body`. The body has no margin, so a
// point in the view is the same point in the page.
QByteArray htmlPage(const QByteArray &title, const QByteArray &body = {});

// Serves at `path` a page that asks for the notification permission and
// takes the answer ("granted", "denied") as its title.
void serveNotificationPermissionPage(FakePlatform &platform, const QString &path);

// `origin` with the loopback address written as "localhost": the same
// server under another origin.
QString otherHostName(const QString &origin);

// A message the web engine prints by itself in a headless run, not one of the application's.
bool isWebEngineNoise(const QString &message);

} // namespace testsupport
