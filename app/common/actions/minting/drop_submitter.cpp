/*
 * Runs a drop submission from stored draft to server reply. Both public methods go through
 * readAndCheck, and submit then builds the form, posts it and reads the outcome. The m_busy flag
 * is shared: while submit waits, another submit or check returns Busy at once.
 */
#include "common/actions/minting/drop_submitter.h"

#include "common/services/api_service.h"
#include "common/services/drop_draft_store.h"
#include "common/services/endpoints.h"
#include "common/services/object_db/errors.h"

namespace {

// Clears the flag when submit ends by any return or exception. It holds a reference, so the
// DropSubmitter must outlive the running coroutine.
class Turn {
public:
    explicit Turn(bool &busy) : m_busy(busy) { m_busy = true; }
    ~Turn() { m_busy = false; }
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;

private:
    bool &m_busy;
};

} // namespace

QCoro::Task<DropSubmitter::Result> DropSubmitter::readAndCheck(QString profileKeyword, QString boxName)
{
    Result result;
    try {
        result.draft = co_await DropDraftStore::load(profileKeyword, boxName);
    } catch (const objectdb::Error &) {
        // A store error is reported like a missing draft, as NoDraft.
        result.draft = nullptr;
    }
    if (!result.draft) {
        result.status = Status::NoDraft;
        co_return result;
    }
    result.problem = minting::checkDrop(*result.draft);
    // Sent means no more than "passed the checks" at this point; submit changes it to Failed if
    // the server refuses.
    result.status = result.problem ? Status::Invalid : Status::Sent;
    co_return result;
}

QCoro::Task<DropSubmitter::Result> DropSubmitter::check(QString profileKeyword, QString boxName)
{
    if (m_busy) {
        Result busy;
        busy.status = Status::Busy;
        co_return busy;
    }
    co_return co_await readAndCheck(profileKeyword, boxName);
}

QCoro::Task<DropSubmitter::Result> DropSubmitter::submit(QString profileKeyword, QString boxName)
{
    if (m_busy) {
        Result busy;
        busy.status = Status::Busy;
        co_return busy;
    }
    // No wait lies between the busy test and this line, so a second tap on the same thread cannot
    // slip in.
    Turn turn(m_busy);
    Result result = co_await readAndCheck(profileKeyword, boxName);
    if (result.status != Status::Sent)
        co_return result;
    const ApiMap form = minting::createDropForm(*result.draft);
    const QJsonValue reply = co_await APIService::postRequest(NFTEndpoints::createNFTDrop(), true, form);
    result.outcome = minting::readCreateDropReply(reply);
    if (!result.outcome.success) {
        result.status = Status::Failed;
        co_return result;
    }
    co_await DropDraftStore::remove(profileKeyword, boxName);
    co_return result;
}
