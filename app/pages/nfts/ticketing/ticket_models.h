#pragma once
// Event tickets: the list an owner shows at the door (one QR card per
// ticket), and the door scanner, which reads codes from a frame source
// (the camera, or whatever a test feeds), reports at most one code a second,
// checks one code at a time with the platform and shows that check's own
// verdict and owner.

#include "ff/ff_model.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include "common/models/ticket_values.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QCamera;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

class ViewNFTTicketsScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString tokenId READ tokenId WRITE setTokenId NOTIFY tokenIdChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString tokenName READ tokenName NOTIFY changed)
    Q_PROPERTY(QString attendeeName READ attendeeName NOTIFY changed)
    Q_PROPERTY(QString attendeeImage READ attendeeImage NOTIFY changed)
    Q_PROPERTY(QList<EventTicket> tickets READ tickets NOTIFY changed)

public:
    explicit ViewNFTTicketsScreenModel(QObject *parent = nullptr) : FFModel(parent) {}

    QString tokenId() const { return m_tokenId; }
    void setTokenId(const QString &tokenId);
    bool isLoading() const { return m_loading; }
    bool hasMessage() const { return m_message.has_value(); }
    QString message() const { return m_message.value_or(QString()); }
    QString subtitle() const { return m_tokenName.isEmpty() ? m_tokenId : m_tokenName; }
    QString tokenName() const { return m_tokenName; }
    QString attendeeName() const { return m_attendeeName; }
    QString attendeeImage() const { return m_attendeeImage; }
    QList<EventTicket> tickets() const { return m_tickets; }
    int ticketCount() const { return int(m_tickets.size()); }

    QCoro::Task<void> load(bool showLoader);
    Q_INVOKABLE QCoro::QmlTask refresh();

Q_SIGNALS:
    void tokenIdChanged();
    void changed();

protected:
    void initState(QObject *) override;

private:
    QString m_tokenId;
    bool m_loading = false;
    std::optional<QString> m_message;
    QString m_tokenName;
    QString m_attendeeName;
    QString m_attendeeImage;
    QList<EventTicket> m_tickets;
    quint64 m_generation = 0;
};

// Where the scanner's pictures come from. It starts when the scanning view
// shows and stops when it goes.
class TicketFrameSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0;
    virtual void stop() = 0;
    // Front camera after back and back after front; nothing where there is one.
    virtual void switchCamera() {}
    // Why no pictures come (no camera on the machine, one that would not
    // open); empty while they can.
    QString problem() const { return m_problem; }

Q_SIGNALS:
    void frameArrived(const QImage &frame);
    void problemChanged();

protected:
    void setProblem(const QString &problem)
    {
        if (problem == m_problem)
            return;
        m_problem = problem;
        Q_EMIT problemChanged();
    }

private:
    QString m_problem;
};

// The camera through Qt Multimedia: a QCamera in a capture session whose
// frames reach a video sink. The view's VideoOutput can lend its own sink,
// so the user sees what is read.
class CameraFrameSource : public TicketFrameSource {
    Q_OBJECT
public:
    explicit CameraFrameSource(QObject *parent = nullptr);
    ~CameraFrameSource() override;
    void setVideoSink(QVideoSink *sink);
    void start() override;
    void stop() override;
    void switchCamera() override;

private:
    void onFrame(const QVideoFrame &frame);
    void openCamera(bool front);
    // Opens and starts a camera when the machine has one, else says none was found.
    void startCamera();
    static inline const QString kNoCamera = QStringLiteral("No camera found");

    std::unique_ptr<QMediaCaptureSession> m_session;
    QCamera *m_camera = nullptr;
    QPointer<QVideoSink> m_sink;
    QVideoSink *m_ownSink = nullptr;
    bool m_front = false;
    bool m_running = false;
    // Frames are decoded a few times a second, not at the camera's rate.
    QElapsedTimer m_sinceDecode;
};

class ScanNFTTicketScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString signature READ signature WRITE setSignature NOTIFY inputsChanged)
    Q_PROPERTY(QString tokenId READ tokenId WRITE setTokenId NOTIFY inputsChanged)
    Q_PROPERTY(bool scanningQROn READ scanningQROn NOTIFY changed)
    Q_PROPERTY(bool showScanner READ showScanner NOTIFY changed)
    Q_PROPERTY(bool hasDetected READ hasDetected NOTIFY changed)
    Q_PROPERTY(bool isCheckingTicket READ isCheckingTicket NOTIFY changed)
    Q_PROPERTY(bool showingScanResults READ showingScanResults NOTIFY changed)
    Q_PROPERTY(bool isTicketValid READ isTicketValid NOTIFY changed)
    Q_PROPERTY(QString ticketOwner READ ticketOwner NOTIFY changed)
    Q_PROPERTY(QString scanErrorMessage READ scanErrorMessage NOTIFY changed)
    Q_PROPERTY(QString lastScanTime READ lastScanTime NOTIFY changed)
    Q_PROPERTY(bool usesCamera READ usesCamera CONSTANT)
    // What keeps the scanner from seeing ("No camera found"); empty while it sees.
    Q_PROPERTY(QString cameraProblem READ cameraProblem NOTIFY changed)

public:
    // How the scanner gets its frame source: the camera unless a test says otherwise.
    using SourceFactory = std::function<TicketFrameSource *(QObject *parent)>;
    static void setSourceFactory(SourceFactory factory);
    // Codes reported at most once per this many milliseconds; tests may
    // lengthen it so a slow machine does not outlast it.
    static constexpr int kReportIntervalMs = 1000;
    static void setReportIntervalMs(int ms);
    static int reportIntervalMs();
    static inline const QString kDefaultError = QStringLiteral("An error occurred reading the code");

    explicit ScanNFTTicketScreenModel(QObject *parent = nullptr);

    QString signature() const { return m_signature; }
    void setSignature(const QString &value);
    QString tokenId() const { return m_tokenId; }
    void setTokenId(const QString &value);
    bool scanningQROn() const { return m_scanning; }
    bool showScanner() const { return m_showScanner; }
    bool hasDetected() const { return m_qrData.has_value(); }
    bool isCheckingTicket() const { return m_checking; }
    bool showingScanResults() const { return m_showingResults; }
    bool isTicketValid() const { return m_valid; }
    QString ticketOwner() const { return m_owner; }
    QString scanErrorMessage() const { return m_errorMessage; }
    QString lastScanTime() const { return m_lastScanTime; }
    bool usesCamera() const;
    QString cameraProblem() const { return m_source ? m_source->problem() : QString(); }
    TicketFrameSource *frameSource() const { return m_source; }
    // The camera view lends its sink to the camera source.
    Q_INVOKABLE void attachVideoSink(QObject *sink);

    Q_INVOKABLE void setScanningQROn(bool on);
    Q_INVOKABLE void toggleScanningCamera();
    // Hides the results, else stops scanning; false when neither was
    // showing and the screen should be left.
    Q_INVOKABLE bool goBack();
    // One decoded code from the source.
    void onCodeRead(const QString &code);
    // A frame from the source: decoded, and its code reported when the
    // last report is at least a second old.
    void onFrame(const QImage &frame);

Q_SIGNALS:
    void inputsChanged();
    void changed();
    void codeReported(const QString &code);
    void checkFinished();

protected:
    void initState(QObject *) override;
    void disposeState() override;

private:
    QCoro::Task<void> check(QString code);

    QString m_signature;
    QString m_tokenId;
    TicketFrameSource *m_source = nullptr;
    bool m_scanning = false;
    bool m_showScanner = true;
    std::optional<QString> m_qrData;
    QString m_lastScanTime;
    bool m_checking = false;
    bool m_valid = false;
    QString m_owner;
    QString m_errorMessage = kDefaultError;
    bool m_showingResults = false;
    QElapsedTimer m_sinceReport;
    quint64 m_checkGeneration = 0;
};
