#pragma once
// Takes the app links the operating system hands over (a second start of the
// program) and routes each once the splash screen has completed: a link that
// arrives earlier is tried again after every retry interval, and given up when
// the splash screen has not completed within the wait bound. Links that are
// not http(s) addresses of the platform's own host are dropped at once.

#include <QObject>
#include <QPointer>
#include <QString>

class AppLinksPlugin;

namespace AppLinkTimings {
// Time between two tries of a waiting link (500 ms).
int retryIntervalMs();
void setRetryIntervalMs(int ms);
// Longest wait for the splash screen (120 000 ms); a link still waiting then is dropped.
int maxWaitMs();
void setMaxWaitMs(int ms);
} // namespace AppLinkTimings

class AppLinkHandler : public QObject {
    Q_OBJECT

public:
    explicit AppLinkHandler(QObject *parent = nullptr);

    // Routes every link `plugin` reports from now on, and, the first time a
    // plugin is given, the link this instance was started with.
    void listenTo(AppLinksPlugin *plugin);

    // After the current frame: routes `link` when the splash screen has
    // completed, otherwise tries again after the retry interval.
    void processAppLink(const QString &link);

    // Links waiting for the splash screen.
    int waitingCount() const { return m_waiting; }

Q_SIGNALS:
    // The link was handed to the deep-link routing.
    void linkRouted(const QString &link);
    // The link was dropped: not a platform address, or waited too long.
    void linkDropped(const QString &link);

private:
    void tryRoute(const QString &link, int attempt);

    QPointer<AppLinksPlugin> m_plugin;
    bool m_initialLinkTaken = false;
    int m_waiting = 0;
};
