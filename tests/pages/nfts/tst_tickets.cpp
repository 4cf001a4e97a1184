// Event tickets against the local platform: the QR codes as drawn (decoded
// back from the pictures, error correction L), the ticket list (scanned and
// not, an empty list, a failed load that a successful refresh clears), and
// the door scanner fed generated pictures through its frame source: valid,
// already scanned, foreign and wrong-signature verdicts with their own
// owner, one code a second, a new scan while a check runs (the newer verdict shows), no user token on the scan;
// both screens in both layouts without QML warnings.

#include "ff/window_metrics.h"
#include "support/test_registry.h"
#include "common/utils/ui_timing.h"
#include "support/api_test_support.h"
#include "support/drop_platform.h"
#include "support/onboarding_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/resale_routes.h"

#include "common/notifiers/app_state.h"
#include "common/utils/qr_code.h"
#include "ff/frame_scheduler.h"
#include "main/ondrix_app.h"
#include "pages/nfts/ticketing/ticket_models.h"

#include <QJsonArray>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QScopeGuard>
#include <QPainter>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QtTest>

using namespace ApiTestSupport;
using testsupport::findItem;

namespace {

// The signature the platform accepts for this event: scanVerdicts sends "guessed" in its place and
// gets "This scan link is not valid." The two scanner page tests write the same text out in their
// QML, so a change here has to be made there too.
const QString kSignature = QStringLiteral("harbor-backstage-door-7f3a");
const QString kBackstage = QStringLiteral("0.0.7103");

// A picture as a phone shows a ticket: the code on a grey card, a little off centre.
QImage ticketPhoto(const QString &code)
{
    // The picture is filled whole before painting. The 300 pixel code at (170, 90) covers x from
    // 170 to 470 and y from 90 to 390, so grey is left on every side and no part of the code is
    // cut off.
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(0x2A, 0x2A, 0x2A));
    QPainter painter(&photo);
    painter.drawImage(QPointF(170, 90), QrCode::render(code, 300));
    return photo;
}

// The frames a test hands the scanner.
class FedFrames : public TicketFrameSource {
public:
    using TicketFrameSource::TicketFrameSource;
    // Starting and stopping only set the flag. No frame comes by itself, so a test reads from the
    // flag what the model asked for and decides itself when a picture arrives.
    void start() override { running = true; }
    void stop() override { running = false; }
    void switchCamera() override { ++switches; }
    // The signal goes out whether or not the source is running, and the model has handled the
    // frame by the time this returns: tests compare the number of reported codes on the very next
    // line.
    void show(const QImage &frame) { Q_EMIT frameArrived(frame); }
    bool running = false;
    int switches = 0;
};

// Counts the scans recorded since init() cleared the list. A request is recorded on arrival, so
// one whose answer is still held counts as well. Each comparison adds 0 or 1.
int scanRequests(FakePlatform &platform)
{
    int n = 0;
    for (const RecordedRequest &r : platform.requests())
        n += r.path == ResaleRoutes::kScan;
    return n;
}

} // namespace

// Runs the ticket screens and their models against one local platform shared by all cases. The
// platform, the toast recorder and the frame source factory last for the whole run; the session,
// the router and the QML harness are new for each case, so cases do not depend on each other's
// pages.
class TicketsTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    DropPlatform m_drops;
    std::unique_ptr<OnboardingTestSupport::ToastRecorder> m_toasts;
    std::unique_ptr<OnboardingTestSupport::RouterFixture> m_router;
    std::unique_ptr<QmlHarness> m_harness;
    // The source made last by the factory. The object that asked for it is its parent and owns it,
    // so this is a guarded pointer that turns null when the source is deleted with its model.
    QPointer<FedFrames> m_frames;

    QQuickItem *show(const QByteArray &qml, int width)
    {
        // Set before the item exists, so that its first bindings already see the width under test
        // instead of switching layout afterwards.
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        QQuickItem *item = m_harness->createInWindow("import QtQuick\nimport Ondrix.Pages.Nfts\n" + qml, QSize(width, 800));
        FrameScheduler::flush();
        return item;
    }

    // Gives a ready scanner without its page. Each caller deletes the model at its end; the test
    // object is its parent, so a model left behind by a failed check is still freed with the test
    // object.
    ScanNFTTicketScreenModel *scanner(const QString &signature = kSignature)
    {
        auto *model = new ScanNFTTicketScreenModel(this);
        // Signature and token id go in before init(), in the order a page with these properties
        // set would follow. The default signature is the accepted one.
        model->setSignature(signature);
        model->setTokenId(kBackstage);
        model->init(nullptr);
        return model;
    }

    // The two widths shared by the page tests: each data function just calls this, so both screens
    // run once at 1280 and once at 800 pixels.
    static void layouts()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("mobile") << 800;
    }

private slots:
    void initTestCase()
    {
        // Brings the UI's waits down to a tenth, so the polled checks below end sooner.
        UiTiming::setScale(0.1);
        QVERIFY(startPlatform(m_platform));
        m_toasts = std::make_unique<OnboardingTestSupport::ToastRecorder>();
        OndrixApp::installViews();
        // Has to be in place before the first scanner model is made. With no factory set, the
        // model turns to the machine's camera, as aMachineWithoutACameraSaysSo shows.
        ScanNFTTicketScreenModel::setSourceFactory([this](QObject *parent) {
            m_frames = new FedFrames(parent);
            return m_frames.data();
        });
    }

    void init()
    {
        resetSession(m_platform);
        m_drops.reset();
        m_drops.install(m_platform);
        // The same user stands in the access and the refresh token. The cases that expect "Nova
        // Lumen" as attendee rest on this; eventWithoutOwnTickets stores another user over it.
        storeTokens(validJwt(DropPlatform::kNova), validJwt(DropPlatform::kNova));
        store(QStringLiteral("userProfileKeyword"), QStringLiteral("nova-lumen"));
        m_router = std::make_unique<OnboardingTestSupport::RouterFixture>();
        m_router->router()->goNamed("HomeScreen");
        m_harness = std::make_unique<QmlHarness>();
        // Last, so that whatever the setup itself requested is not counted by scanRequests() or
        // found as the last request.
        m_platform.clearRequests();
    }

    void cleanup()
    {
        // The harness goes first, and its window and pages with it. What they left queued is then
        // run, while the router still exists; taking the router away earlier would leave pages
        // without it.
        m_harness.reset();
        FrameScheduler::flush();
        m_router.reset();
    }

    // ---- drawing ----

    void drawnCodesReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("side");
        QTest::newRow("ticket") << "OX-TICKET-7103-2-A9F2" << 200;
        QTest::newRow("address") << "https://ondrix.test/ScanNFTTicketScreen?signature=abc&tokenId=0.0.7103" << 300;
        QTest::newRow("long") << QString(180, QLatin1Char('7')) << 400;
        QTest::newRow("unicode") << QStringLiteral("Tïcket · Ᵽ 12.5 · 票") << 300;
    }
    // Draws each text and reads it back. The picture has to be exactly the size asked for,
    // whatever number of modules the text needs, and the code has to carry correction level M. The
    // "unicode" row has characters beyond Latin-1, which must survive encoding and reading
    // unchanged.
    void drawnCodesReadBack()
    {
        QFETCH(QString, text);
        QFETCH(int, side);
        const QImage image = QrCode::render(text, side);
        QCOMPARE(image.size(), QSize(side, side));
        const std::optional<QrCode::Decoded> read = QrCode::decodeCode(image);
        QVERIFY2(read, qPrintable(text));
        QCOMPARE(read->text, text);
        // The centre picture hides modules that the reader must restore through error correction.
        // Level M can restore about 15 percent of the codewords, so a lower level would leave less
        // room for the picture.
        QCOMPARE(read->errorCorrection, QStringLiteral("M"));
        // The centre picture is on it: the middle is not a bare module pattern.
        QVERIFY(image.pixelColor(side / 2, side / 2) != image.pixelColor(2, side / 2));
    }

    // Both refusals come back as a null image, not as an unreadable picture. The smallest QR code
    // is 21 modules wide, so 20 pixels cannot give each module even one pixel. Reading has its own
    // form of "nothing": an empty optional.
    void nothingIsDrawnForNothing()
    {
        QVERIFY(QrCode::render(QString(), 200).isNull());
        QVERIFY(QrCode::render(QStringLiteral("too small"), 20).isNull());
        QVERIFY(!QrCode::decode(QImage(100, 100, QImage::Format_RGB32)));
    }

    // The ticket card's code as its item paints it, at every whole size from
    // 120 to 800 pixels, reads back with the client's own reader. The painter
    // has the hints the scene graph gives an antialiased painted item.
    void ticketCodesReadBackAtEverySize()
    {
        // The address is the longest text and needs the most modules, so at 120 pixels it leaves
        // the fewest pixels to each module and is the hardest of the four to read.
        const QStringList codes{QStringLiteral("OX-TICKET-7103-2-A9F2"), QStringLiteral("OX-TICKET-7103-1-C77E"),
                                QStringLiteral("OX-TICKET-48213-117-0B3D"),
                                QStringLiteral("https://ondrix.test/ticket?token=0.0.7103&serial=2&code=A9F2")};
        // One item is used for every picture and painted straight into an image, without a window.
        // Text and size are therefore changed on a live item, which must not keep anything drawn
        // for the size before.
        QrCodeItem item;
        QStringList unread;
        int read = 0;
        for (const QString &code : codes) {
            item.setText(code);
            for (int side = 120; side <= 800; ++side) {
                item.setSize(QSizeF(side, side));
                QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
                picture.fill(Qt::transparent);
                {
                    // The painter has its own block because it must have finished with the picture
                    // before the reader looks at it.
                    QPainter painter(&picture);
                    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                           | QPainter::SmoothPixmapTransform);
                    item.paint(&painter);
                }
                // Compares with the expected text, so a code that reads as something else counts
                // as unread just like one that is not found.
                if (QrCode::decode(picture) == std::optional<QString>(code))
                    ++read;
                else
                    unread.append(QStringLiteral("%1 at %2 px").arg(code).arg(side));
            }
        }
        QCOMPARE(unread, QStringList());
        // From 120 to 800 there are 800 - 120 + 1 = 681 sizes, so four codes make 2724 pictures.
        // The count shows that the loops really ran; an empty list of failures alone would not.
        QCOMPARE(read, int(codes.size()) * 681);
    }

    // A camera frame the barcode library throws on (an 11 by 8 grey frame
    // trips its Aztec detector) is a frame without a code.
    void aFrameTheReaderThrowsOnIsNoCode()
    {
        const QImage frame(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + QStringLiteral("/tests/data/qr-frame-throws-11x8.pgm"));
        // Guards the file's path: without the variable or the file the image would be null, and a
        // null image has no code either, so the next check would pass without reaching the
        // library.
        QCOMPARE(frame.size(), QSize(11, 8));
        QVERIFY(!QrCode::decodeCode(frame));
        ScanNFTTicketScreenModel *model = scanner();
        model->setScanningQROn(true);
        QSignalSpy reported(model, &ScanNFTTicketScreenModel::codeReported);
        m_frames->show(frame);
        QCOMPARE(reported.count(), 0);
        // A frame without a code leaves the source running. Only a frame that reads as a code ends
        // the scan.
        QVERIFY(m_frames->running);
        // The scanner goes on reading the frames after it.
        QSignalSpy done(model, &ScanNFTTicketScreenModel::checkFinished);
        m_frames->show(ticketPhoto(QStringLiteral("OX-TICKET-7103-2-A9F2")));
        QCOMPARE(reported.count(), 1);
        // Waits for the answer before the model is deleted, so that no check is left running into
        // the next case.
        QTRY_COMPARE(done.count(), 1);
        delete model;
    }

    // ---- list ----

    void ticketCards_data() { layouts(); }
    void ticketCards()
    {
        QFETCH(int, width);
        QQuickItem *page = show("ViewNFTTicketsScreenWidget { tokenId: \"0.0.7103\" }", width);
        QVERIFY(page);
        auto *model = page->property("model").value<ViewNFTTicketsScreenModel *>();
        // init() only starts the load, so the count is polled. The list view builds its cards
        // later still and is polled on its own.
        QTRY_COMPARE(model->ticketCount(), 2);
        QCOMPARE(model->subtitle(), QStringLiteral("Harbor Nights Backstage"));
        QCOMPARE(model->attendeeName(), QStringLiteral("Nova Lumen"));
        QQuickItem *list = findItem(page, "ticketList");
        QTRY_COMPARE(list->property("count").toInt(), 2);
        QTRY_VERIFY(findItem(page, "ticketQrCode"));
        QQuickItem *qr = findItem(page, "ticketQrCode");
        // The card exists before it has its final size. Grabbing it earlier could catch a code too
        // small to read.
        QTRY_VERIFY(qr->width() > 100 && qr->isVisible());
        // Whole pixels wide, so its picture is not resampled on screen.
        QCOMPARE(qr->width(), std::round(qr->width()));
        // What is on screen reads back as the ticket's code.
        QSharedPointer<QQuickItemGrabResult> grab = qr->grabToImage();
        QVERIFY(grab);
        // The grab is made when the scene is next rendered, so the image stays null until the
        // event loop has run. The result object must be kept until then.
        QTRY_VERIFY(!grab->image().isNull());
        QCOMPARE(QrCode::decode(grab->image()), std::optional<QString>(QStringLiteral("OX-TICKET-7103-2-A9F2")));
        const QList<EventTicket> tickets = model->tickets();
        // The event has one ticket of each kind, so both forms of the text are covered: the fixed
        // words and the formatted time of the scan.
        QCOMPARE(tickets.at(0).scannedText(), QStringLiteral("Not scanned"));
        QCOMPARE(tickets.at(1).scannedText(), QStringLiteral("Dec 12 2026 20:14"));
        QCOMPARE(findItem(page, "ticketScanned")->property("value").toString(), QStringLiteral("Not scanned"));
        CHECK_NO_MESSAGES(*m_harness);
    }

    // Walks one model through failure, success and failure again. The message and the cards
    // exclude each other: a good load has to take the message away, and a later failure has to
    // bring it back although two tickets were loaded before.
    void failedLoadThenRefreshShowsTickets()
    {
        bool fail = true;
        // The flag is captured by reference, so setting it below changes the next answer without
        // installing a new shape. Requests to other paths keep their normal reply.
        m_drops.setShape([&fail](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == ResaleRoutes::kTickets && fail)
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Tickets are unavailable."}}, 503);
            return reply;
        });
        ViewNFTTicketsScreenModel model;
        model.setTokenId(kBackstage);
        model.init(nullptr);
        QTRY_VERIFY(model.hasMessage() && !model.isLoading());
        QCOMPARE(model.message(), QStringLiteral("Tickets are unavailable."));
        // Without a loaded event there is no name to show, so the subtitle falls back to the token
        // id. In ticketCards the same property gives "Harbor Nights Backstage".
        QCOMPARE(model.subtitle(), kBackstage);
        // The failure is told inside the page by the message alone; a toast would say it twice.
        QCOMPARE(m_toasts->count(), 0);
        fail = false;
        await(model.load(false));
        QVERIFY(!model.hasMessage());
        QCOMPARE(model.ticketCount(), 2);
        // A failure after that hides the cards behind the message again.
        fail = true;
        await(model.load(false));
        QVERIFY(model.hasMessage());
    }

    // Signed in as another user, the model gets no tickets and says so through the same message
    // property that a failed load uses. The text tells the two apart.
    void eventWithoutOwnTickets()
    {
        storeTokens(validJwt(DropPlatform::kSam), validJwt(DropPlatform::kSam));
        ViewNFTTicketsScreenModel model;
        model.setTokenId(kBackstage);
        model.init(nullptr);
        QTRY_VERIFY(model.hasMessage());
        QCOMPARE(model.message(), QStringLiteral("You hold no tickets for this event."));
        QCOMPARE(model.ticketCount(), 0);
    }

    // ---- scanner ----

    void scanVerdicts_data()
    {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("message");
        // The first two rows differ in the ticket's holder while the signed-in user stays the
        // same, which shows that the owner comes from the scanned ticket and not from the session.
        QTest::newRow("valid") << kSignature << "OX-TICKET-7103-2-A9F2" << true << "Nova Lumen" << QString();
        QTest::newRow("other holder") << kSignature << "OX-TICKET-7103-1-C77E" << true << "The Harbor Lights" << QString();
        QTest::newRow("already scanned") << kSignature << "OX-TICKET-7103-2-B41C" << false << QString()
                                         << "This ticket was already scanned on Dec 12 2026 20:14.";
        // The scanner does not judge the code itself: even an address is sent as it was read, and
        // the refusal comes from the platform.
        QTest::newRow("foreign code") << kSignature << "https://example.test/not-a-ticket" << false << QString()
                                      << "This ticket does not belong to this event.";
        QTest::newRow("wrong signature") << "guessed" << "OX-TICKET-7103-2-A9F2" << false << QString()
                                         << "This scan link is not valid.";
    }
    // Follows one picture the whole way: the frame is read, the source stops, the code is sent
    // with signature and token id, and the answer becomes a verdict with an owner or a message.
    void scanVerdicts()
    {
        QFETCH(QString, signature);
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QFETCH(QString, owner);
        QFETCH(QString, message);
        ScanNFTTicketScreenModel *model = scanner(signature);
        QVERIFY(m_frames);
        model->setScanningQROn(true);
        QVERIFY(m_frames->running);
        QSignalSpy done(model, &ScanNFTTicketScreenModel::checkFinished);
        m_frames->show(ticketPhoto(code));
        // Both checks hold as soon as the frame is handled, before any answer. The camera must not
        // go on reading while the ticket it just saw is being checked.
        QVERIFY(!m_frames->running);
        QVERIFY(model->isCheckingTicket());
        // The count is looked at first because wait() sees only signals that come after it is
        // called; a verdict already in would make it run into its timeout.
        QVERIFY(done.count() == 1 || done.wait(testsupport::kWaitTimeoutMs));
        QVERIFY(model->showingScanResults());
        QCOMPARE(model->isTicketValid(), valid);
        QCOMPARE(model->ticketOwner(), owner);
        if (!valid)
            QCOMPARE(model->scanErrorMessage(), message);
        // Taking the last request also shows that nothing else is sent after the scan.
        const RecordedRequest sent = m_platform.requests().last();
        QCOMPARE(sent.path, ResaleRoutes::kScan);
        QCOMPARE(sent.fieldNames(), (QStringList{"sig", "tokenId", "qrData", "is_mobile_app"}));
        QCOMPARE(sent.field("qrData"), code);
        // The signature authorises the scan, not the signed-in user.
        QCOMPARE(sent.header("authorization"), QByteArray("None"));
        delete model;
    }

    void aValidCodeCountsOnce()
    {
        ScanNFTTicketScreenModel *model = scanner();
        model->setScanningQROn(true);
        QSignalSpy done(model, &ScanNFTTicketScreenModel::checkFinished);
        m_frames->show(ticketPhoto(QStringLiteral("OX-TICKET-7103-2-A9F2")));
        QTRY_COMPARE(done.count(), 1);
        QVERIFY(model->isTicketValid());
        QCOMPARE(model->ticketOwner(), QStringLiteral("Nova Lumen"));
        // "Scan again": the same ticket is sent again and now refused, and
        // the verdict shows no owner from the check before.
        model->setScanningQROn(true);
        QVERIFY(!model->showingScanResults());
        // Reported codes are a second apart; the test does not wait for it.
        model->onCodeRead(QStringLiteral("OX-TICKET-7103-2-A9F2"));
        QTRY_COMPARE(done.count(), 2);
        QVERIFY(!model->isTicketValid());
        QVERIFY(model->ticketOwner().isEmpty());
        QVERIFY(model->scanErrorMessage().startsWith(QLatin1String("This ticket was already scanned on ")));
        // Both scans reached the platform, so the refusal is the platform's answer and not a
        // memory kept in the scanner.
        QCOMPARE(scanRequests(m_platform), 2);
        delete model;
    }

    void aNewScanMayStartWhileACheckRunsAndOneCodeASecond()
    {
        // A held reply leaves its request recorded but unanswered until releaseHeld(), which keeps
        // the first check running for as long as the case needs.
        m_drops.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == ResaleRoutes::kScan)
                reply.holdOpen = true;
            return reply;
        });
        // A report holds off the next for longer than this machine takes to check one.
        ScanNFTTicketScreenModel::setReportIntervalMs(600000);
        ScanNFTTicketScreenModel *model = scanner();
        model->setScanningQROn(true);
        QSignalSpy reported(model, &ScanNFTTicketScreenModel::codeReported);
        m_frames->show(ticketPhoto(QStringLiteral("OX-TICKET-7103-2-A9F2")));
        QCOMPARE(reported.count(), 1);
        // The first request must have arrived before the second code is read; otherwise it would
        // not be certain which of the two is the older.
        QTRY_COMPARE(m_platform.heldCount(), 1);
        QVERIFY(!model->scanningQROn());
        // Within the second after a report, frames are not even read.
        model->setScanningQROn(true);
        QVERIFY(model->scanningQROn());
        QVERIFY(model->isCheckingTicket());
        m_frames->show(ticketPhoto(QStringLiteral("OX-TICKET-7103-1-C77E")));
        // The second picture carries a different code, so it is the pause after a report that
        // stops it and not a comparison with the code before.
        QCOMPARE(reported.count(), 1);
        // A new scan while the first ticket is still checked sends its code;
        // only the newer verdict shows, whichever answer comes first.
        model->onCodeRead(QStringLiteral("OX-TICKET-7103-1-C77E"));
        QTRY_COMPARE(m_platform.heldCount(), 2);
        QCOMPARE(scanRequests(m_platform), 2);
        QSignalSpy done(model, &ScanNFTTicketScreenModel::checkFinished);
        m_drops.setShape(nullptr);
        m_platform.releaseHeld();
        // Both answers are released together but only one verdict is announced. The count is
        // compared again once nothing is held, to catch a late signal from the older check.
        QTRY_COMPARE(done.count(), 1);
        QTRY_COMPARE(m_platform.heldCount(), 0);
        QCOMPARE(done.count(), 1);
        QCOMPARE(m_platform.requests().last().field("qrData"), QStringLiteral("OX-TICKET-7103-1-C77E"));
        QVERIFY(model->isTicketValid());
        QCOMPARE(model->ticketOwner(), QStringLiteral("The Harbor Lights"));
        QVERIFY(!model->isCheckingTicket());
        QVERIFY(model->showingScanResults());
        // The interval belongs to the class and not to this model, so later cases would inherit
        // the ten minutes.
        ScanNFTTicketScreenModel::setReportIntervalMs(ScanNFTTicketScreenModel::kReportIntervalMs);
        delete model;
    }

    void sameCodeTwiceWhileScanningIsSentOnce()
    {
        ScanNFTTicketScreenModel *model = scanner();
        model->setScanningQROn(true);
        model->onCodeRead(QStringLiteral("OX-TICKET-7103-1-C77E"));
        // Attached after the code is handed over, which works only as long as the verdict comes
        // later through the event loop.
        QSignalSpy done(model, &ScanNFTTicketScreenModel::checkFinished);
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(scanRequests(m_platform), 1);
        delete model;
    }

    // goBack() returns whether it had something to leave: false in the idle view, true when it
    // ended a scan, and then the source is stopped too. Switching the camera reaches the source at
    // once, while the scanner view is taken away for a moment and comes back by itself.
    void goBackAndSwitchCamera()
    {
        ScanNFTTicketScreenModel *model = scanner();
        QVERIFY(!model->goBack());
        model->setScanningQROn(true);
        model->toggleScanningCamera();
        QVERIFY(!model->showScanner());
        QCOMPARE(m_frames->switches, 1);
        QTRY_VERIFY(model->showScanner());
        QVERIFY(model->goBack());
        QVERIFY(!model->scanningQROn());
        QVERIFY(!m_frames->running);
        delete model;
    }

    // On a machine without a camera the scanner's box says so, in place of
    // a black box and "Scanning..." forever.
    void aMachineWithoutACameraSaysSo()
    {
        if (!QMediaDevices::videoInputs().isEmpty())
            QSKIP("this machine has a camera");
        ScanNFTTicketScreenModel::setSourceFactory({});
        // A failed check returns from the function at once, so the factory is put back by a guard.
        // Otherwise every later scanner would look for a real camera.
        auto restore = qScopeGuard([this] {
            ScanNFTTicketScreenModel::setSourceFactory([this](QObject *parent) {
                m_frames = new FedFrames(parent);
                return m_frames.data();
            });
        });
        QQuickItem *page = show("ScanNFTTicketScreenWidget { signature: \"harbor-backstage-door-7f3a\"; tokenId: \"0.0.7103\" }", 1280);
        QVERIFY(page);
        auto *model = page->property("model").value<ScanNFTTicketScreenModel *>();
        QVERIFY(model && model->usesCamera());
        QTest::mouseClick(page->window(), Qt::LeftButton, {}, testsupport::centreOf(findItem(page, "scanMainButton")));
        QTRY_VERIFY(model->scanningQROn());
        QTRY_VERIFY(findItem(page, "scannerProblem")->isVisible());
        QCOMPARE(findItem(page, "scannerProblem")->property("text").toString(), QStringLiteral("No camera found"));
        QVERIFY(!findItem(page, "scannerState")->isVisible());
        // Switching finds no other camera either.
        model->toggleScanningCamera();
        QTRY_VERIFY(model->showScanner());
        QCOMPARE(model->cameraProblem(), QStringLiteral("No camera found"));
        // Back in the idle view and on again: still said.
        QVERIFY(model->goBack());
        model->setScanningQROn(true);
        QCOMPARE(model->cameraProblem(), QStringLiteral("No camera found"));
        // Asking for the machine's devices wakes the sound service, which
        // this machine has not: nothing else is said.
        for (const QString &message : m_harness->messages())
            QVERIFY2(message.startsWith(QLatin1String("PulseAudioService:")), qPrintable(message));
        m_harness->clearMessages();
    }

    void scannerViews_data() { layouts(); }
    // Drives the scanner through its page, with a real mouse click and a fed picture, and checks
    // what the items show. The button's text goes from "CLICK TO SCAN" to "SCAN AGAIN" once a
    // verdict is up.
    void scannerViews()
    {
        QFETCH(int, width);
        QQuickItem *page = show("ScanNFTTicketScreenWidget { signature: \"harbor-backstage-door-7f3a\"; tokenId: \"0.0.7103\" }", width);
        QVERIFY(page);
        auto *model = page->property("model").value<ScanNFTTicketScreenModel *>();
        QVERIFY(model && m_frames);
        QCOMPARE(findItem(page, "scanMainButton")->property("text").toString(), QStringLiteral("CLICK TO SCAN"));
        QTest::mouseClick(page->window(), Qt::LeftButton, {}, testsupport::centreOf(findItem(page, "scanMainButton")));
        QTRY_VERIFY(model->scanningQROn());
        QTRY_VERIFY(findItem(page, "scannerBox")->isVisible());
        QCOMPARE(findItem(page, "scannerState")->property("text").toString(), QStringLiteral("Scanning..."));
        // Made before the frame is shown, so that a quick answer cannot be missed.
        QSignalSpy done(model, &ScanNFTTicketScreenModel::checkFinished);
        m_frames->show(ticketPhoto(QStringLiteral("OX-TICKET-7103-2-A9F2")));
        QTRY_COMPARE(done.count(), 1);
        QTRY_VERIFY(findItem(page, "scanResults")->isVisible());
        QCOMPARE(findItem(page, "scanVerdict")->property("text").toString(), QStringLiteral("Ticket Is Valid"));
        QCOMPARE(findItem(page, "scanOwner")->property("value").toString(), QStringLiteral("Nova Lumen"));
        QCOMPARE(findItem(page, "scanMainButton")->property("text").toString(), QStringLiteral("SCAN AGAIN"));
        CHECK_NO_MESSAGES(*m_harness);
    }
};

ONDRIX_TEST_MAIN(TicketsTest)
#include "tst_tickets.moc"
