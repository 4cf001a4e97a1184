#pragma once
// The application as a whole: the internet check, the report that the
// desktop application is used, and the version text.

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

namespace Utils {

// False at once while AppState holds no connection checker; otherwise one
// probe of that checker, whose answer AppState keeps.
QCoro::Task<bool> isDeviceConnectedToInternet();
// Marks the application as used when the profile says so; otherwise starts
// the report (not awaited). Errors are ignored.
QCoro::Task<void> processAppUseDetailsFromProfileJSON(QJsonObject profile);
// Reports, when logged in, that the desktop application is used, and keeps
// "1" under "userHasUsedApp-<keyword>" after a successful reply.
QCoro::Task<void> saveAppUseDetailsToAPI();
// "<version> (<build>)", then " patch <n>" when a code-push patch is installed.
QCoro::Task<QString> getVersionBuildAndPatchNumbers();

} // namespace Utils
