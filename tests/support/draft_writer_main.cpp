// A child process for the draft kill test: autosaves one draft over and
// over, a different draft each round, and prints "ack <n>" once round n is
// written. It never ends by itself: the test kills it, mid-write.
//
//   draft_writer <application name>

#include "common/services/drop_draft_store.h"
#include "support/draft_writer_rounds.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

namespace {

QCoro::Task<void> saveForever()
{
    for (int n = 0;; ++n) {
        const auto drop = DraftWriterRounds::draft(n);
        co_await DropDraftStore::save(QString::fromLatin1(DraftWriterRounds::kProfile),
                                      QString::fromLatin1(DraftWriterRounds::kBoxName), drop);
        std::fprintf(stdout, "ack %d\n", n);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draft_writer <application name>\n");
        return 2;
    }
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[1]));
    QStandardPaths::setTestModeEnabled(true);
    QTimer::singleShot(0, &app, [] { saveForever(); });
    return QCoreApplication::exec();
}
