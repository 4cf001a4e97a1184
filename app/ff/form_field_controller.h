#pragma once
// The value of a drop-down or checkbox group, kept by the screen's model. It
// remembers the value it was made with; watchers hear of every change.

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class FormFieldController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // An invalid QVariant (undefined in views) is no value.
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QVariant initialValue READ initialValue CONSTANT)

public:
    explicit FormFieldController(QObject *parent = nullptr) : QObject(parent) {}
    explicit FormFieldController(const QVariant &initialValue, QObject *parent = nullptr)
        : QObject(parent), m_value(initialValue), m_initialValue(initialValue) {}
    template<typename T>
    static FormFieldController *make(const std::optional<T> &initialValue, QObject *parent = nullptr)
    {
        return new FormFieldController(initialValue ? QVariant::fromValue(*initialValue) : QVariant(), parent);
    }

    QVariant value() const { return m_value; }
    QVariant initialValue() const { return m_initialValue; }
    // Tells the watchers only when the value differs from the one held.
    void setValue(const QVariant &value);
    Q_INVOKABLE void clear() { setValue(QVariant()); }
    Q_INVOKABLE bool hasValue() const { return m_value.isValid(); }

    template<typename T>
    std::optional<T> valueAs() const
    {
        if (!m_value.isValid() || !m_value.canConvert<T>())
            return std::nullopt;
        return m_value.value<T>();
    }

Q_SIGNALS:
    void valueChanged();

private:
    QVariant m_value;
    QVariant m_initialValue;
};
