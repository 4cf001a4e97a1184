#pragma once
// The plain snack bar along the bottom of the window: one line of text on a
// dark bar, no kind, icon or title, unlike the toasts. One at a time; a new
// one replaces the one shown, and `hideCurrent` takes it away at once.

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class BottomSnackBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    static BottomSnackBar &instance();
    static BottomSnackBar *create(QQmlEngine *, QJSEngine *);

    // Shows `text` for `durationMs` (scaled as the toasts are in tests).
    void show(const QString &text, int durationMs);
    Q_INVOKABLE void hideCurrent();

    bool isVisible() const { return m_visible; }
    QString text() const { return m_text; }

Q_SIGNALS:
    void changed();
    // Each snack bar as it is shown, for whoever keeps a record of them.
    void shown(const QString &text);

private:
    BottomSnackBar();

    bool m_visible = false;
    QString m_text;
    QTimer m_timer;
};
