/*
 * Finds C entry functions in libraries that are loaded at first need. On Unix entry() first asks
 * for the symbol among those already in the process; otherwise it takes the library from a table
 * of loaded ones, or loads it from the application library's folder. One mutex guards that table
 * for entry() and isLoaded().
 */
#include "common/platform/on_demand_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QLoggingCategory>

#include <memory>
#include <mutex>

#ifdef Q_OS_UNIX
#  include <dlfcn.h>
#endif

namespace {
Q_LOGGING_CATEGORY(lcOnDemand, "ondrix.libraries")

std::mutex &libraryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Loaded libraries by name; never unloaded, as what they handed out lives on.
QHash<QByteArray, QLibrary *> &loadedLibraries()
{
    static QHash<QByteArray, QLibrary *> libraries;
    return libraries;
}
} // namespace

namespace OnDemandLibrary {

QString applicationLibraryFolder()
{
#ifdef Q_OS_UNIX
    Dl_info info{};
    // The address of this very function makes dladdr name the binary that holds this code, which
    // need not be the program itself.
    if (dladdr(reinterpret_cast<const void *>(&applicationLibraryFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
    // Windows keeps the application library beside the program.
    return QCoreApplication::applicationDirPath();
}

void *entry(const char *name, const char *symbol)
{
#ifdef Q_OS_UNIX
    if (void *linked = dlsym(RTLD_DEFAULT, symbol))
        return linked;
#endif
    std::lock_guard lock(libraryMutex());
    // The lookup inserts a null slot for a new name. A failed load must remove it again, or
    // isLoaded() would answer true for a library that never loaded.
    QLibrary *&library = loadedLibraries()[QByteArray(name)];
    if (!library) {
        auto loading = std::make_unique<QLibrary>(QDir(applicationLibraryFolder()).filePath(QString::fromLatin1(name)));
        if (!loading->load()) {
            qCWarning(lcOnDemand).noquote() << "Cannot load" << name << ":" << loading->errorString();
            loadedLibraries().remove(QByteArray(name));
            return nullptr;
        }
        library = loading.release();
    }
    void *found = reinterpret_cast<void *>(library->resolve(symbol));
    if (!found)
        qCWarning(lcOnDemand).noquote() << "Library" << name << "has no" << symbol;
    return found;
}

bool isLoaded(const char *name)
{
    std::lock_guard lock(libraryMutex());
    return loadedLibraries().contains(QByteArray(name));
}

} // namespace OnDemandLibrary
