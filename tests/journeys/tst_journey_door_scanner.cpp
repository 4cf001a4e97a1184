// The door of an event: The Harbor Lights, who run the Backstage event of
// Harbor Nights, sign in, copy the private scan address from the tier's
// event panel and open it; the scanner reads the ticket held to the camera,
// says it is valid and whose it is, and the same ticket shown again is
// refused as scanned already; a ticket of another event is refused too.
// The camera is the one native piece here: the pictures it takes are given
// by a frame source that shows the held ticket's QR code.
#include "support/test_registry.h"

#include "common/utils/qr_code.h"
#include "pages/nfts/ticketing/ticket_models.h"
#include "support/journey_fixture.h"
#include "support/journey_steps.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtTest>

using journeys::JourneyFixture;

namespace {

// What the camera sees: the ticket held up to it (a QR code on a phone's
// dark screen, a little off centre), a few pictures a second while it runs.
class HeldTicket : public TicketFrameSource {
public:
    explicit HeldTicket(QObject *parent) : TicketFrameSource(parent)
    {
        m_frames.setInterval(120);
        QObject::connect(&m_frames, &QTimer::timeout, this, [this] {
            if (!m_photo.isNull())
                Q_EMIT frameArrived(m_photo);
        });
    }
    void start() override { m_frames.start(); }
    void stop() override { m_frames.stop(); }
    bool running() const { return m_frames.isActive(); }

    void hold(const QString &code)
    {
        QImage photo(640, 480, QImage::Format_RGB32);
        photo.fill(QColor(0x22, 0x22, 0x22));
        QPainter painter(&photo);
        painter.drawImage(QPointF(190, 70), QrCode::render(code, 300));
        painter.end();
        m_photo = photo;
    }

private:
    QTimer m_frames;
    QImage m_photo;
};

// demo/data/drops.json: nova-lumen's Backstage ticket, not scanned yet.
const QString kNovasTicket = QStringLiteral("OX-TICKET-7103-2-A9F2");
const QString kSignature = QStringLiteral("harbor-backstage-door-7f3a");
const QString kBackstageToken = QStringLiteral("0.0.7103");

} // namespace

class TestJourneyDoorScanner : public QObject {
    Q_OBJECT

    JourneyFixture f;
    QPointer<HeldTicket> m_camera;
    QString m_scanAddress;
    QString m_held;

    QString verdict() const
    {
        QQuickItem *shown = f.shown(QStringLiteral("scanVerdict"));
        return shown ? shown->property("text").toString() : QString();
    }

    // The value of the result line `name` (its second text), or empty.
    QString resultLine(const QString &name) const
    {
        QQuickItem *line = f.shown(name);
        const QStringList texts = line ? f.shownTexts(line) : QStringList();
        return texts.value(1);
    }

    // Holds `code` to the camera and starts a scan with the main button;
    // waits for the verdict of that code's own check.
    bool scan(const QString &code, bool byKeyboard)
    {
        m_held = code;
        if (m_camera)
            m_camera->hold(code);
        QQuickItem *button = f.waitForShown(QStringLiteral("scanMainButton"));
        if (!button)
            return false;
        if (byKeyboard) {
            if (!journeys::tabTo(f, QStringLiteral("scanMainButton"), 30))
                return false;
            f.key(Qt::Key_Return);
        } else if (!f.click(button)) {
            return false;
        }
        if (!f.waitForShown(QStringLiteral("scannerBox")))
            return false;
        // The camera is open while scanning; the check closes it.
        if (!f.waitFor([&] { return m_camera && m_camera->running(); }, QStringLiteral("the camera opening")))
            return false;
        return f.waitForShown(QStringLiteral("scanResults")) && f.waitForGone(QStringLiteral("scannerBox"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        ScanNFTTicketScreenModel::setSourceFactory([this](QObject *parent) {
            m_camera = new HeldTicket(parent);
            if (!m_held.isEmpty())
                m_camera->hold(m_held);
            return m_camera.data();
        });
        QVERIFY2(f.start(JourneyFixture::Session::SignedOut), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Sign In")), qPrintable(f.error()));
        QVERIFY2(journeys::signInByKeyboard(f, QStringLiteral("harbor@ondrix.test"), QStringLiteral("HarborDemo#1")),
                 qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase()
    {
        f.stop();
        ScanNFTTicketScreenModel::setSourceFactory({});
    }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void organiserCopiesTheScanAddress()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Discover"), QStringLiteral("/DiscoverScreen")), qPrintable(f.error()));
        QQuickItem *strip = f.waitForShown(QStringLiteral("discoverTabStrip"));
        QVERIFY2(strip, qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Collectible Drops"), strip), qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Harbor Nights"), f.shown(QStringLiteral("discoverContent"))), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("tierBadge")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("dropSpinner")), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("collectibleTour")), qPrintable(f.error()));
        QQuickItem *backstage = journeys::openDropTier(f, QStringLiteral("Harbor Nights"), QStringLiteral("Backstage"));
        QVERIFY2(backstage, qPrintable(f.error()));
        // Only the event's creator is offered the scan address.
        QQuickItem *share = journeys::inDropTier(f, backstage, QStringLiteral("shareScanUrlButton"));
        QVERIFY2(share, qPrintable(f.error()));
        QVERIFY2(f.click(share), qPrintable(f.error()));
        QQuickItem *title = f.waitForText(QStringLiteral("Share ticket scan url"));
        QVERIFY2(title, qPrintable(f.error()));
        QQuickItem *sheet = journeys::settledSheetAround(f, title);
        QVERIFY2(sheet, qPrintable(f.error()));
        QQuickItem *link = f.waitForShown(QStringLiteral("shareLinkText"), sheet);
        QVERIFY2(link, qPrintable(f.error()));
        const QString shown = link->property("text").toString();
        QCOMPARE(shown, f.platform().origin() + QStringLiteral("/ScanNFTTicketScreen?signature=") + kSignature
                            + QStringLiteral("&tokenId=") + kBackstageToken);
        QVERIFY2(f.shoot(QStringLiteral("scan-address")), qPrintable(f.error()));
        // Copied as the organiser would, to open it at the door.
        QVERIFY2(f.clickShown(QStringLiteral("copyGlyph"), sheet), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return QGuiApplication::clipboard()->text() == shown; }, QStringLiteral("the address copied")),
                 qPrintable(f.error()));
        m_scanAddress = QGuiApplication::clipboard()->text();
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("shareLinkText")), qPrintable(f.error()));
        // The copy's toast is a success, not an error; it may stay a while.
    }

    void ticketIsValidOnceAndThenUsed()
    {
        if (m_scanAddress.isEmpty())
            QSKIP("the scan address was not copied");
        // The system opens the address with the program, which shows the scanner.
        QVERIFY2(f.openAppLink(m_scanAddress), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Scan Ticket QR")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("CLICK TO SCAN")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("scanner-idle")), qPrintable(f.error()));

        // Nova's ticket: valid, hers.
        QVERIFY2(scan(kNovasTicket, true), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return verdict() == QStringLiteral("Ticket Is Valid"); },
                           QStringLiteral("the ticket found valid (shown: %1)").arg(verdict())),
                 qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return resultLine(QStringLiteral("scanOwner")) == QStringLiteral("Nova Lumen"); },
                           QStringLiteral("the attendee named (shown: %1)").arg(resultLine(QStringLiteral("scanOwner")))),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForText(kBackstageToken, f.shown(QStringLiteral("scanResults"))), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("scanner-valid")), qPrintable(f.error()));

        // The same ticket again: used, and no owner shown from the check before.
        QVERIFY2(f.waitForText(QStringLiteral("SCAN AGAIN")), qPrintable(f.error()));
        QVERIFY2(scan(kNovasTicket, false), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return verdict() == QStringLiteral("Scan Error"); },
                           QStringLiteral("the second scan refused (shown: %1)").arg(verdict())),
                 qPrintable(f.error()));
        QQuickItem *message = f.waitForShown(QStringLiteral("scanErrorMessage"));
        QVERIFY2(message, qPrintable(f.error()));
        QVERIFY2(message->property("text").toString().startsWith(QStringLiteral("This ticket was already scanned on ")),
                 qPrintable(message->property("text").toString()));
        QVERIFY2(!f.shown(QStringLiteral("scanOwner")), "a refused ticket shows an attendee");
        QVERIFY2(f.shoot(QStringLiteral("scanner-used")), qPrintable(f.error()));

        // A code of no ticket of this event.
        QVERIFY2(scan(QStringLiteral("OX-TICKET-7101-3-0000"), false), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
            QQuickItem *text = f.shown(QStringLiteral("scanErrorMessage"));
            return text && text->property("text").toString() == QStringLiteral("This ticket does not belong to this event.");
        }, QStringLiteral("a foreign ticket refused")),
                 qPrintable(f.error()));
        // Each check went to the platform once, with the event's signature.
        int checks = 0;
        for (const RecordedRequest &request : f.platform().requests(QStringLiteral("/api/v1/nft/scan-nft-ticket"))) {
            ++checks;
            QCOMPARE(request.field(QStringLiteral("sig")), kSignature);
            QCOMPARE(request.field(QStringLiteral("tokenId")), kBackstageToken);
        }
        QCOMPARE(checks, 3);

        // "Go back" on a result leaves the scanner for the page before it.
        QVERIFY2(f.clickShown(QStringLiteral("scanGoBack")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("scanMainButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("dropRightPane")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyDoorScanner)
#include "tst_journey_door_scanner.moc"
