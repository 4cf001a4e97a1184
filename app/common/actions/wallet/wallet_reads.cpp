/*
 * Numbers wallet reads as they start and hands a successful reply to WalletState only when its
 * number is above the last one applied.
 */
#include "common/notifiers/wallet_state.h"
#include "common/actions/wallet/wallet_reads.h"

#include "common/notifiers/app_state.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"

namespace {
quint64 g_started = 0;
quint64 g_applied = 0;
} // namespace

namespace WalletReads {

quint64 startTicket() { return ++g_started; }

bool applyWallet(quint64 ticket, const ApiReply &reply)
{
    // With reads 1 and 2 under way, 2 landing first sets g_applied to 2 and 1 is then dropped. A
    // failed reply leaves g_applied alone, so an older success can still land.
    if (!reply.success() || ticket <= g_applied)
        return false;
    g_applied = ticket;
    WalletState::instance().setUserWallet(reply.map());
    return true;
}

QCoro::Task<ApiReply> readWallet()
{
    // Taken before the wait: numbers must follow the order in which reads start, not the order of
    // replies.
    const quint64 ticket = startTicket();
    const ApiReply reply(co_await APIService::getRequest(WalletEndpoints::getWallet()));
    applyWallet(ticket, reply);
    co_return reply;
}

} // namespace WalletReads
