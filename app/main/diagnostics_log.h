#pragma once
// An outside observer's view of a running application (used by the
// end-to-end tests): when ONDRIX_DIAGNOSTICS_FILE names a file, one line is
// appended for each event below. Lines carry no query values, parameters,
// link texts or other user data: only route paths (route names), window
// sizes and event names.
//
//   route /SplashScreen
//   window 1728x972 shown
//   app-link received
//   close-armed

#include <QSize>
#include <QString>

namespace DiagnosticsLog {
bool enabled();
// The location's path only: a query or fragment is dropped.
void routeChanged(const QString &location);
void windowShown(const QSize &size);
// `event` is a fixed word of the caller's.
void event(const char *event);
} // namespace DiagnosticsLog
