#pragma once
// A request body that Qt's HTTP stack can read once and never rewind. Qt
// sends a request again by itself when its connection ends before any reply
// byte (a kept-alive connection reset after the platform read the request
// whole, say) as long as it can rewind the body; with this body the second
// send fails instead (ContentReSendError), so the request reaches the platform
// once and the caller sees the connection failure. An empty one does the same
// for a request without a body.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

class OneShotBody : public QIODevice {
    Q_OBJECT
public:
    explicit OneShotBody(QObject *parent = nullptr);
    explicit OneShotBody(QByteArray bytes, QObject *parent = nullptr);
    ~OneShotBody() override;

    void appendBytes(const QByteArray &bytes);
    // Streams the file when read; false (with the reason) when it cannot be opened.
    bool appendFile(const QString &path, QString *errorString = nullptr);
    // The body's length, sent as its Content-Length.
    qint64 totalSize() const { return m_total; }
    // Set for a multipart body: its content type with the boundary.
    QByteArray contentType() const { return m_contentType; }
    void setContentType(const QByteArray &type) { m_contentType = type; }
    // Bytes handed to the stack so far.
    qint64 bytesRead() const { return m_read; }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

    // Sends `request` with `method` on `client` so that no reset of its
    // connection makes the stack send it again; `body` (an empty one when
    // null) becomes the reply's child. A HEAD goes out as Qt's own: it cannot
    // carry a body, and Qt would otherwise wait for the content its reply
    // announces.
    static QNetworkReply *send(QNetworkAccessManager *client, QNetworkRequest request, const QByteArray &method,
                               OneShotBody *body = nullptr);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    struct Segment {
        QByteArray bytes;
        std::unique_ptr<QFile> file;
        qint64 size = 0;
    };
    QList<std::shared_ptr<Segment>> m_segments;
    qsizetype m_index = 0;
    qint64 m_offset = 0; // within the current segment
    qint64 m_total = 0;
    qint64 m_read = 0;
    QByteArray m_contentType;
};
