/*
 * Runs draft changes one at a time behind a single static gate. run counts a step as pending,
 * waits until the gate is free and holds it until the step ends or throws; modify, create and
 * remove wrap a store call as such a step and pass its result out through a local.
 */
#include "pages/nfts/minting/draft_writes.h"

#include "common/services/drop_draft_store.h"

#include <QCoroSignal>
#include <QObject>

namespace {

class DraftGate : public QObject {
    Q_OBJECT
public:
    bool busy = false;
    int pending = 0;
Q_SIGNALS:
    void released();
};

DraftGate &draftGate()
{
    static DraftGate instance;
    return instance;
}

class DraftHold {
public:
    DraftHold() { draftGate().busy = true; }
    ~DraftHold()
    {
        // Cleared before the signal, because a resumed waiter tests busy again and would otherwise
        // wait on.
        draftGate().busy = false;
        --draftGate().pending;
        Q_EMIT draftGate().released();
    }
    DraftHold(const DraftHold &) = delete;
    DraftHold &operator=(const DraftHold &) = delete;
};

} // namespace

namespace DraftWrites {

// A step must not await another queued call: that call would wait for the gate the step itself
// holds.
QCoro::Task<void> run(std::function<QCoro::Task<void>()> step)
{
    ++draftGate().pending;
    // A loop, since one release can wake several waiters and the first to resume takes the gate
    // again.
    while (draftGate().busy)
        co_await qCoro(&draftGate(), &DraftGate::released);
    DraftHold hold;
    co_await step();
}

int pending() { return draftGate().pending; }

QCoro::Task<std::shared_ptr<drop_draft::Drop>> modify(QString profileKeyword, QString boxName,
                                                      std::function<bool(drop_draft::Drop &)> change)
{
    std::shared_ptr<drop_draft::Drop> stored;
    std::function<QCoro::Task<void>()> step = [&]() -> QCoro::Task<void> {
        stored = co_await DropDraftStore::modify(profileKeyword, boxName, change);
    };
    co_await run(step);
    co_return stored;
}

QCoro::Task<QString> create(QString profileKeyword, std::shared_ptr<drop_draft::Drop> drop)
{
    QString boxName;
    std::function<QCoro::Task<void>()> step = [&]() -> QCoro::Task<void> {
        boxName = co_await DropDraftStore::create(profileKeyword, drop);
    };
    co_await run(step);
    co_return boxName;
}

QCoro::Task<void> remove(QString profileKeyword, QString boxName)
{
    std::function<QCoro::Task<void>()> step = [&]() -> QCoro::Task<void> {
        co_await DropDraftStore::remove(profileKeyword, boxName);
    };
    co_await run(step);
}

} // namespace DraftWrites

#include "draft_writes.moc"
