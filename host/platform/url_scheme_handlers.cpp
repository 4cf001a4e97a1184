/*
 * Checks the scheme's form first, then asks the platform whether a handler is registered,
 * answering false when the lookup cannot be completed.
 */
#include "host/platform/url_scheme_handlers.h"

#include <QRegularExpression>

#ifdef Q_OS_WIN
#  include <QSettings>
#else
#  include <QProcess>
#  include <QStandardPaths>
#endif

bool systemHasHandlerForScheme(const QString &scheme)
{
    // A scheme is letters, digits, "+", "-" and "."; nothing else reaches the system.
    static const QRegularExpression valid(QStringLiteral("^[a-z][a-z0-9+.\\-]*$"));
    // Lowered before matching, so "MAILTO" passes a pattern that accepts only lower case.
    const QString name = scheme.toLower();
    if (!valid.match(name).hasMatch())
        return false;
#if defined(Q_OS_WIN)
    const QSettings key(QStringLiteral("HKEY_CLASSES_ROOT\\") + name, QSettings::NativeFormat);
    return key.contains(QStringLiteral("URL Protocol"));
#elif defined(Q_OS_MACOS)
    // No lookup is made here: a well-formed scheme counts as handled.
    return true;
#else
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return false;
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + name});
    // Blocks the caller for up to 2 seconds, plus up to half a second after a kill.
    if (!query.waitForFinished(2000)) {
        query.kill();
        query.waitForFinished(500);
        return false;
    }
    // Exit code 0 alone is not enough; blank output means no default handler.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0
           && !query.readAllStandardOutput().trimmed().isEmpty();
#endif
}
