/*
 * Appends lines of text to the file an environment variable names, and writes nothing when it is
 * unset or empty. Each public function builds its line and passes it to append(), which opens and
 * closes the file every time.
 */
#include "main/diagnostics_log.h"

#include <QFile>
#include <QUrl>

namespace DiagnosticsLog {
namespace {
QString filePath()
{
    // Read anew on each call, so nothing is cached between events.
    return QString::fromLocal8Bit(qgetenv("ONDRIX_DIAGNOSTICS_FILE"));
}

void append(const QString &line)
{
    const QString path = filePath();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write((line + QLatin1Char('\n')).toUtf8());
}
} // namespace

bool enabled()
{
    return !filePath().isEmpty();
}

void routeChanged(const QString &location)
{
    if (!enabled())
        return;
    QString path = QUrl(location).path();
    if (path.isEmpty())
        path = QStringLiteral("/");
    // A path is made of route names; anything else in it stays out.
    for (QChar &c : path) {
        // For example "/Song-Page/é1" becomes "/Song_Page/_1": é is a letter, but not below 128.
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('/') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    append(QStringLiteral("route ") + path);
}

void windowShown(const QSize &size)
{
    if (enabled())
        append(QStringLiteral("window %1x%2 shown").arg(size.width()).arg(size.height()));
}

void event(const char *name)
{
    if (enabled())
        append(QString::fromLatin1(name));
}
} // namespace DiagnosticsLog
