#pragma once
// The text behind a text field, kept by a screen's model: the view binds the
// field to `text` and writes edits back.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TextEditingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    explicit TextEditingController(QObject *parent = nullptr) : QObject(parent) {}
    explicit TextEditingController(const QString &text, QObject *parent = nullptr) : QObject(parent), m_text(text) {}

    QString text() const { return m_text; }
    void setText(const QString &text)
    {
        if (text == m_text)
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

// The application's own controller class; the wallet's amount field uses it.
class CustomTextEditingController : public TextEditingController {
    Q_OBJECT
    QML_ELEMENT
public:
    using TextEditingController::TextEditingController;
};
