#pragma once
// What can be done to an artist page and its members, shared by the pages
// dashboard, the page's actions sheet and its members sheet. Each action
// sends its request, shows its outcome as a toast while `holder` (the
// asking model) still exists, and says whether it succeeded.

#include "common/models/artist_page_values.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace ArtistPageActions {

// Acts as `page`: the platform records the switch, then the user's profile is
// read again without cache, so everything that asks for the acting profile
// (header, library, player, own-profile checks) follows. The page's profile
// keyword when the reply gives one; none on failure.
QCoro::Task<std::optional<QString>> switchTo(QPointer<QObject> holder, ArtistPage page);
QCoro::Task<bool> join(QPointer<QObject> holder, ArtistPage page);
QCoro::Task<bool> leave(QPointer<QObject> holder, ArtistPage page);
QCoro::Task<bool> remove(QPointer<QObject> holder, ArtistPage page);

// Member changes; `groupId` names the page.
QCoro::Task<bool> invite(QPointer<QObject> holder, QString groupId, QString inviteeId);
// Refuses a split the rules refuse (an info toast) before any request.
QCoro::Task<bool> saveSplit(QPointer<QObject> holder, QString groupId, PageMember member, QString split);
QCoro::Task<bool> makeAdmin(QPointer<QObject> holder, QString groupId, PageMember member);
QCoro::Task<bool> removeAdmin(QPointer<QObject> holder, QString groupId, PageMember member);
QCoro::Task<bool> removeMember(QPointer<QObject> holder, QString groupId, PageMember member);

} // namespace ArtistPageActions
