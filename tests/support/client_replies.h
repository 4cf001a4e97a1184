#pragma once
// The replies the client's HTTP connection (APIService::httpClient) has
// finished, by path. The code that awaits a reply resumes inside the reply's
// finished signal, so once a reply is counted here, all the client does with
// it straight away (a model taking a list, a toast, dropping a stale answer)
// has happened. A test waits on this instead of waiting a while after a
// reply that should change nothing.

#include "support/test_registry.h"
#include <QObject>
#include <QStringList>

class FakePlatform;

class ClientReplies : public QObject {
public:
    ClientReplies();

    int count() const { return int(m_paths.size()); }
    int count(const QString &path) const { return int(m_paths.count(path)); }
    // Spins the event loop until `count` replies for `path` were finished in all.
    bool waitFor(const QString &path, int count = 1, int timeoutMs = testsupport::kWaitTimeoutMs);
    // Until the client has finished a reply for every request `platform` received.
    bool waitForAllOf(const FakePlatform &platform, int timeoutMs = testsupport::kWaitTimeoutMs);

private:
    QStringList m_paths;
};
