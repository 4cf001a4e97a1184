#pragma once
// JSON objects whose member order matters (a list the platform orders by its
// keys, a JSON text the client writes in a set order). QJsonObject sorts its
// keys, so these are read from the text itself and written from an ordered
// list of pairs.

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace OrderedJson {

using Members = QList<QPair<QString, QJsonValue>>;

// The members of the object at `path` (member names, outermost first) in
// `text`, in the order the text gives them; a name given twice keeps its
// first place and the value JSON gives it. Nullopt when the text is not
// valid JSON or there is no object at `path`.
std::optional<Members> objectMembers(const QByteArray &text, const QStringList &path = {});

// The member names alone, in order.
QStringList keys(const Members &members);
// The value of `name`; undefined when absent.
QJsonValue value(const Members &members, const QString &name);

// The compact JSON text of an object with these members in this order.
QByteArray compactText(const Members &members);

} // namespace OrderedJson
