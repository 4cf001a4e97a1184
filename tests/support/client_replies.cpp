/*
 * Records the path of each reply the shared HTTP client finishes, and lets tests wait on the
 * number recorded.
 */
#include "support/client_replies.h"

#include "common/services/api_service.h"
#include "support/fake_platform.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

ClientReplies::ClientReplies()
{
    connect(APIService::httpClient(), &QNetworkAccessManager::finished, this,
            [this](QNetworkReply *reply) { m_paths.append(reply->url().path()); });
}

bool ClientReplies::waitFor(const QString &path, int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return this->count(path) >= count; }, timeoutMs);
}

bool ClientReplies::waitForAllOf(const FakePlatform &platform, int timeoutMs)
{
    // Both sides are read again on each poll, so requests arriving during the wait raise the
    // target.
    return QTest::qWaitFor([&] { return count() >= platform.requests().size(); }, timeoutMs);
}
