#pragma once
// The one request every profile edit sheet saves with: the profile's account
// type and the fields of the sheet that sends it, nothing else. Fields that
// belong to a section the account type does not have (specializations of a
// type without them, genres and instruments of a non-artist) are not sent.

#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/utils/ordered_json.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>
#include <variant>

namespace ProfileUpdate {

// One specialization row of the platform: its title and the form field that
// carries its flag.
struct Specialization {
    QString title;
    QString value;
};

struct DetailsInput {
    QString name;
    // The selected account type's value; empty when none is selected.
    QString accountType;
    bool typeHasSpecializations = false;
    QString city;
    QList<Specialization> specializations;
    QStringList ticked;
};

// The form of the details sheet, or the message of the first failing check.
std::variant<ApiMap, QString> detailsForm(const DetailsInput &input);

// The about entries a profile edits as text.
bool isAboutKey(const QString &editKeyName);
// The form of one about entry, or the message of the failing check.
std::variant<ApiMap, QString> aboutForm(const QString &accountType, const QString &editKeyName,
                                        const QString &entryTitle, const QString &text);

ApiMap genresForm(const QString &accountType, const QStringList &genres);
ApiMap instrumentsForm(const QString &accountType, const QStringList &instruments);

// The social links map, sent as its JSON text.
ApiMap socialLinksForm(const QString &accountType, const OrderedJson::Members &links);

QCoro::Task<ApiReply> send(ApiMap form);

} // namespace ProfileUpdate
