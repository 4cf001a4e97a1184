#pragma once
// The PUTs of an upload to presigned storage addresses, sent by libcurl on a
// worker thread of this object's own, one at a time, each body read from its
// file straight into libcurl's send buffer in large blocks. QtNetwork hands a
// request body to its HTTP thread 16 KiB at a time with one piece in flight,
// which holds a loopback or fast link to a tenth of its speed.
//
// Nothing of the platform's session goes along: no token, no cookie. TLS is
// verified against the system's store; proxies come from the environment.
//
//   StoragePut storage;
//   connect(&storage, &StoragePut::progress, ...);   // body bytes sent, on this thread
//   const StoragePut::Result r = co_await storage.put(request);

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

class StoragePut : public QObject {
    Q_OBJECT
public:
    struct Request {
        QUrl url;
        QList<QPair<QByteArray, QByteArray>> headers; // besides content-length
        QString path;                                  // the file the body is read from
        qint64 offset = 0;
        qint64 length = 0;
        // The request is stopped once nothing moved either way for this long.
        int stallTimeoutMs = 60'000;
    };

    struct Result {
        bool unreadable = false; // the file's range could not be opened; nothing was sent
        bool cancelled = false;  // stopped by cancel()
        bool timedOut = false;   // stopped after nothing moved for the time-out
        bool completed = false;  // the exchange ended without a transport error
        int status = 0;          // the reply's status, 0 without one
        QByteArray contentType;
        QByteArray body;         // the reply's body, its first megabyte
        QByteArray etag;         // the first value of the reply's etag header
        QString error;           // libcurl's account of a transport error
        bool ok() const { return completed && status >= 200 && status <= 299; }
    };

    explicit StoragePut(QObject *parent = nullptr);
    // Stops a running request and waits for the worker thread to end.
    ~StoragePut() override;

    // One PUT; `progress` tells the body bytes sent meanwhile, coalesced to
    // at most one pending notification. One request at a time.
    QCoro::Task<Result> put(Request request);
    // Stops the running request; it ends cancelled. Safe when none runs.
    void cancel();

    // How large a block of the file is read and handed to the network at once.
    static constexpr long kBlockBytes = 2 * 1024 * 1024;

Q_SIGNALS:
    void progress(qint64 bodyBytesSent);
    void requestEnded();

private:
    struct Job;
    struct Worker;
    std::shared_ptr<Job> m_job;
    std::unique_ptr<Worker> m_worker;
};
