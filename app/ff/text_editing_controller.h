#pragma once
// The text of one input field, kept by the field's screen model so it outlives
// a rebuild of the view. Views bind `text` and write it back on every edit.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TextEditingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen models")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit TextEditingController(QObject *parent = nullptr, const QString &text = QString())
        : QObject(parent), m_text(text) {}

    QString text() const { return m_text; }
    void setText(const QString &text)
    {
        if (m_text == text)
            return;
        m_text = text;
        Q_EMIT textChanged();
    }
    Q_INVOKABLE void clear() { setText(QString()); }

Q_SIGNALS:
    void textChanged();

private:
    QString m_text;
};
