/*
 * Makes browser profiles on first use and hands out the same one afterwards. embedded() and
 * forFolder() both build through make(), which sets up disk storage, and the singleton is the
 * parent of each profile, so they live as long as it does. C++ callers and the QML engine reach
 * the same object, through instance() and create().
 */
#include "pages/webview/web_view_profiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

WebViewProfiles &WebViewProfiles::instance()
{
    // Lives with the application object: profiles must go before the web
    // engine shuts down, and after the views that use them.
    static WebViewProfiles *profiles = new WebViewProfiles;
    return *profiles;
}

// The engine would otherwise take the returned object as its own and delete it, while instance()
// keeps handing out the pointer.
WebViewProfiles *WebViewProfiles::create(QQmlEngine *, QJSEngine *)
{
    WebViewProfiles *profiles = &instance();
    QQmlEngine::setObjectOwnership(profiles, QQmlEngine::CppOwnership);
    return profiles;
}

// The parent is read at construction, so the application object must exist before the first call
// of instance().
WebViewProfiles::WebViewProfiles() : QObject(QCoreApplication::instance()) {}

QString WebViewProfiles::embeddedStorageFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("webview"));
}

QString WebViewProfiles::embeddedCacheFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("webview"));
}

QQuickWebEngineProfile *WebViewProfiles::make(const QString &storageName, const QString &storage, const QString &cache)
{
    // Both folders are created before the profile is pointed at them; mkpath() accepts folders
    // that already exist.
    QDir().mkpath(storage);
    QDir().mkpath(cache);
    auto *profile = new QQuickWebEngineProfile(this);
    // The name first: setting it resets the folders to the name's defaults.
    profile->setStorageName(storageName);
    profile->setOffTheRecord(false);
    profile->setPersistentStoragePath(storage);
    profile->setCachePath(cache);
    profile->setHttpCacheType(QQuickWebEngineProfile::DiskHttpCache);
    profile->setPersistentCookiesPolicy(QQuickWebEngineProfile::AllowPersistentCookies);
    return profile;
}

QQuickWebEngineProfile *WebViewProfiles::embedded()
{
    if (!m_embedded)
        m_embedded = make(QStringLiteral("embedded"), embeddedStorageFolder(), embeddedCacheFolder());
    return m_embedded;
}

QQuickWebEngineProfile *WebViewProfiles::forFolder(const QString &folder)
{
    // A name of blanks only counts as empty too.
    if (folder.trimmed().isEmpty())
        return embedded();
    // Spellings such as "a/b/" and "a//b" both become "a/b" and so share one entry in m_byFolder.
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (QQuickWebEngineProfile *known = m_byFolder.value(path))
        return known;
    // One storage name per folder: the engine keys its profiles by name.
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    // The first 16 hex digits of the path's digest make a name of fixed length without path
    // separators, and the same folder gets the same name in every run.
    QQuickWebEngineProfile *profile =
        make(QStringLiteral("window-") + QString::fromLatin1(digest), path, QDir(path).filePath(QStringLiteral("cache")));
    m_byFolder.insert(path, profile);
    return profile;
}
