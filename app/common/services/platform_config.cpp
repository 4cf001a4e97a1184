/*
 * Looks up each address when asked, environment first and then the build setting or the caller's
 * fallback; nothing is cached, so a changed variable shows in the next call.
 */
#include "common/services/platform_config.h"

#include <QByteArray>
#include <QtGlobal>

namespace {
QString withoutTrailingSlash(QString s)
{
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}
} // namespace

QString PlatformConfig::origin()
{
    const QByteArray env = qgetenv("ONDRIX_PLATFORM_ORIGIN");
    if (!env.trimmed().isEmpty())
        return withoutTrailingSlash(QString::fromUtf8(env.trimmed()));
    return withoutTrailingSlash(QStringLiteral(ONDRIX_DEFAULT_PLATFORM_ORIGIN));
}

QString PlatformConfig::webSocketOrigin()
{
    const QByteArray env = qgetenv("ONDRIX_PLATFORM_WS_ORIGIN");
    if (!env.trimmed().isEmpty())
        return withoutTrailingSlash(QString::fromUtf8(env.trimmed()));
    QString o = origin();
    if (o.startsWith(QLatin1String("https://")))
        return QStringLiteral("wss://") + o.mid(8);
    if (o.startsWith(QLatin1String("http://")))
        return QStringLiteral("ws://") + o.mid(7);
    return o;
}

QString PlatformConfig::setting(const char *name, const QString &fallback)
{
    // Unlike the origins, this value is not trimmed, so a lone space replaces the fallback.
    const QByteArray env = qgetenv((QByteArray("ONDRIX_") + name).constData());
    return env.isEmpty() ? fallback : QString::fromUtf8(env);
}
