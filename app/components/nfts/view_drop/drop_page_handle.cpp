/*
 * Runs the page's password check, or answers false when none has been set.
 */
#include "components/nfts/view_drop/drop_page_handle.h"

QCoro::Task<bool> DropPageHandle::submitAccessPassword(QString password)
{
    if (!m_passwordCheck)
        co_return false;
    const PasswordCheck check = m_passwordCheck;
    co_return co_await check(std::move(password));
}
