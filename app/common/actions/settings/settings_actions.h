#pragma once
// Saving the user-settings record one member at a time. The change shows at
// once; when the platform refuses it the record is read again, and when that
// read fails too the member goes back to the value it had, so the screen
// never shows a setting the platform does not hold.

#include "common/services/api_reply.h"

#include <QJsonValue>
#include <QString>

#include <QCoroTask>

namespace SettingsActions {

// Reads the record into the session; false (and the record kept) on failure.
// A reply that a later read or change overtook is left unapplied.
QCoro::Task<bool> reloadUserSettings();

// Sets record[section][member] to `value`, posts `field` = `fieldValue` and
// re-reads the record after a success; after a refusal re-reads it or rolls
// the member back (only while it still holds `value`). The platform's reply.
QCoro::Task<ApiReply> saveRecordMember(QString section, QString member, QJsonValue value, QString field,
                                       QString fieldValue);

// The record's "profile" member of `key` ("email", "reference_code") as text;
// empty when the record, the profile or the key is missing or not a text.
QString profileText(const QString &key);

} // namespace SettingsActions
