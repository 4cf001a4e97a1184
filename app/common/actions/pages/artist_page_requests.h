#pragma once
// The platform's page requests, each answering one reply. Every page is
// named by its group id; members by their profile id (roles, removal) or
// person id (the split).

#include "common/models/artist_page_values.h"
#include "common/services/api_reply.h"

#include <QCoroTask>
#include <QString>

namespace ArtistPageRequests {
// "profile" (the acting profile), "groups" and "pending_groups".
QCoro::Task<ApiReply> userPages();
QCoro::Task<ApiReply> join(QString groupId);
// Makes `profileId` the acting profile on the platform.
QCoro::Task<ApiReply> switchTo(QString profileId);
QCoro::Task<ApiReply> removeMember(QString groupId, QString profileId);
QCoro::Task<ApiReply> deletePage(QString groupId);
// "admins", "members" and "pending" of the page whose profile is `pageId`.
QCoro::Task<ApiReply> members(QString pageId);
QCoro::Task<ApiReply> searchInvitees(QString groupId, QString query);
QCoro::Task<ApiReply> invite(QString groupId, QString inviteeId);
QCoro::Task<ApiReply> setSplit(QString groupId, QString personId, QString split);
QCoro::Task<ApiReply> makeAdmin(QString groupId, QString profileId);
QCoro::Task<ApiReply> removeAdmin(QString groupId, QString profileId);
QCoro::Task<ApiReply> create(NewPageForm form);
// Lists without authentication: account types and specializations are
// bare JSON arrays; the names of "genres" or "instruments".
QCoro::Task<QJsonValue> accountTypes();
QCoro::Task<QJsonValue> specializations();
QCoro::Task<ApiReply> autocomplete(QString info);
QCoro::Task<ApiReply> locations(QString typed);
} // namespace ArtistPageRequests
