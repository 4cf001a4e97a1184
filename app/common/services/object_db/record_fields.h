#pragma once
// The fields of one stored record, for adapters to rebuild it from:
// a count byte, then that many (index byte, value) pairs; a repeated index
// keeps the later value. The typed getters check each field's kind: a
// required field must hold exactly that kind, an optional one that kind or
// null, and an index that was never read counts as null. A mismatch is a type
// error naming the record and the field.

#include "common/services/object_db/value.h"

#include <QHash>
#include <QString>

namespace objectdb {

class BinaryReader;

class RecordFields {
public:
    static RecordFields read(BinaryReader &reader, const QString &recordName);

    int count() const { return int(m_values.size()); }
    bool contains(int index) const { return m_values.contains(index); }
    // The value under `index`, null when there was none.
    Value value(int index) const { return m_values.value(index); }

    QString text(int index) const;
    std::optional<QString> optionalText(int index) const;
    bool boolean(int index) const;
    qint64 integer(int index) const;
    std::optional<qint64> optionalInteger(int index) const;
    double number(int index) const;
    std::optional<double> optionalNumber(int index) const;
    // Lists of integers or texts: any stored list whose elements are all of
    // that kind.
    QList<qint64> integerList(int index) const;
    QStringList textList(int index) const;

    template <typename T>
    std::shared_ptr<T> record(int index) const
    {
        auto typed = std::dynamic_pointer_cast<T>(recordAt(index, false));
        if (!typed)
            throwMismatch(index, QStringLiteral("a record of another type"));
        return typed;
    }
    template <typename T>
    std::shared_ptr<T> optionalRecord(int index) const
    {
        ObjectPtr r = recordAt(index, true);
        if (!r)
            return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(r);
        if (!typed)
            throwMismatch(index, QStringLiteral("a record of another type"));
        return typed;
    }
    template <typename T>
    QList<std::shared_ptr<T>> recordList(int index) const
    {
        QList<std::shared_ptr<T>> out;
        for (const Value &element : generalList(index)) {
            std::shared_ptr<T> typed;
            if (element.kind() == Value::Kind::Record)
                typed = std::dynamic_pointer_cast<T>(element.toRecord());
            if (!typed)
                throwMismatch(index, QStringLiteral("a list holding ") + element.describe());
            out.append(std::move(typed));
        }
        return out;
    }

private:
    const Value *required(int index, Value::Kind kind) const;
    const Value *optional(int index, Value::Kind kind) const;
    ObjectPtr recordAt(int index, bool optional) const;
    ValueList generalList(int index) const;
    [[noreturn]] void throwMismatch(int index, const QString &found) const;
    [[noreturn]] void throwMismatch(int index, Value::Kind expected) const;

    QString m_recordName;
    QHash<int, Value> m_values;
};

} // namespace objectdb
