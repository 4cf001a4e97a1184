#pragma once
// Waits for a network reply's end, resuming the waiting coroutine once.
//
// QCoro's own wait on a reply stays connected to finished(). A reply aborted
// while its error is still on the way from the network thread (a logout
// cancelling everything just as an answer fails) emits finished() a second
// time when that error lands, and the second emission would resume a
// coroutine that has already ended.

#include <QNetworkReply>
#include <QObject>
#include <QPointer>

#include <coroutine>

class ReplyEnd {
public:
    explicit ReplyEnd(QNetworkReply *reply) : m_reply(reply) {}

    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        QObject::connect(m_reply, &QNetworkReply::finished, m_reply, [waiting] { waiting.resume(); },
                         Qt::SingleShotConnection);
    }
    void await_resume() const noexcept {}

private:
    QPointer<QNetworkReply> m_reply;
};
