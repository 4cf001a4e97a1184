// A child process for the kill tests: writes to every store of the client in
// turn, awaiting each write, and prints "ack <n>" once the n-th round is on
// disk. It never ends by itself: the test kills it, mid-write.
//
//   store_writer <application name>
//
// The stores' folders follow the application name and the environment the
// test hands down, so the test reads back what this process wrote.

#include "common/caching/player_caching/media_caching_service.h"
#include "common/player/player_actions.h"
#include "common/services/object_database_service.h"
#include "common/services/standard_storage_service.h"
#include "support/store_writer_rounds.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

QCoro::Task<void> writeForever()
{
    for (int n = 0;; ++n) {
        const StoreWriterRounds::Round round = StoreWriterRounds::round(n);
        bool ok = co_await StandardStorageService::tryWriteData(round.preferenceKey, round.preferenceValue);
        ok = co_await StandardStorageService::tryWriteData(round.replyKey, round.replyValue) && ok;
        ok = co_await PlayerActions::recordListenEndToOfflineStorage(round.listen) && ok;
        ok = MediaCachingService::cacheManagerInstance()
                 .put(round.mediaKey, round.mediaBytes, QStringLiteral("mp3"), 24LL * 60 * 60 * 1000)
                 .has_value()
            && ok;
        co_await HiveStorageService::addMintDropBoxName(round.draftName);
        if (!ok) {
            std::fprintf(stdout, "failed %d\n", n);
            std::fflush(stdout);
            QCoreApplication::exit(3);
            co_return;
        }
        std::fprintf(stdout, "ack %d\n", n);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: store_writer <application name>\n");
        return 2;
    }
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[1]));
    QStandardPaths::setTestModeEnabled(true);
    QTimer::singleShot(0, &app, [] { writeForever(); });
    return QCoreApplication::exec();
}
