#pragma once
// The shared libraries mapped into this process, as /proc/self/maps lists
// them: what a test reads to tell which libraries a start really loaded.

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

namespace testsupport {

// The paths of the mapped files ending in ".so" or holding ".so." (a
// versioned library); empty where the process has no maps to read.
inline QStringList mappedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> seen;
    QStringList libraries;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // address perms offset device inode path
        const int slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash)).trimmed();
        if ((path.endsWith(QLatin1String(".so")) || path.contains(QLatin1String(".so."))) && !seen.contains(path)) {
            seen.insert(path);
            libraries << path;
        }
    }
    return libraries;
}

// The mapped libraries whose file name starts with `prefix`.
inline QStringList mappedLibrariesNamed(const QString &prefix)
{
    QStringList found;
    for (const QString &path : mappedLibraries()) {
        if (path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).startsWith(prefix))
            found << path;
    }
    return found;
}

// The web engine, and the web view module over it, are mapped.
inline bool webEngineMapped()
{
    return !mappedLibrariesNamed(QStringLiteral("libQt6WebEngine")).isEmpty();
}
inline bool webViewModuleMapped()
{
    return !mappedLibrariesNamed(QStringLiteral("libondrix_webview")).isEmpty();
}

// The OpenGL driver is mapped: Mesa's GLX or EGL vendor library, a DRI
// driver, or the LLVM its software rasteriser compiles with.
inline bool openGlDriverMapped()
{
    for (const QString &path : mappedLibraries()) {
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (name.startsWith(QLatin1String("libGLX_mesa")) || name.startsWith(QLatin1String("libEGL_mesa"))
            || name.startsWith(QLatin1String("libLLVM")) || name.startsWith(QLatin1String("libgallium"))
            || name.contains(QLatin1String("_dri.so")))
            return true;
    }
    return false;
}

} // namespace testsupport
