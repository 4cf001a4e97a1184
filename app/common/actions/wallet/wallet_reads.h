#pragma once
// The wallet record read from the platform into AppState. Reads may overlap
// (the page, a sheet closing, a pull): a reply is applied only when no read
// started after it has been applied already, so an older balance never
// replaces a newer one.

#include "common/services/api_reply.h"

#include <QCoroTask>
#include <QtGlobal>

namespace WalletReads {
// Reads the record; on success it becomes AppState's wallet (unless a later
// read already landed). The reply is returned either way.
QCoro::Task<ApiReply> readWallet();
// Applies `reply` as the result of the read numbered `ticket` (from
// startTicket); false when a later read already landed or it failed.
bool applyWallet(quint64 ticket, const ApiReply &reply);
quint64 startTicket();
} // namespace WalletReads
