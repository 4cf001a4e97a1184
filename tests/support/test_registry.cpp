#include "support/test_registry.h"

#include "common/services/standard_storage_service.h"
#include "support/platform_contract.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

std::map<std::string, TestRegistry::Runner> &tests()
{
    static std::map<std::string, TestRegistry::Runner> all;
    return all;
}

// Tests run in parallel, and several checkouts may run the same test at
// once: each test process gets a home folder of its own (test mode keeps its
// files under ~/.qttest) and a keyring service of its own, so no two share a
// file or a keyring entry unless a test arranges it.
int runIsolated(const std::string &name, TestRegistry::Runner run, int argc, char **argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/ondrix-test-XXXXXX"));
    if (!home.isValid()) {
        std::fprintf(stderr, "no temporary home folder for %s\n", name.c_str());
        return 2;
    }
    const QByteArray path = home.path().toUtf8();
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_CACHE_HOME", path + "/.cache");
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    qputenv("XDG_STATE_HOME", path + "/.local/state");
    qunsetenv("XDG_DOCUMENTS_DIR");
    qputenv("ONDRIX_KEYRING_SERVICE",
            "OndrixTest-" + QByteArray::fromStdString(name) + '-' + QUuid::createUuid().toByteArray(QUuid::Id128));
    // Per-user folders in test mode follow the application name too.
    QCoreApplication::setApplicationName(QString::fromStdString(name));
    // The tests draw with the software renderer, asked for by name as well as
    // by QT_QUICK_BACKEND (see settleSceneGraphBackend() for why a window could
    // still start OpenGL).
    if (qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    int code = run(argc, argv);
    // A request the platform would have refused fails the test that sent it.
    const QStringList refused = PlatformContract::recorded();
    for (const QString &mismatch : refused)
        std::fprintf(stderr, "FAIL: the platform refused a request: %s\n", qPrintable(mismatch));
    if (!refused.isEmpty() && code == 0)
        code = 1;
    // QtTest leaves its message handler installed after the run, and that
    // handler asserts once its loggers are gone: what is said from here on
    // goes to the standard error.
    qInstallMessageHandler(nullptr);
    // The stores save on threads of their own: what they still hold goes to
    // the disk before the folder goes, or a late save would make its folder
    // again while the folder is being removed.
    StandardStorageService::waitForSaves();
    home.setAutoRemove(false);
    if (!QDir(home.path()).removeRecursively()) {
        QDirIterator left(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (left.hasNext())
            std::fprintf(stderr, "left in the temporary home folder: %s\n", qPrintable(left.next()));
    }
    return code;
}

} // namespace

bool TestRegistry::add(const char *file, Runner run)
{
    const std::string name = QFileInfo(QString::fromUtf8(file)).completeBaseName().toStdString();
    if (!tests().emplace(name, run).second) {
        std::fprintf(stderr, "two tests are named %s\n", name.c_str());
        std::abort();
    }
    return true;
}

int TestRegistry::run(int argc, char **argv)
{
    auto &all = tests();
    if (argc >= 2 && std::strcmp(argv[1], "--list-tests") == 0) {
        for (const auto &[name, run] : all)
            std::printf("%s\n", name.c_str());
        return 0;
    }
    // With a single test the name may be left out.
    if (argc < 2 || argv[1][0] == '-') {
        if (all.size() == 1)
            return runIsolated(all.begin()->first, all.begin()->second, argc, argv);
        std::fprintf(stderr, "usage: %s TEST [QtTest options]  (--list-tests lists them)\n", argv[0]);
        return 2;
    }
    const auto found = all.find(argv[1]);
    if (found == all.end()) {
        std::fprintf(stderr, "no test named %s\n", argv[1]);
        return 2;
    }
    // The test sees the program name followed by its own options.
    argv[1] = argv[0];
    return runIsolated(found->first, found->second, argc - 1, argv + 1);
}
