// The report-song sheet against the local platform: a reason is required,
// "Other" needs details, the report carries the reason's key and the trimmed
// text, the platform's own message is shown, and the sheet closes with
// "refresh" only when the platform took the report.

#include "support/test_registry.h"
#include "common/utils/ui_timing.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"

#include "components/shared/dropups/dropup_views.h"
#include "components/shared/dropups/media_action_dropups/media_action_views.h"
#include "components/shared/dropups/media_action_dropups/report_song_dropup_model.h"

#include <QtTest>

using namespace ApiTestSupport;
using namespace MediaTestSupport;
using OnboardingTestSupport::ToastRecorder;

namespace {
// The rows that send nothing expect a request count of 0 for this path, so it has to stay the path
// the sheet posts to; the sending rows look up their request by it as well.
const QString kReport = QStringLiteral("/api/v1/song-report");
}

// QtTest runs initTestCase() once, then init() and cleanup() around each test function and each
// data row. The platform, harness and window live through the whole run, so whatever a test
// changes in them has to be put back by init().
class TestReportSongDropup : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    // Built from the harness above it, so it must go first. Members are destroyed in reverse order
    // of declaration, and cleanupTestCase() keeps the same order.
    std::unique_ptr<SheetWindow> m_sheets;
    FakePlatform m_platform;
    MediaPlatform m_media;
    ToastRecorder m_toasts;

private Q_SLOTS:
    void initTestCase()
    {
        // Sheets open and close in a tenth of their time.
        UiTiming::setScale(0.1);
        QVERIFY(startPlatform(m_platform));
        DropupViews::install();
        MediaActionViews::install();
        m_h = std::make_unique<QmlHarness>();
        m_sheets = std::make_unique<SheetWindow>(*m_h);
        QVERIFY(QTest::qWaitForWindowExposed(m_sheets->window()));
    }
    // The toasts are emptied so that a later wait for a count above 0 can only be met by the
    // test's own toast. The messages are cleared last, which keeps anything logged by the resets
    // out of the check in cleanup().
    void init()
    {
        resetSession(m_platform);
        m_media.reset();
        m_media.install(m_platform);
        m_sheets->resize(1280);
        m_toasts.clear();
        m_h->clearMessages();
    }
    // QtTest calls this after a failed test too, so a sheet left open does not reach the next one.
    // Closing comes before the check so that messages logged while a sheet closes count as well.
    void cleanup()
    {
        m_sheets->closeAll();
        CHECK_NO_MESSAGES(*m_h);
    }
    void cleanupTestCase()
    {
        m_sheets.reset();
        m_h.reset();
    }

    // An empty sentType ends the checks in reports() early. The refused row has a sentType but
    // closes false: the request goes out and the sheet still stays.
    void reports_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("reason"); // a label, or empty for none
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("sentType"); // empty: nothing sent
        QTest::addColumn<QString>("sentText");
        QTest::addColumn<bool>("closes");
        const QByteArray lena = MediaPlatform::kLena;
        // The text is filled in on purpose: it does not stand in for a reason.
        QTest::newRow("no reason, whatever the text") << lena << QString() << "It is not theirs" << "Error"
                                                      << "Please select a reason" << QString() << QString() << false;
        // Three blanks count as no details, so the check works on the trimmed text.
        QTest::newRow("other without details") << lena << "Other" << "   " << "Error"
                                               << "Please provide additional details about your report" << QString()
                                               << QString() << false;
        // The two blanks on each side are gone from the text that is sent, while those between the
        // words stay.
        QTest::newRow("other with details") << lena << "Other" << "  Sounds like a copy  " << "Success"
                                            << "Thank you, we will look into this song." << "other"
                                            << "Sounds like a copy" << true;
        // Details are optional for a reason other than "Other"; report_text is then sent empty,
        // not left out.
        QTest::newRow("spam, no text") << lena << "Spam" << "" << "Success"
                                       << "Thank you, we will look into this song." << "spam" << "" << true;
        QTest::newRow("copyright") << lena << "Copyright Violation" << "mine" << "Success"
                                   << "Thank you, we will look into this song." << "copyright" << "mine" << true;
        // The refusal comes from the platform and not from a check in the sheet, so a request with
        // "inappropriate" is recorded.
        QTest::newRow("the owner is refused") << QByteArray(MediaPlatform::kOmar) << "Inappropriate Content" << ""
                                              << "Oops" << "You cannot report your own song." << "inappropriate" << ""
                                              << false;
    }

    void reports()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, reason);
        QFETCH(QString, details);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, sentType);
        QFETCH(QString, sentText);
        QFETCH(bool, closes);
        // The user differs from row to row, so signing in happens here and not in init().
        signInAs(user, QString());
        const QJsonObject song = m_media.song(901, QStringLiteral("lena-listener"));
        QQuickItem *content = m_sheets->open(ReportSongDropupModel::widget(song));
        auto *model = modelOf<ReportSongDropupModel>(content);
        QVERIFY(model);
        QCOMPARE(model->title(), QStringLiteral("Report Morning Tide"));
        // A marker that no expected close produces. It stays "open" while the sheet is up and
        // becomes "refresh" when the route closes with that value; closing with anything else
        // fails the comparison below.
        QVariant result = QStringLiteral("open");
        // A sheet left open closes after this function, in cleanup: the
        // connection must end with `result`.
        QObject listening;
        // Connected after open(), when top() is the route of this sheet. `listening` is declared
        // after `result` and so is destroyed first, which drops the connection before the captured
        // reference dangles.
        connect(SheetPresenter::instance().top(), &DropupRoute::closed, &listening, [&result](const QVariant &r) { result = r; });

        if (!reason.isEmpty()) {
            // Picked from the drop-down the way a user picks it.
            QObject *dropDown = content->property("reasonDropDown").value<QObject *>();
            // A QML function with untyped parameters takes QVariant arguments, hence the Q_ARG
            // type. The index comes from the model's labels, so the drop-down has to list them in
            // the same order; the comparison below shows that the pick reached the model.
            QVERIFY(QMetaObject::invokeMethod(dropDown, "chooseAt",
                                              Q_ARG(QVariant, model->reasonLabels().indexOf(reason))));
            QCOMPARE(model->reasonController()->value().toString(), reason);
        }
        model->detailsController()->setText(details);
        m_sheets->click(content->property("reportButton").value<QQuickItem *>());
        // Both outcomes end in a toast, the sheet's own checks as well as the platform's reply, so
        // one wait serves every row.
        QTRY_VERIFY(m_toasts.count() > 0);
        QCOMPARE(m_toasts.last().title, title);
        QCOMPARE(m_toasts.last().message, message);
        // The sheet's own complaints, titled "Error", show for 3000 ms; "Success" and "Oops"
        // follow a reply and show for 5000 ms.
        QCOMPARE(m_toasts.last().durationMs, title == QLatin1String("Error") ? 3000 : 5000);
        QTRY_COMPARE(result, closes ? QVariant(QStringLiteral("refresh")) : QVariant(QStringLiteral("open")));

        if (sentType.isEmpty()) {
            // Read after the toast, when the sheet has already decided not to send.
            QCOMPARE(m_platform.requestCount(kReport), 0);
            return;
        }
        const RecordedRequest sent = m_platform.lastRequest(kReport);
        // Compared as a list, so the order of the fields counts and an extra field fails.
        QCOMPARE(sent.fieldNames(), (QStringList{"song_id", "report_type", "report_text", "is_mobile_app"}));
        QCOMPARE(sent.field("song_id"), QStringLiteral("901"));
        QCOMPARE(sent.field("report_type"), sentType);
        QCOMPARE(sent.field("report_text"), sentText);
        // After a refusal the form is as the user left it, with the details as typed and not the
        // trimmed copy that was sent.
        if (!closes) {
            QCOMPARE(model->selectedReasonKey(), sentType);
            QCOMPARE(model->detailsController()->text(), details);
        }
    }

    // Reasons are chosen by label here and read back as keys. Passing from "Spam" to "Other" must
    // not clear the details, although only "Other" requires them.
    void changingTheReasonKeepsTheText()
    {
        signInAs(MediaPlatform::kLena, QString());
        QQuickItem *content = m_sheets->open(ReportSongDropupModel::widget(m_media.song(901, "lena-listener")));
        auto *model = modelOf<ReportSongDropupModel>(content);
        QVERIFY(model);
        model->chooseReason(QStringLiteral("Spam"));
        model->detailsController()->setText(QStringLiteral("typed"));
        model->chooseReason(QStringLiteral("Other"));
        QCOMPARE(model->selectedReasonKey(), QStringLiteral("other"));
        QCOMPARE(model->detailsController()->text(), QStringLiteral("typed"));
        // The exact order matters too, as reports() picks from the drop-down by the index in this
        // list.
        QCOMPARE(model->reasonLabels(),
                 (QStringList{"Copyright Violation", "Inappropriate Content", "Spam", "Other"}));
    }

    void everyLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("side sheet") << 1280;
        QTest::newRow("bottom sheet") << 800;
    }
    // The window gets its width before the sheet opens, so the sheet is laid out for that width
    // from the start. The 800 row replaces the 1280 set by init().
    void everyLayout()
    {
        QFETCH(int, width);
        m_sheets->resize(width);
        QQuickItem *content = m_sheets->open(ReportSongDropupModel::widget(m_media.song(901, "lena-listener")));
        QVERIFY(content);
        QCOMPARE(m_sheets->item("reportTitle")->property("text").toString(), QStringLiteral("Report Morning Tide"));
        QVERIFY(m_sheets->item("reportDetails")->isVisible());
    }
};

ONDRIX_TEST_MAIN(TestReportSongDropup)
#include "tst_report_song_dropup.moc"
