#pragma once
// Every change to a stored draft made by the minting pages goes through one
// queue, so two read-change-write steps (a fee reply and an edit, two quick
// edits) never interleave and the later one never loses the earlier one.

#include "common/models/drop_draft.h"

#include <QCoroTask>
#include <QString>

#include <functional>

namespace DraftWrites {

// Runs `step` once every step queued before it has ended. An exception of
// the step reaches the caller; the queue goes on.
QCoro::Task<void> run(std::function<QCoro::Task<void>()> step);

// DropDraftStore::modify in the queue: the stored draft after the change;
// null when there is none. Throws objectdb::Error as the store does.
QCoro::Task<std::shared_ptr<drop_draft::Drop>> modify(QString profileKeyword, QString boxName,
                                                      std::function<bool(drop_draft::Drop &)> change);
// DropDraftStore::create and DropDraftStore::remove in the queue.
QCoro::Task<QString> create(QString profileKeyword, std::shared_ptr<drop_draft::Drop> drop);
QCoro::Task<void> remove(QString profileKeyword, QString boxName);

// Steps queued or running; for tests.
int pending();

} // namespace DraftWrites
