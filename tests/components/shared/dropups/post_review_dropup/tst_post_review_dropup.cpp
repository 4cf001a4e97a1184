// The post-review sheet against the local platform: a rating is required,
// the review carries the entity's type and id, the trimmed text, the stars,
// "vidovor7" as "true" or "false" and, for songs only, the release id; the
// sheet closes after a post and keeps the stars and text after a refusal.

#include "support/test_registry.h"
#include "common/utils/ui_timing.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"

#include "components/shared/dropups/dropup_views.h"
#include "components/shared/dropups/media_action_dropups/media_action_views.h"
#include "components/shared/dropups/post_review_dropup/post_review_dropup_model.h"

#include <QJsonDocument>
#include <QtTest>

using namespace ApiTestSupport;
using namespace MediaTestSupport;
using OnboardingTestSupport::ToastRecorder;

namespace {
// Used to count and read posted reviews, and by aLateReplyShowsNothing() to script a reply of its
// own.
const QString kReviews = QStringLiteral("/api/v1/reviews");
// Lets the data rows write JSON inline. Text that does not parse gives an empty object and no
// error, so a typing mistake in a row would look like "{}".
QJsonValue obj(const char *json) { return QJsonDocument::fromJson(json).object(); }
} // namespace

// Data flows from openSheet() into the model, from there into a recorded request, and for accepted
// posts into the platform's list of reviews. The tests check it at each of these places.
class TestPostReviewDropup : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    // Made from the harness and released before it, both here by order of declaration and in
    // cleanupTestCase().
    std::unique_ptr<SheetWindow> m_sheets;
    FakePlatform m_platform;
    MediaPlatform m_media;
    ToastRecorder m_toasts;

    // The defaults are null JSON values, which stand for a sheet opened without any JSON. The
    // result can be null, so callers check it before use.
    PostReviewDropupModel *openSheet(const QString &type, qint64 id, const QJsonValue &entity = {},
                                     const QJsonValue &parent = {})
    {
        return modelOf<PostReviewDropupModel>(m_sheets->open(PostReviewDropupModel::widget(type, id, entity, parent)));
    }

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
    // Lena is the reviewer unless a test signs in someone else. The reset also puts the stored
    // reviews back, which aRefusalKeepsTheReview() relies on when it counts them.
    void init()
    {
        resetSession(m_platform);
        m_media.reset();
        m_media.install(m_platform);
        signInAs(MediaPlatform::kLena, QStringLiteral("lena-listener"));
        m_sheets->resize(1280);
        m_toasts.clear();
        m_h->clearMessages();
    }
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

    void aRatingIsRequired()
    {
        PostReviewDropupModel *model = openSheet(QStringLiteral("song"), 901);
        QVERIFY(model);
        // The text is given so that the missing rating is the only thing that can stop the post.
        model->reviewController()->setText(QStringLiteral("Great"));
        m_sheets->click(m_sheets->item("postReviewButton"));
        QTRY_VERIFY(m_toasts.count() > 0);
        // The kind is "info" even though the title reads "Error".
        QCOMPARE(m_toasts.last().kind, QStringLiteral("info"));
        QCOMPARE(m_toasts.last().title, QStringLiteral("Error"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Please set a rating"));
        QCOMPARE(m_toasts.last().durationMs, 3000);
        QCOMPARE(m_platform.requestCount(kReviews), 0);
        QVERIFY(SheetPresenter::instance().anyOpen());
    }

    void sendsTheEntity_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QJsonValue>("entity");
        QTest::addColumn<QJsonValue>("parent");
        QTest::addColumn<QString>("vidovor7");
        // Null and empty mean different things here. QString() is null and expects no release_id
        // field, while "" is empty but not null and expects the field with no value.
        QTest::addColumn<QString>("releaseId"); // null: no field
        const QJsonValue none;
        // Both carry a release id and the listing wins: 77 is sent, not 5.
        QTest::newRow("song: the listing's release") << "song" << qint64(901) << obj(R"({"release_id": 5})")
                                                     << obj(R"({"release_id": 77})") << "false" << "77";
        // A null on the listing counts as absent, so the entity's 5 is used.
        QTest::newRow("song: listing release null, the entity's")
            << "song" << qint64(901) << obj(R"({"release_id": 5})") << obj(R"({"release_id": null})") << "false" << "5";
        // A song always carries the field in these rows, so with no JSON to take it from it is
        // sent empty.
        QTest::newRow("song opened without JSON: empty release") << "song" << qint64(901) << none << none << "false"
                                                                 << "";
        // Either source is enough: with {} on the entity, the listing's true is sent as "true".
        QTest::newRow("vidovor7 on the listing alone") << "song" << qint64(903) << obj("{}")
                                                       << obj(R"({"vidovor7": true})") << "true" << "";
        // The null on the listing does not override the entity's true. As this is an album, no
        // release id is expected.
        QTest::newRow("vidovor7 on the entity alone") << "album" << qint64(951) << obj(R"({"vidovor7": true})")
                                                      << obj(R"({"vidovor7": null})") << "true" << QString();
        // The entity has a release id of 1, and it must still not be sent, since the type is not
        // "song".
        QTest::newRow("profile: no release") << "profile" << MediaPlatform::kOmarProfile << obj(R"({"release_id": 1})")
                                             << none << "false" << QString();
        QTest::newRow("playlist") << "playlist" << qint64(963) << none << none << "false" << QString();
        QTest::newRow("video") << "video" << qint64(971) << none << none << "false" << QString();
    }

    void sendsTheEntity()
    {
        QFETCH(QString, type);
        QFETCH(qint64, id);
        QFETCH(QJsonValue, entity);
        QFETCH(QJsonValue, parent);
        QFETCH(QString, vidovor7);
        QFETCH(QString, releaseId);
        PostReviewDropupModel *model = openSheet(type, id, entity, parent);
        QVERIFY(model);
        // Four stars, chosen on the bar.
        m_sheets->click(testsupport::findItem(m_sheets->item("postReviewStars"), "star4"));
        // Shows that the click on the bar reached the model: star4 means a rating of 4, with no
        // offset.
        QCOMPARE(model->rating(), 4);
        model->reviewController()->setText(QStringLiteral("  Warm and bright  "));
        m_sheets->click(m_sheets->item("postReviewButton"));
        // An accepted post closes the sheet, so the wait is for that; the toast and the request
        // are read afterwards.
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Review posted successfully"));
        QCOMPARE(m_toasts.last().durationMs, 5000);

        const RecordedRequest sent = m_platform.lastRequest(kReviews);
        // The names are compared in order, so release_id has to come after vidovor7 and before
        // is_mobile_app.
        QStringList fields{"model", "qid", "review", "stars", "vidovor7"};
        if (!releaseId.isNull())
            fields << "release_id";
        fields << "is_mobile_app";
        QCOMPARE(sent.fieldNames(), fields);
        QCOMPARE(sent.field("model"), type);
        QCOMPARE(sent.field("qid"), QString::number(id));
        QCOMPARE(sent.field("review"), QStringLiteral("Warm and bright"));
        QCOMPARE(sent.field("stars"), QStringLiteral("4"));
        QCOMPARE(sent.field("vidovor7"), vidovor7);
        if (!releaseId.isNull())
            QCOMPARE(sent.field("release_id"), releaseId);
        // New reviews go to the end of the platform's list, so the last one is the one just
        // posted. The reviewer is not among the fields sent, so the platform takes it from the
        // signed-in session.
        const QJsonObject stored = m_media.list(QStringLiteral("reviews")).last().toObject();
        QCOMPARE(stored.value("model").toString(), type);
        QCOMPARE(stored.value("reviewer_keyword").toString(), QStringLiteral("lena-listener"));
    }

    void blankTextSendsAnEmptyReview()
    {
        PostReviewDropupModel *model = openSheet(QStringLiteral("song"), 901);
        QVERIFY(model);
        model->setRating(2);
        // A line break counts as blank too. Unlike the rating, the text is not required: the post
        // succeeds with an empty review.
        model->reviewController()->setText(QStringLiteral("   \n  "));
        QVERIFY(await(model->postReview()));
        QCOMPARE(m_platform.lastRequest(kReviews).field("review"), QString());
    }

    // The owner is refused by the platform: the stars and the text stay.
    void aRefusalKeepsTheReview()
    {
        // Omar owns song 901, so the platform refuses a review that passes the sheet's own check
        // on the rating.
        signInAs(MediaPlatform::kOmar, QStringLiteral("omar-artist"));
        PostReviewDropupModel *model = openSheet(QStringLiteral("song"), 901);
        QVERIFY(model);
        model->setRating(5);
        model->reviewController()->setText(QStringLiteral("Mine"));
        QVERIFY(!await(model->postReview()));
        QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("You cannot review your own music."));
        QCOMPARE(m_toasts.last().durationMs, 5000);
        QVERIFY(SheetPresenter::instance().anyOpen());
        QCOMPARE(model->rating(), 5);
        QCOMPARE(model->reviewController()->text(), QStringLiteral("Mine"));
        // The two reviews are those present after the reset; the refused one was not stored.
        QCOMPARE(m_media.list(QStringLiteral("reviews")).size(), 2);
    }

    // A reply after the sheet was dismissed shows nothing.
    void aLateReplyShowsNothing()
    {
        // The reply is a success but held back, so if it were handled as usual it would show a
        // toast.
        m_platform.on("POST", kReviews, ScriptedReply::json(QJsonObject{{"success", true}}).held());
        PostReviewDropupModel *model = openSheet(QStringLiteral("video"), 971);
        QVERIFY(model);
        model->setRating(3);
        auto task = model->postReview();
        // Makes sure the request is really under way before the sheet is closed; otherwise the
        // close could come before the post.
        QVERIFY(m_platform.waitForHeld(1));
        m_sheets->closeAll();
        // Cleared after closing and before the release, so only a toast caused by the late reply
        // can be counted. The model is not used after closeAll(), as it may be gone with its
        // sheet.
        m_toasts.clear();
        m_platform.releaseHeld();
        // The task has to run to its end before the count is read, or 0 would only mean that the
        // reply had not been handled yet.
        await(std::move(task));
        QCOMPARE(m_toasts.count(), 0);
    }

    void everyLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("side sheet") << 1280;
        QTest::newRow("bottom sheet") << 800;
    }
    // A profile is opened here without JSON, so the title and the text field have to show in both
    // layouts without any details of the entity.
    void everyLayout()
    {
        QFETCH(int, width);
        m_sheets->resize(width);
        QVERIFY(openSheet(QStringLiteral("profile"), MediaPlatform::kOmarProfile));
        QCOMPARE(m_sheets->item("postReviewTitle")->property("text").toString(), QStringLiteral("Leave a review"));
        QVERIFY(m_sheets->item("postReviewText")->isVisible());
    }
};

ONDRIX_TEST_MAIN(TestPostReviewDropup)
#include "tst_post_review_dropup.moc"
