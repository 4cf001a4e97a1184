/*
 * Drives the ticket list and the door scanner. The list loads an event's tickets for a token id
 * and lets the newest request win. For scanning, a frame source delivers images, the scanner
 * decodes them, and a code it has not just seen goes to the platform, whose answer becomes the
 * verdict on show. Scanning stops while a code is checked and starts again through
 * setScanningQROn(true). Both models number their requests and drop answers that come back
 * outdated or after disposal.
 */
#include "pages/nfts/ticketing/ticket_models.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/formatters.h"
#include "common/utils/qr_code.h"
#include "common/utils/utils_values.h"
#include "ff/nav/route_names.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

// ---- tickets ----

void ViewNFTTicketsScreenModel::setTokenId(const QString &tokenId)
{
    // Before initState() the id is just stored and the first load happens there; afterwards a new
    // id loads at once. The changed signal is needed too, because the subtitle falls back to the
    // token id while no name is known.
    if (tokenId == m_tokenId)
        return;
    m_tokenId = tokenId;
    Q_EMIT tokenIdChanged();
    Q_EMIT changed();
    if (isInitialized() && !isDisposed())
        load(true);
}

void ViewNFTTicketsScreenModel::initState(QObject *)
{
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("screen_name"), RouteNames::viewNFTTickets()}});
    if (!m_tokenId.isEmpty())
        load(true);
}

// Fetches the tickets and applies the reply if no later load has begun. A failure sets the message
// but keeps the tickets already held.
QCoro::Task<void> ViewNFTTicketsScreenModel::load(bool showLoader)
{
    QPointer<ViewNFTTicketsScreenModel> self(this);
    // Numbered before the wait so that replies can be told apart: if load 1 is still out when load
    // 2 starts, m_generation is 2 and the reply to load 1 is dropped.
    const quint64 generation = ++m_generation;
    if (showLoader) {
        m_loading = true;
        Q_EMIT changed();
    }
    const ApiMap query{{QStringLiteral("tokenId"), m_tokenId}};
    const QJsonValue raw = co_await APIService::getRequest(NFTEndpoints::getNFTTickets(), true, query);
    const ApiReply reply(raw);
    // Only the latest load is applied, and only while the screen is shown.
    if (!self || self->isDisposed() || self->m_generation != generation)
        co_return;
    if (reply.success()) {
        const EventTickets held = EventTickets::fromJson(reply.map());
        m_tokenName = held.tokenName;
        m_attendeeName = held.attendeeName;
        // The platform sends a path as often as an address.
        m_attendeeImage = held.attendeeImage.isEmpty() ? QString() : Formatters::imagePathToURL(held.attendeeImage);
        m_tickets = held.tickets;
        // A successful refresh shows its tickets again after an earlier failure.
        m_message.reset();
    } else {
        // A failure without a message stores an empty string, not an empty optional, so
        // hasMessage() still turns true.
        m_message = reply.message().isValid() ? reply.message().toString() : QString();
    }
    // Cleared even for a load without loader, since a refresh may have overtaken one that raised
    // the flag and whose own reply is then ignored.
    m_loading = false;
    Q_EMIT changed();
}

QCoro::QmlTask ViewNFTTicketsScreenModel::refresh()
{
    return [](QPointer<ViewNFTTicketsScreenModel> self) -> QCoro::Task<void> {
        if (self && !self->isDisposed())
            co_await self->load(false);
    }(this);
}

// ---- camera ----

CameraFrameSource::CameraFrameSource(QObject *parent)
    : TicketFrameSource(parent), m_session(std::make_unique<QMediaCaptureSession>())
{
    // No watch of the machine's devices: a QMediaDevices object opens the
    // sound server too (and warns where none runs). Each start looks again.
}

// The camera is a child object and outlives the session member during destruction, so it is
// stopped here while both still exist.
CameraFrameSource::~CameraFrameSource() { stop(); }

void CameraFrameSource::setVideoSink(QVideoSink *sink)
{
    if (m_sink == sink)
        return;
    // Without this, frames of the earlier sink would keep arriving beside those of the new one.
    // m_sink is a QPointer and turns null by itself when the view destroys a sink it lent.
    if (m_sink)
        disconnect(m_sink, nullptr, this, nullptr);
    m_sink = sink;
    if (!m_sink) {
        if (!m_ownSink)
            m_ownSink = new QVideoSink(this);
        m_sink = m_ownSink;
    }
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &CameraFrameSource::onFrame);
    m_session->setVideoSink(m_sink);
}

// Prepares a camera without starting it. The first device that reports the wanted side is taken;
// where none does, the system's default input stays chosen.
void CameraFrameSource::openCamera(bool front)
{
    QCameraDevice chosen = QMediaDevices::defaultVideoInput();
    const QCameraDevice::Position wanted = front ? QCameraDevice::FrontFace : QCameraDevice::BackFace;
    for (const QCameraDevice &device : QMediaDevices::videoInputs()) {
        if (device.position() == wanted) {
            chosen = device;
            break;
        }
    }
    if (m_camera) {
        // Disconnected first so that a late error of the old camera cannot be reported as the new
        // one's. Deferred deletion keeps it alive until the session has been given its successor.
        m_camera->disconnect(this);
        m_camera->stop();
        m_camera->deleteLater();
    }
    m_camera = new QCamera(chosen, this);
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString &text) {
        if (error != QCamera::NoError)
            setProblem(text.isEmpty() ? QStringLiteral("The camera could not be opened") : text);
    });
    // A medium resolution reads codes well without decoding large pictures.
    const QList<QCameraFormat> formats = chosen.videoFormats();
    // The first format from 640 to 1280 pixels wide wins: of 1920, 1280 and 640 in that order,
    // 1280 is used. If none fits, the camera keeps its own default.
    for (const QCameraFormat &format : formats) {
        if (format.resolution().width() <= 1280 && format.resolution().width() >= 640) {
            m_camera->setCameraFormat(format);
            break;
        }
    }
    m_session->setCamera(m_camera);
    m_front = front;
}

void CameraFrameSource::start()
{
    if (m_running)
        return;
    if (!m_sink)
        setVideoSink(nullptr);
    m_running = true;
    // An invalid timer lets the first frame after a start through without waiting.
    m_sinceDecode.invalidate();
    startCamera();
}

void CameraFrameSource::startCamera()
{
    // A camera opened earlier is reused, so after stop() the same device starts again.
    if (!m_camera) {
        if (QMediaDevices::videoInputs().isEmpty()) {
            setProblem(kNoCamera);
            return;
        }
        openCamera(m_front);
    }
    // The old problem is cleared before starting, so that an error raised by the start itself is
    // not wiped out.
    setProblem(QString());
    m_camera->start();
}

void CameraFrameSource::stop()
{
    m_running = false;
    if (m_camera)
        m_camera->stop();
}

void CameraFrameSource::switchCamera()
{
    if (QMediaDevices::videoInputs().isEmpty())
        return;
    // openCamera() stores the new side in m_front, so each call flips it. The new camera is
    // started only if the source was running.
    openCamera(!m_front);
    if (m_running)
        startCamera();
}

void CameraFrameSource::onFrame(const QVideoFrame &frame)
{
    if (!m_running || !frame.isValid())
        return;
    // At most one frame per 200 ms, or five a second, goes on. The check stands before toImage()
    // because that conversion is the costly part.
    if (m_sinceDecode.isValid() && m_sinceDecode.elapsed() < 200)
        return;
    m_sinceDecode.restart();
    const QImage image = frame.toImage();
    if (!image.isNull())
        Q_EMIT frameArrived(image);
}

// ---- scanner ----

namespace {
// Holds the one factory that all scanners share, built on first use. An empty factory means the
// camera, and a new one affects only scanners whose initState() has yet to run.
ScanNFTTicketScreenModel::SourceFactory &sourceFactory()
{
    static ScanNFTTicketScreenModel::SourceFactory factory;
    return factory;
}
} // namespace

void ScanNFTTicketScreenModel::setSourceFactory(SourceFactory factory) { sourceFactory() = std::move(factory); }

namespace {
int g_reportIntervalMs = ScanNFTTicketScreenModel::kReportIntervalMs;
} // namespace

void ScanNFTTicketScreenModel::setReportIntervalMs(int ms) { g_reportIntervalMs = ms; }
int ScanNFTTicketScreenModel::reportIntervalMs() { return g_reportIntervalMs; }

ScanNFTTicketScreenModel::ScanNFTTicketScreenModel(QObject *parent) : FFModel(parent) {}

void ScanNFTTicketScreenModel::setSignature(const QString &value)
{
    if (value == m_signature)
        return;
    m_signature = value;
    Q_EMIT inputsChanged();
}

void ScanNFTTicketScreenModel::setTokenId(const QString &value)
{
    if (value == m_tokenId)
        return;
    m_tokenId = value;
    Q_EMIT inputsChanged();
}

bool ScanNFTTicketScreenModel::usesCamera() const { return !sourceFactory(); }

void ScanNFTTicketScreenModel::initState(QObject *)
{
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("screen_name"), RouteNames::scanNFTTicket()}});
    // The source is created idle; setScanningQROn(true) starts it. Its problemChanged is passed on
    // as changed so that bindings read cameraProblem anew.
    m_source = sourceFactory() ? sourceFactory()(this) : new CameraFrameSource(this);
    connect(m_source, &TicketFrameSource::frameArrived, this, &ScanNFTTicketScreenModel::onFrame);
    connect(m_source, &TicketFrameSource::problemChanged, this, &ScanNFTTicketScreenModel::changed);
}

void ScanNFTTicketScreenModel::disposeState()
{
    // Makes the answer to a check still under way outdated, so it cannot alter a disposed screen.
    ++m_checkGeneration;
    if (m_source)
        m_source->stop();
}

void ScanNFTTicketScreenModel::attachVideoSink(QObject *sink)
{
    // The cast gives null for a source made by a factory, and before initState() has run; the sink
    // is then ignored.
    if (auto *camera = qobject_cast<CameraFrameSource *>(m_source))
        camera->setVideoSink(qobject_cast<QVideoSink *>(sink));
}

void ScanNFTTicketScreenModel::setScanningQROn(bool on)
{
    if (isDisposed())
        return;
    m_scanning = on;
    // Forgetting the last code lets the same ticket be checked again after scanning is switched.
    m_qrData.reset();
    if (on)
        m_showingResults = false;
    if (m_source) {
        if (on)
            m_source->start();
        else
            m_source->stop();
    }
    Q_EMIT changed();
}

void ScanNFTTicketScreenModel::toggleScanningCamera()
{
    if (!m_scanning)
        return;
    // The view is hidden during the switch and shown again about 10 ms later, from the event loop,
    // so that bindings see two separate changes.
    m_showScanner = false;
    Q_EMIT changed();
    if (m_source)
        m_source->switchCamera();
    QPointer<ScanNFTTicketScreenModel> self(this);
    QTimer::singleShot(10, this, [self] {
        if (!self || self->isDisposed())
            return;
        self->m_showScanner = true;
        Q_EMIT self->changed();
    });
}

bool ScanNFTTicketScreenModel::goBack()
{
    if (m_showingResults) {
        m_showingResults = false;
        Q_EMIT changed();
        return false;
    }
    if (m_scanning) {
        setScanningQROn(false);
        return true;
    }
    return false;
}

void ScanNFTTicketScreenModel::onFrame(const QImage &frame)
{
    if (!m_scanning)
        return;
    // Tested before decoding to spare the work. The timer restarts only when a code is found: with
    // the default interval, a code at 0 ms mutes frames until 1000 ms, while frames without a code
    // delay nothing.
    if (m_sinceReport.isValid() && m_sinceReport.elapsed() < reportIntervalMs())
        return;
    const std::optional<QString> code = QrCode::decode(frame);
    if (!code)
        return;
    m_sinceReport.restart();
    Q_EMIT codeReported(*code);
    onCodeRead(*code);
}

void ScanNFTTicketScreenModel::onCodeRead(const QString &code)
{
    if (!m_scanning || isDisposed())
        return;
    // The same code is sent once between two switches of scanning.
    if (m_qrData && *m_qrData == code)
        return;
    m_qrData = code;
    m_lastScanTime = Utils::getCurrentTime();
    check(code);
}

// Sends one code and turns the reply into a verdict. Scanning goes off before the request, so
// frames that still arrive are ignored by onFrame() and onCodeRead().
QCoro::Task<void> ScanNFTTicketScreenModel::check(QString code)
{
    QPointer<ScanNFTTicketScreenModel> self(this);
    const quint64 generation = ++m_checkGeneration;
    m_scanning = false;
    if (m_source)
        m_source->stop();
    m_checking = true;
    Q_EMIT changed();
    // The event's signature authorises the scan; the user's token is not sent.
    const ApiMap form{{QStringLiteral("sig"), m_signature}, {QStringLiteral("tokenId"), m_tokenId}, {QStringLiteral("qrData"), code}};
    const QJsonValue raw = co_await APIService::postRequest(NFTEndpoints::scanNFTTicket(), false, form);
    const ApiReply reply(raw);
    // A scan started meanwhile may have sent a newer code: only its verdict shows.
    if (!self || self->isDisposed() || self->m_checkGeneration != generation)
        co_return;
    if (reply.success()) {
        m_valid = true;
        m_owner = TicketScan::fromJson(reply.map()).owner;
    } else {
        // Any reply without success counts as an invalid ticket. The owner is cleared so that the
        // name from an earlier valid ticket does not appear beside this refusal.
        m_valid = false;
        m_owner.clear();
        if (reply.message().isValid())
            m_errorMessage = reply.message().toString();
    }
    m_checking = false;
    m_showingResults = true;
    Q_EMIT changed();
    Q_EMIT checkFinished();
}
