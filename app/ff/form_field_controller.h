#pragma once
// The value of one form control (drop-down, checkbox group) kept by the
// screen's model with the value it started with. Listeners hear of a change
// only when the new value differs from the old one.

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class FormFieldController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
    // In a view: the first assignment sets both values; later ones do nothing.
    Q_PROPERTY(QVariant initialValue READ initialValue WRITE setInitialValue NOTIFY initialValueChanged)

public:
    explicit FormFieldController(QObject *parent = nullptr) : QObject(parent) {}
    explicit FormFieldController(const QVariant &initialValue, QObject *parent = nullptr);

    QVariant value() const { return m_value; }
    void setValue(const QVariant &value);
    QVariant initialValue() const { return m_initialValue; }
    void setInitialValue(const QVariant &value);

    bool hasValue() const { return m_value.isValid() && !m_value.isNull(); }
    // The value as a list of texts (checkbox groups); empty when there is none.
    QStringList stringListValue() const;
    static QStringList toStringList(const QVariant &value);

Q_SIGNALS:
    void valueChanged();
    void initialValueChanged();

private:
    QVariant m_value;
    QVariant m_initialValue;
    bool m_initialSet = false;
};
