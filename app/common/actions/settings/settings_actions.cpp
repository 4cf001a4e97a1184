#include "common/actions/settings/settings_actions.h"

#include "common/notifiers/user_session.h"
#include "common/services/api_payload.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"

#include <QJsonObject>

namespace SettingsActions {

namespace {

QJsonObject record() { return UserSession::instance().settings().json; }

// Each read of the record and each change made here takes the next number.
// A read's reply is applied only while its number is still the latest: a
// read that left before a change, or before a later read, would otherwise
// put back the older record when its reply happens to land last.
quint64 &latestTurn()
{
    static quint64 turn = 0;
    return turn;
}

void setMember(const QString &section, const QString &member, const QJsonValue &value)
{
    ++latestTurn();
    QJsonObject all = record();
    QJsonObject part = all.value(section).toObject();
    part.insert(member, value);
    all.insert(section, part);
    // A local change keeps the options where they were.
    UserSession::instance().setUserSettings(all, UserSession::instance().settings().privacyOrder());
}

} // namespace

QCoro::Task<bool> reloadUserSettings()
{
    const quint64 turn = ++latestTurn();
    // The text too: the privacy options are shown in its order.
    const auto [value, text] = co_await APIService::getRequestWithText(SettingsEndpoints::getUserSettings());
    const ApiReply reply(value);
    if (!reply.success())
        co_return false;
    // A newer read is on its way, or a newer change is shown: either wins.
    if (turn == latestTurn())
        UserSession::instance().setUserSettings(reply.raw(), UserSettings::privacyOrderOf(text));
    co_return true;
}

QCoro::Task<ApiReply> saveRecordMember(QString section, QString member, QJsonValue value, QString field,
                                       QString fieldValue)
{
    const QJsonValue before = record().value(section).toObject().value(member);
    if (UserSession::instance().settings().loaded)
        setMember(section, member, value);
    ApiMap body;
    body.set(field, fieldValue);
    const ApiReply reply(co_await APIService::postRequest(SettingsEndpoints::savePrivacyAndNotificationSettings(),
                                                          true, body));
    if (reply.success()) {
        co_await reloadUserSettings();
        co_return reply;
    }
    const bool reread = co_await reloadUserSettings();
    if (!reread && UserSession::instance().settings().loaded
        && record().value(section).toObject().value(member) == value)
        setMember(section, member, before);
    co_return reply;
}

QString profileText(const QString &key)
{
    return record().value(QStringLiteral("profile")).toObject().value(key).toString();
}

} // namespace SettingsActions
