#include "support/temporary_documents.h"

#include <QStandardPaths>
#include <QTemporaryDir>

namespace testsupport {

QString useTemporaryDocumentsFolder()
{
    QStandardPaths::setTestModeEnabled(true);
#if defined(Q_OS_UNIX)
    static QTemporaryDir *home = [] {
        auto *dir = new QTemporaryDir; // removed by its destructor at exit
        qputenv("HOME", dir->path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir->path() + QStringLiteral("/.config")).toUtf8());
        qunsetenv("XDG_DOCUMENTS_DIR");
        return dir;
    }();
    Q_UNUSED(home);
#endif
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace testsupport
