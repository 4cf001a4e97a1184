#include "ff/one_shot_body.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cstring>

OneShotBody::OneShotBody(QObject *parent)
    : QIODevice(parent)
{
    open(QIODevice::ReadOnly);
}

OneShotBody::OneShotBody(QByteArray bytes, QObject *parent)
    : OneShotBody(parent)
{
    appendBytes(bytes);
}

OneShotBody::~OneShotBody() = default;

void OneShotBody::appendBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    auto segment = std::make_shared<Segment>();
    segment->bytes = bytes;
    segment->size = bytes.size();
    m_total += segment->size;
    m_segments.append(std::move(segment));
}

bool OneShotBody::appendFile(const QString &path, QString *errorString)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        if (errorString)
            *errorString = file->errorString();
        return false;
    }
    auto segment = std::make_shared<Segment>();
    segment->size = file->size();
    segment->file = std::move(file);
    m_total += segment->size;
    m_segments.append(std::move(segment));
    return true;
}

qint64 OneShotBody::bytesAvailable() const
{
    return (m_total - m_read) + QIODevice::bytesAvailable();
}

bool OneShotBody::atEnd() const
{
    return m_read >= m_total && QIODevice::bytesAvailable() == 0;
}

qint64 OneShotBody::readData(char *data, qint64 maxSize)
{
    qint64 done = 0;
    while (done < maxSize && m_index < m_segments.size()) {
        Segment &segment = *m_segments[m_index];
        const qint64 want = qMin(maxSize - done, segment.size - m_offset);
        if (want <= 0) {
            ++m_index;
            m_offset = 0;
            continue;
        }
        qint64 got = 0;
        if (segment.file) {
            got = segment.file->read(data + done, want);
            // A file that shrank after its length was announced cannot fill the body.
            if (got <= 0) {
                setErrorString(segment.file->errorString());
                return done > 0 ? done : -1;
            }
        } else {
            std::memcpy(data + done, segment.bytes.constData() + m_offset, size_t(want));
            got = want;
        }
        done += got;
        m_offset += got;
        m_read += got;
    }
    return done;
}

qint64 OneShotBody::writeData(const char *, qint64)
{
    return -1;
}

QNetworkReply *OneShotBody::send(QNetworkAccessManager *client, QNetworkRequest request, const QByteArray &method,
                                 OneShotBody *body)
{
    const QByteArray verb = method.toUpper();
    if (verb == "HEAD") {
        delete body;
        return client->head(request);
    }
    if (!body)
        body = new OneShotBody();
    if (!body->contentType().isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, body->contentType());
    // With a length and no buffering Qt reads the device as it sends and,
    // the device being sequential, cannot rewind it for a second send.
    request.setHeader(QNetworkRequest::ContentLengthHeader, body->totalSize());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    QNetworkReply *reply = nullptr;
    if (verb == "POST")
        reply = client->post(request, body);
    else if (verb == "PUT")
        reply = client->put(request, body);
    else
        reply = client->sendCustomRequest(request, verb, body);
    body->setParent(reply);
    // With a body Qt hands the request to its network thread only on the next
    // turn of the event loop; a request without one goes at once. Going at once
    // here too lets the network thread send while the caller goes on.
    QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
    return reply;
}
