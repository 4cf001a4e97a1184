// Autosaves and reloads a minting draft of 50 tiers with 10 perks each, as
// the mint and tier editor screens do after every edit: the whole draft is
// encoded and appended as one frame, then read and decoded again. Prints the
// time per save and per load and the bytes written. Targets: a save under
// 5 ms, a load under 10 ms.
//
//   bench_drafts [rounds] [folder]     (rounds default to 200, folder to a temporary one)

#include "common/models/drop_draft.h"
#include "common/services/object_database_service.h"
#include "common/services/object_db/database.h"
#include "common/services/object_db/errors.h"

#include "bench_targets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace drop_draft;

namespace {

// Builds one large draft in memory, then saves and loads it through an object database box, round
// after round, and compares the median times with the targets. main() opens the database and
// registers the adapters first, since the box and the bare encode() and decode() calls share that
// registry. The draft read back in one round is edited and saved in the next, so anything lost in
// a round trip would carry on into later rounds. A wrong read or a database error ends the run
// with 1 before the targets decide the exit code.
std::shared_ptr<Drop> bigDraft()
{
    auto d = std::make_shared<Drop>();
    d->dropDetails = std::make_shared<DropDetails>();
    d->dropDetails->dropName = QStringLiteral("Benchmark drop");
    d->dropDetails->dropDescription = QString(400, QLatin1Char('d'));
    d->dropDetails->startDateAndTime = QStringLiteral("01-05-2025 20:30:00");
    d->dropDetails->endDateAndTime = QStringLiteral("02-05-2025 20:30:00");
    for (int i = 0; i < 50; ++i) {
        auto t = newTier(CreatorProfile{7, QStringLiteral("Nova"), QStringLiteral("nova"), QStringLiteral("img/nova.png")});
        t->tierName = QStringLiteral("Tier %1").arg(i);
        t->tierColor = QStringLiteral("ffd1b000");
        t->nftName = QStringLiteral("Collectible %1").arg(i);
        t->tokenAmount = 100 + i;
        t->nftSymbol = QStringLiteral("SYM");
        t->description = QString(200, QLatin1Char('t'));
        t->saleType->priceInPLIM = 250.5;
        t->saleType->minimumBidIncreaseAmount = 5;
        t->nftRoyalties->creatorRoyalties = 10;
        for (int v = 0; v < 3; ++v) {
            auto visual = std::make_shared<NFTVisual>();
            visual->visualTitle = QStringLiteral("visual %1").arg(v);
            visual->visualUrl = QStringLiteral("https://cdn.test/nft-visuals/%1/%2.png").arg(i).arg(v);
            visual->fileType = QStringLiteral("image/png");
            visual->isDefaultVisual = v == 0;
            t->nftVisuals.append(visual);
        }
        for (int p = 0; p < 10; ++p) {
            auto perk = std::make_shared<UnlockableContent>();
            perk->visibleTitle = QStringLiteral("Perk %1").arg(p);
            perk->visibleDescription = QString(120, QLatin1Char('p'));
            perk->lockedContent = QStringLiteral("ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi");
            perk->lockedFileUrl = perk->lockedContent;
            // Each perk is gated by its own tier and the next one, wrapping at the end: tier 49
            // gets {49, 0}, so the indices stay within the 50 tiers.
            perk->selectedUnlockableGatingTierIndices = {i, (i + 1) % 50};
            perk->selectedUnlockableGatingExternalTokenIds = {QStringLiteral("0.0.12345")};
            t->unlockableContent.append(perk);
        }
        d->tiers.append(t);
    }
    return d;
}

struct Stats {
    double mean = 0, median = 0, worst = 0;
};

// Takes the list by value because it sorts it; the caller's samples keep their order. The list
// must not be empty: the mean divides by its size and the worst is its last element.
Stats statsOf(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    Stats s;
    for (double v : ms)
        s.mean += v;
    s.mean /= double(ms.size());
    // With an even count this is the upper of the two middle values: of 200 samples, index 100,
    // the 101st smallest.
    s.median = ms.at(ms.size() / 2);
    s.worst = ms.last();
    return s;
}

// Only the median is held to the target, and it must be strictly below it. Mean and worst are just
// printed, so a few slow rounds, such as saves that compact, don't decide the result.
void report(BenchTargets &targets, const char *what, const Stats &s, double target)
{
    std::printf("%-8s mean %7.3f ms   median %7.3f ms   worst %7.3f ms\n", what, s.mean, s.median, s.worst);
    targets.check(s.median < target, "%s median under %.0f ms (%.3f ms)", what, target, s.median);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // toInt() gives 0 for text that is no number, and qMax lifts that and negatives to 1. At least
    // one round must run, for statsOf() and for the division by rounds below.
    const int rounds = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 200;
    // Declared outside the try block so that the folder outlives the database, which is closed
    // over before the directory is removed.
    QTemporaryDir temp;
    const QString folder = args.size() > 2 ? args.at(2) : temp.path();

    BenchTargets targets("bench_drafts");
    try {
        objectdb::Database database(folder);
        database.open();
        registerAdapters(database.registry());
        const QString boxName = QStringLiteral("bench-draft");
        const auto collection = database.openCollection(
            QString::fromLatin1(HiveStorageService::mintNFTDropAutoSaveCollectionName) + QStringLiteral("bench"),
            {boxName});
        const auto box = collection->openBox(boxName);
        const QString key = QString::fromLatin1(HiveStorageService::dropAutoSaveKey);

        auto draft = bigDraft();
        const qsizetype valueBytes = encode(*draft, database.registry()).size();
        QList<double> saves, loads, compactingSaves;
        qint64 written = 0;
        QElapsedTimer timer;
        // Round r writes r into tier r % 50, a value that tier has not held before in the loop:
        // round 57 changes tier 7 from 7 to 57. The check after the load can therefore tell this
        // save from an older one.
        for (int r = 0; r < rounds; ++r) {
            // One edit, then the autosave of the whole draft.
            draft->tiers[r % 50]->tokenAmount = r;
            // File length and compaction count are read before the clock starts, so only put() is
            // timed.
            const qint64 before = box->file().length();
            const int compactionsBefore = box->file().compactions();
            timer.start();
            box->put(key, objectdb::Value(draft));
            saves << double(timer.nsecsElapsed()) / 1e6;
            const bool compacted = box->file().compactions() != compactionsBefore;
            if (compacted)
                compactingSaves << saves.last();
            // A compacted file can be shorter than before, which would make the difference
            // negative. From 900 KB down to 300 KB, 300 KB is counted, not -600 KB.
            written += compacted ? box->file().length() : box->file().length() - before;
            timer.start();
            draft = box->get(key).toRecordOf<Drop>();
            loads << double(timer.nsecsElapsed()) / 1e6;
            if (draft->tiers[r % 50]->tokenAmount != r) {
                std::fprintf(stderr, "round %d read back another draft\n", r);
                return 1;
            }
        }
        // The same work without the file: what the encoding itself costs.
        QList<double> encodes, decodes;
        // At most 50 samples: 200 rounds give 50, 10 rounds give 10.
        for (int r = 0; r < qMin(rounds, 50); ++r) {
            timer.start();
            const QByteArray bytes = encode(*draft, database.registry());
            encodes << double(timer.nsecsElapsed()) / 1e6;
            timer.start();
            decode(bytes, database.registry());
            decodes << double(timer.nsecsElapsed()) / 1e6;
        }
        std::printf("draft of 50 tiers x 10 perks: %lld bytes as a value, %d rounds\n", (long long)valueBytes, rounds);
        report(targets, "save", statsOf(saves), 5);
        report(targets, "load", statsOf(loads), 10);
        // Short runs may never compact, and statsOf() can't take an empty list.
        if (!compactingSaves.isEmpty()) {
            const Stats c = statsOf(compactingSaves);
            std::printf("saves that compacted the box: %lld of %d, median %.3f ms, worst %.3f ms\n",
                        (long long)compactingSaves.size(), rounds, c.median, c.worst);
        }
        const Stats enc = statsOf(encodes), dec = statsOf(decodes);
        std::printf("of which encoding %.3f ms and decoding %.3f ms (medians, in memory)\n", enc.median, dec.median);
        std::printf("bytes written %lld in all, %.0f per save; box file %lld bytes, %d compactions\n",
                    (long long)written, double(written) / rounds, (long long)QFileInfo(box->path()).size(),
                    box->file().compactions());
    } catch (const objectdb::Error &e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return targets.exitCode();
}
