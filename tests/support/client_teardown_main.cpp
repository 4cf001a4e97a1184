// A child process for the client's teardown test: sends one request on the
// shared client to the address it is given and, once the reply is in, lets
// the application go. It exits 0 when the client's network thread has ended
// with the application, 1 when the thread outlives it.
//
//   client_teardown <address>

#include "common/services/api_service.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

// Threads of this process that Qt's network access names as its own.
int networkThreads()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("QNetworkAccessM"))
            ++count;
    }
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: client_teardown <address>\n");
        return 2;
    }
    const QUrl address = QUrl::fromUserInput(QString::fromLocal8Bit(argv[1]));
    bool answered = false;
    {
        QCoreApplication app(argc, argv);
        QTimer::singleShot(0, &app, [&] {
            QNetworkReply *reply = APIService::httpClient()->get(QNetworkRequest(address));
            QObject::connect(reply, &QNetworkReply::finished, &app, [&answered, reply] {
                answered = reply->error() == QNetworkReply::NoError;
                QCoreApplication::quit();
            });
        });
        QCoreApplication::exec();
    }
    if (!answered) {
        std::fprintf(stderr, "client_teardown: the request was not answered\n");
        return 2;
    }
    // A thread that was told to end may take a moment to leave the process.
    const QDeadlineTimer bound(10000);
    while (networkThreads() > 0 && !bound.hasExpired())
        QThread::msleep(10);
    const int left = networkThreads();
    std::fprintf(stdout, "network threads left: %d\n", left);
    return left == 0 ? 0 : 1;
}
