#pragma once
// Sends a stored draft as a new drop, one submission at a time: the first
// tap takes the turn, later taps are refused until it ends. The draft is read
// afresh and only that copy is checked and sent, so a failed submission
// leaves the stored draft exactly as it was; a successful one deletes it.

#include "common/actions/minting/minting_rules.h"

#include <QCoroTask>
#include <QString>
#include <memory>

class DropSubmitter {
public:
    enum class Status { Sent, Busy, NoDraft, Invalid, Failed };
    struct Result {
        Status status = Status::Failed;
        std::optional<minting::Problem> problem; // Invalid
        minting::SubmitOutcome outcome;           // Sent and Failed
        std::shared_ptr<drop_draft::Drop> draft;  // the copy that was checked
    };

    bool isBusy() const { return m_busy; }

    // Reads and checks the draft, without sending it.
    QCoro::Task<Result> check(QString profileKeyword, QString boxName);
    // Checks again and sends; on success deletes the stored draft.
    QCoro::Task<Result> submit(QString profileKeyword, QString boxName);

private:
    QCoro::Task<Result> readAndCheck(QString profileKeyword, QString boxName);
    bool m_busy = false;
};
