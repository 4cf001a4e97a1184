#include "support/test_registry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

std::map<std::string, TestRegistry::Runner> &tests()
{
    static std::map<std::string, TestRegistry::Runner> all;
    return all;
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
        if (all.size() == 1) {
            QCoreApplication::setApplicationName(QString::fromStdString(all.begin()->first));
            return all.begin()->second(argc, argv);
        }
        std::fprintf(stderr, "usage: %s TEST [QtTest options]  (--list-tests lists them)\n", argv[0]);
        return 2;
    }
    const auto found = all.find(argv[1]);
    if (found == all.end()) {
        std::fprintf(stderr, "no test named %s\n", argv[1]);
        return 2;
    }
    // Per-user folders in test mode follow the application name: each test
    // keeps its own, as it had as a program of its own.
    QCoreApplication::setApplicationName(QString::fromUtf8(argv[1]));
    // The test sees the program name followed by its own options.
    argv[1] = argv[0];
    return found->second(argc - 1, argv + 1);
}
