// Writes N draft-shaped records to a box, reads them back, and rewrites one
// draft N times as the minting screens do. Prints the times.
//
//   bench_object_db [N] [folder]     (N defaults to 10000, folder to a temporary one)

#include "common/services/object_db/database.h"
#include "common/services/object_db/errors.h"
#include "support/object_db_sample_records.h"

#include "bench_targets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace objectdb;

namespace {

// Opens the database before registering the sample record types, and does both before a caller
// opens a box, so stored drafts can be decoded. The caller owns the result; each block in main
// lets its own go at the closing brace, before the next block opens the same folder.
std::unique_ptr<Database> openDatabase(const QString &folder, StorageOptions options)
{
    auto db = std::make_unique<Database>(folder, options);
    db->open();
    sample_records::registerAll(db->registry());
    return db;
}

// At file scope because report() adds a check for each figure and main turns them all into the
// exit code.
BenchTargets targets("bench_object_db");

// One line of figures, and its target: at most `targetUs` per operation.
void report(const char *what, int count, qint64 nanoseconds, qint64 fileBytes, double targetUs)
{
    const double ms = double(nanoseconds) / 1e6;
    // `count` must not be zero; main passes at least 1. For example, 250 ms over 10000 operations
    // is 25 us each, or 40000 a second.
    const double perOp = ms * 1000.0 / count;
    std::printf("%-44s %8d ops %10.1f ms %9.2f us/op %10.0f ops/s   file %8.1f KiB\n", what, count, ms, perOp,
                count / (ms / 1000.0), double(fileBytes) / 1024.0);
    targets.check(perOp < targetUs, "%s: under %.0f us an operation (%.2f us)", what, targetUs, perOp);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Text that is not a number converts to 0, which becomes a run of one operation.
    const int n = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 10000;
    QTemporaryDir temp;
    // The temporary folder goes when main ends, but a folder given by the caller keeps its boxes,
    // so the writing blocks clear theirs before timing.
    const QString folder = args.size() > 2 ? args.at(2) : temp.path();

    try {
        auto draft = sample_records::makeDraft(QStringLiteral("Bench"), 1);
        auto bigDraft = sample_records::makeDraft(QStringLiteral("Bench"), 5);
        QElapsedTimer timer;

        {
            auto db = openDatabase(folder, {});
            auto box = db->openBox(QStringLiteral("bench-many"));
            box->clear();
            timer.start();
            for (int i = 0; i < n; ++i)
                box->put(QStringLiteral("draft-%1").arg(i), draft);
            report("put N keys (1-tier draft, flush)", n, timer.nsecsElapsed(), box->file().length(), 50);
        }
        {
            // Started before the database opens, so this figure includes that and the type
            // registration as well as reading the box.
            timer.start();
            auto db = openDatabase(folder, {});
            auto box = db->openBox(QStringLiteral("bench-many"));
            report("open the box again (read N frames)", n, timer.nsecsElapsed(), box->file().length(), 20);
            timer.start();
            int ok = 0;
            // Adds up tiers, not records: each draft was written with one tier, so the sum equals
            // N when every record comes back whole.
            for (const Key &key : box->keys())
                ok += box->get(key).toRecordOf<sample_records::Draft>()->tiers.size();
            report("get and decode every record", n, timer.nsecsElapsed(), box->file().length(), 50);
            if (ok != n)
                std::fprintf(stderr, "read back %d tiers, expected %d\n", ok, n);
        }
        {
            auto db = openDatabase(folder, {});
            auto box = db->openBox(QStringLiteral("bench-rewrite"));
            box->clear();
            // The counter's value before the loop, subtracted below so that only compactions
            // during the rewrites are printed.
            const int before = box->file().compactions();
            timer.start();
            for (int i = 0; i < n; ++i)
                box->put(QStringLiteral("dropAutoSaveKey"), bigDraft);
            report("rewrite one 5-tier draft N times (flush)", n, timer.nsecsElapsed(),
                   QFileInfo(box->path()).size(), 500);
            std::printf("%-44s %8d compactions, record %lld bytes\n", "", box->file().compactions() - before,
                        box->file().liveBytes());
        }
        {
            StorageOptions synced;
            synced.durability = Durability::Sync;
            auto db = openDatabase(folder, synced);
            auto box = db->openBox(QStringLiteral("bench-sync"));
            box->clear();
            // Syncing runs a twentieth of the operations: 500 for 10000, and still one when N is
            // below 20.
            const int m = qMax(1, n / 20);
            timer.start();
            for (int i = 0; i < m; ++i)
                box->put(QStringLiteral("dropAutoSaveKey"), bigDraft);
            report("rewrite one 5-tier draft (sync to disk)", m, timer.nsecsElapsed(),
                   QFileInfo(box->path()).size(), 10000);
        }
    } catch (const Error &e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return targets.exitCode();
}
