#pragma once
// Loads QML of the application module in a test and keeps every warning and
// error the engine or Qt reports while it lives, so a test can fail on them.

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <memory>

class QmlHarness {
public:
    QmlHarness();
    ~QmlHarness();
    QmlHarness(const QmlHarness &) = delete;
    QmlHarness &operator=(const QmlHarness &) = delete;

    QQmlEngine &engine() { return *m_engine; }
    // Creates the object of `qml` (which imports the modules it uses, such as
    // `import Ondrix.Kit`); null on errors, which are recorded with the warnings.
    QObject *create(const QByteArray &qml);
    // As create(), with the root item placed in a shown window of `size`.
    QQuickItem *createInWindow(const QByteArray &qml, const QSize &size);
    QQuickWindow *window() const { return m_window.get(); }

    // Warnings and errors so far, in the order they came.
    QStringList messages() const;
    void clearMessages();

private:
    void record(const QString &message);
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QList<QPointer<QObject>> m_objects;
    mutable QMutex m_mutex;
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

namespace testsupport {
// Recorded messages as one line, for a failure's text.
inline QString joined(const QStringList &messages) { return messages.join(QStringLiteral("; ")); }
} // namespace testsupport

// Fails the running test with every message harness `h` recorded, if any.
#define CHECK_NO_MESSAGES(h) QVERIFY2((h).messages().isEmpty(), qPrintable(testsupport::joined((h).messages())))
