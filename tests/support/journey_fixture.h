#pragma once
// The whole program as a user meets it: the host's main window with every
// view installed, against the demo platform serving demo/data (the data
// scripts/run.sh starts the client with), driven only by input events at the
// on-screen centre of the item a user would hit.
//
// Everything here reports a failure by returning false (or null) and keeping
// a message in error(), without QtTest's macros, so a program that is not a
// QtTest (a soak bench) can loop the same steps. A QtTest wraps each step in
// QVERIFY2(step, qPrintable(fixture.error())).
//
// The fixture watches for what no journey may meet: an error toast, a QML
// warning or binding loop (a message naming a view's file, or one raised by
// Qt's QML models library, which names none), and a request that the
// platform answered 404 or had no route for. faults() lists them;
// checkNoFaults() fails on any.

#include "support/error_capture.h"
#include "support/test_registry.h"
#include "demo/demo_data.h"
#include "support/fake_platform.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class MainWindow;
class QQuickItem;
class QQuickWindow;

namespace journeys {

class JourneyFixture : public QObject {
    Q_OBJECT

public:
    enum class Session {
        SignedOut, // the welcome screen first
        SignedIn,  // nova@ondrix.test's tokens stored: the splash screen goes home
    };

    JourneyFixture();
    ~JourneyFixture() override;

    // Loads the demo data, starts the platform on loopback with every demo
    // route, points the client at it and opens the program at `size`. Once
    // per process: the program's notifiers live for the whole process.
    bool start(Session session, const QSize &size = QSize(1440, 900));
    // Closes the program and stops watching; the platform stays up.
    void stop();

    QQuickWindow *window() const;
    QQuickItem *root() const;
    FakePlatform &platform() { return m_platform; }
    const DemoData &data() const { return m_data; }

    // The message of the last failure.
    QString error() const { return m_error; }
    // Keeps `message` as the failure and returns false.
    bool fail(const QString &message);

    // Error toasts, QML warnings and unserved requests seen since the last clearFaults().
    QStringList faults() const { return m_faults; }
    void clearFaults() { m_faults.clear(); }
    // Fails when faults() is not empty, listing them.
    bool checkNoFaults();

    // Waits until `condition` holds; fails with "`what` did not happen".
    bool waitFor(const std::function<bool()> &condition, const QString &what, int timeoutMs = testsupport::kWaitTimeoutMs);

    // The items a user can see: visible all the way up, with a size, their
    // centre inside the window. The first (or the last: the top sheet's) one
    // named `name` under `under` (the whole window when null).
    QQuickItem *shown(const QString &name, QQuickItem *under = nullptr) const;
    QQuickItem *lastShown(const QString &name, QQuickItem *under = nullptr) const;
    QList<QQuickItem *> allShown(const QString &name, QQuickItem *under = nullptr) const;
    // Waits for shown(name, under); null and a failure when it does not come.
    QQuickItem *waitForShown(const QString &name, QQuickItem *under = nullptr, int timeoutMs = testsupport::kWaitTimeoutMs);
    // Waits until no item named `name` is shown.
    bool waitForGone(const QString &name, int timeoutMs = testsupport::kWaitTimeoutMs);
    // The first shown item under `under` whose own text (a `text` property) is `text`.
    QQuickItem *shownWithText(const QString &text, QQuickItem *under = nullptr) const;
    QQuickItem *waitForText(const QString &text, QQuickItem *under = nullptr, int timeoutMs = testsupport::kWaitTimeoutMs);
    // Every text shown under `under`, in tree order.
    QStringList shownTexts(QQuickItem *under = nullptr) const;

    // Input, at the centre of the item in window coordinates. The item must be shown.
    bool click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton);
    bool clickShown(const QString &name, QQuickItem *under = nullptr, int timeoutMs = testsupport::kWaitTimeoutMs);
    bool clickText(const QString &text, QQuickItem *under = nullptr, int timeoutMs = testsupport::kWaitTimeoutMs);
    // Presses on the item, waits for `held` (what a long press shows), then releases.
    bool longPress(QQuickItem *item, const std::function<bool()> &held, const QString &what);
    // Wheel steps of 120 (positive away from the user) over the item.
    bool wheel(QQuickItem *item, int steps, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Drags with the left button from one window point to another in a few moves.
    bool drag(const QPoint &from, const QPoint &to);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString &text);
    // The item that has the keyboard focus, if any.
    QQuickItem *focusItem() const;

    // Hands `link` to the running program as a later start of it does when
    // the system opens an address of the platform with it.
    bool openAppLink(const QString &link);

    // Resizes the window and waits until the program has the new size.
    bool resize(const QSize &size);

    // With ONDRIX_SCREENSHOT_DIR set, saves the window once it is steady as
    // "journey-<name>.png" there; nothing otherwise.
    bool shoot(const QString &name);

    // The named items shown now, for a failure message.
    QString describeScreen() const;

private:
    void watchFaults();
    void readErrorLog();
    void addFault(const QString &fault);

    DemoData m_data;
    FakePlatform m_platform;
    std::unique_ptr<MainWindow> m_host;
    QString m_error;
    QStringList m_faults;
    QString m_screenshotDir;
    bool m_platformUp = false;
    std::unique_ptr<ErrorCapture> m_errors;
    // The log's lines that Qt's QML models library raised, told apart as
    // they are written (any thread).
    struct ModelWarnings;
    std::shared_ptr<ModelWarnings> m_modelWarnings;
    int m_modelListener = 0;
    QList<QMetaObject::Connection> m_watches;
};

} // namespace journeys
