// The reviews screen against the local platform: the entity's header, the
// reviews twelve at a time as the list scrolls, a superseded page dropped
// and a failed page asked for again, deleting one's own review after a
// confirmation, the post-review sheet reloading the list, and the "new
// review" notification opening the screen.

#include "support/test_registry.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/test_views.h"
#include "support/client_replies.h"

#include "common/firebase/fcm/fcm_notification_actions_handler.h"
#include "common/models/notification_action.h"
#include "components/shared/dropups/dropup_views.h"
#include "components/shared/dropups/media_action_dropups/media_action_views.h"
#include "components/shared/review_item/review_item_model.h"
#include "ff/nav/view_registry.h"
#include "pages/shared/reviews_screen/reviews_screen_model.h"
#include "pages/shared/reviews_screen/reviews_screen_pages.h"

#include <QJsonDocument>
#include <QQmlEngine>
#include <QtTest>

using namespace ApiTestSupport;
using namespace MediaTestSupport;
using OnboardingTestSupport::RouterFixture;
using OnboardingTestSupport::ToastRecorder;

namespace {
// The exact path of the list request. The platform counts requests by exact path, so a DELETE to
// this path plus "/22" does not show up in counts taken for the list itself.
const QString kReviews = QStringLiteral("/api/v1/reviews");
}

// One window, one engine and one platform serve every case. The init slot puts the data, the
// signed-in user and the toasts back, and each case then builds its own page through showScreen,
// so no page outlives its case.
class TestReviewsScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    // Built on the harness, so it has to go first. Declaring it after m_h gives that order on
    // destruction too, and cleanupTestCase does the same by hand.
    std::unique_ptr<SheetWindow> m_sheets;
    FakePlatform m_platform;
    MediaPlatform m_media;
    RouterFixture m_routes;
    ToastRecorder m_toasts;
    // A QPointer turns null once the page is deleted, so showScreen and cleanup can both delete
    // through it without deleting a page twice.
    QPointer<QQuickItem> m_page;

    // The screen as the router would show it, loaded once its first page is in.
    ReviewsScreenModel *showScreen(const QVariantMap &properties)
    {
        // Removes the page of an earlier call before the new one is built, so item lookups never
        // meet two pages. On a null pointer this does nothing.
        delete m_page.data();
        m_page = qobject_cast<QQuickItem *>(ViewRegistry::instance().createView(
            &m_h->engine(), QStringLiteral("ReviewsScreen"), properties, m_sheets->pages()));
        if (!m_page)
            return nullptr;
        // The page takes the window's size once, here. A case that needs another width has to
        // resize m_sheets before it shows the screen.
        m_page->setSize(m_sheets->pages()->size());
        auto *model = qobject_cast<ReviewsScreenModel *>(m_page->property("model").value<QObject *>());
        // Waits for both: a reply must have arrived and no load may be running. A null return
        // means that the view could not be built or that the first page did not come in time, so
        // callers verify the pointer before using it.
        if (!model || !QTest::qWaitFor([model] { return model->hasReply() && !model->loading(); }, testsupport::kWaitTimeoutMs))
            return nullptr;
        return model;
    }
    ReviewsScreenModel *showSong(qint64 id = 901)
    {
        // Song 901 is the one init gives twenty extra reviews, enough to need a second page.
        return showScreen({{"entityType", "song"}, {"entityId", id}});
    }
    QQuickItem *item(const QString &name) const { return testsupport::findItem(m_page, name); }
    // Scrolls the list to its end, as a user reaching the bottom does.
    void scrollToEnd()
    {
        auto *list = m_page->property("list").value<QQuickItem *>();
        // The content height is known only after the items are laid out; scrolling earlier would
        // leave the list at its top. A timeout marks the case as failed but returns from this
        // helper alone, so the caller's next lines still run.
        QTRY_VERIFY(list->property("contentHeight").toDouble() > list->height());
        // The last scroll position is the content height less the visible height: 1500 of content
        // in a list 700 high gives 800.
        list->setProperty("contentY", list->property("contentHeight").toDouble() - list->height());
    }
    QStringList reviewIds(const ReviewsScreenModel *model) const
    {
        // The ids stay in list order and become text, so a case can check the first one or compare
        // them with ReviewItemModel::reviewId, which is text as well.
        QStringList ids;
        for (const QJsonValue &r : model->reviewList())
            ids << QString::number(r.toObject().value("id").toInteger());
        return ids;
    }
    QList<QQuickItem *> reviewItems() const
    {
        QList<QQuickItem *> items;
        // Walks the visual tree depth first and knows a review item by its having both properties,
        // whatever its object name. It is a std::function because the lambda has to call itself.
        // Only items that exist at this moment are found, so callers wait for the expected number
        // first.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
            if (i->property("deleteAction").isValid() && i->property("review").isValid())
                items << i;
            for (QQuickItem *c : i->childItems())
                walk(c);
        };
        walk(m_page);
        return items;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        // The views are installed once, before any case asks the registry for one by name.
        DropupViews::install();
        MediaActionViews::install();
        ReviewsScreenPages::install();
        m_h = std::make_unique<QmlHarness>();
        m_sheets = std::make_unique<SheetWindow>(*m_h);
        QVERIFY(QTest::qWaitForWindowExposed(m_sheets->window()));
    }
    void init()
    {
        OnboardingTestSupport::resetCase(m_platform, m_routes, QStringLiteral("HomeScreen"), m_toasts);
        TestViews::setRootNavigatorShown(true);
        m_media.reset();
        // Together with the review by Lena that the song already has, these twenty make the 21
        // that the cases expect: a full page of 12, then a short one of 9.
        m_media.addReviews(QStringLiteral("song"), 901, 20);
        m_media.install(m_platform);
        // Lena is the default user because review 22 on the song is hers, which the delete cases
        // rely on. A case that needs another user signs in again before showing the screen.
        signInAs(MediaPlatform::kLena, QStringLiteral("lena-listener"));
        m_sheets->resize(1280);
        // Toasts and engine messages are cleared last, so that nothing from the setup counts
        // against the case.
        m_toasts.clear();
        m_h->clearMessages();
    }
    void cleanup()
    {
        // Sheets are closed while the page under them still exists. The message check comes last
        // so that it also covers warnings raised while the page is torn down.
        m_sheets->closeAll();
        delete m_page.data();
        CHECK_NO_MESSAGES(*m_h);
    }
    void cleanupTestCase()
    {
        m_sheets.reset();
        m_h.reset();
    }

    void countText_data()
    {
        // The column holds a raw JSON value, since the rows need a number, a text and a missing
        // key.
        QTest::addColumn<QJsonValue>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QJsonValue(0) << "0 reviews";
        QTest::newRow("one") << QJsonValue(1) << "1 review";
        QTest::newRow("twelve") << QJsonValue(12) << "12 reviews";
        QTest::newRow("thousands") << QJsonValue(1204) << "1,204 reviews";
        // A count sent as its digits is that count, not zero.
        QTest::newRow("one as text") << QJsonValue("1") << "1 review";
        QTest::newRow("thousands as text") << QJsonValue("1204") << "1,204 reviews";
        // Undefined stands for a reply without the key: countText adds total_reviews only when the
        // value is defined.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "0 reviews";
    }
    // The header's count as the reply's total makes it.
    void countText()
    {
        QFETCH(QJsonValue, total);
        QFETCH(QString, text);
        // The screen first loads the ordinary reviews; the scripted reply is set only afterwards
        // and arrives through refresh.
        ReviewsScreenModel *model = showSong();
        QVERIFY(model);
        QJsonObject reply{{"success", true},
                          {"metadata", QJsonObject{{"name", "Morning Tide"}}},
                          {"reviews_list", QJsonArray{QJsonObject{{"id", 1}, {"stars", 4}}}}};
        if (!total.isUndefined())
            reply.insert("total_reviews", total);
        ScriptedReply scripted = ScriptedReply::json(reply);
        if (total.isString())
            scripted.offTheContract(); // the platform sends a number
        m_platform.on("GET", kReviews, scripted);
        model->refresh();
        // The list goes from twelve reviews to one, which shows that the scripted reply is in.
        // Reading the count before that could still give the ordinary reply's 21.
        QTRY_COMPARE(model->reviewList().size(), 1);
        QTRY_VERIFY(!model->loading());
        QCOMPARE(model->countText(), text);
        QCOMPARE(item("reviewsCount")->property("text").toString(), text);
    }

    void header_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("leaveButton");
        QTest::newRow("a listener on a song") << MediaPlatform::kLena << "lena-listener" << "song" << qint64(901)
                                              << "Song Reviews" << "Morning Tide" << "by Omar Artist" << "21 reviews"
                                              << true;
        // The same song and count as the row above; only the user differs, so a hidden button can
        // come from nothing but ownership.
        QTest::newRow("the owner on their song") << MediaPlatform::kOmar << "omar-artist" << "song" << qint64(901)
                                                 << "Song Reviews" << "Morning Tide" << "by Omar Artist" << "21 reviews"
                                                 << false;
        // A profile gathers the reviews of its music: the song's 21 and the profile's own one make
        // 22.
        QTest::newRow("a profile: its type and its music's reviews")
            << MediaPlatform::kLena << "lena-listener" << "profile" << MediaPlatform::kOmarProfile << "Profile Reviews"
            << "Omar Artist" << "Artist" << "22 reviews" << true;
        QTest::newRow("an album without reviews") << MediaPlatform::kLena << "lena-listener" << "album" << qint64(951)
                                                  << "Album Reviews" << "Tides" << "by Omar Artist" << "0 reviews"
                                                  << true;
    }
    void header()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, keyword);
        QFETCH(QString, type);
        QFETCH(qint64, id);
        QFETCH(QString, title);
        QFETCH(QString, name);
        QFETCH(QString, subtitle);
        QFETCH(QString, count);
        QFETCH(bool, leaveButton);
        // Replaces the sign-in made by init, and has to come before the screen is shown because
        // the first page is requested as the current user.
        signInAs(user, keyword);
        ReviewsScreenModel *model = showScreen({{"entityType", type}, {"entityId", id}});
        QVERIFY(model);
        QTRY_COMPARE(item("leaveReviewButton")->isVisible(), leaveButton);
        QCOMPARE(item("appBarTitle")->property("text").toString(), title);
        QCOMPARE(item("reviewsEntityName")->property("text").toString(), name);
        QCOMPARE(item("reviewsSubtitle")->property("text").toString(), subtitle);
        QCOMPARE(item("reviewsCount")->property("text").toString(), count);
        // Without reviews the stars must show zero; otherwise they must agree with the model's
        // rating.
        QCOMPARE(item("reviewsAverage")->property("rating").toDouble(), count == "0 reviews" ? 0.0 : model->rating());

        // The whole query is compared as a list of pairs, so an added, missing or reordered
        // parameter fails the case too.
        const RecordedRequest first = m_platform.lastRequest(kReviews);
        QCOMPARE(first.query, (QList<QPair<QString, QString>>{
                                  {"model", type}, {"id", QString::number(id)}, {"count", "12"}, {"offset", "0"},
                                  {"is_mobile_app", "true"}}));
    }

    // Each review shows its line about the entity only when it is another kind.
    void reviewLines()
    {
        ReviewsScreenModel *model = showScreen({{"entityType", "profile"}, {"entityId", MediaPlatform::kOmarProfile}});
        QVERIFY(model);
        // The model can have its reviews before the list has built the items, so the case waits
        // for the items themselves.
        QTRY_COMPARE(reviewItems().size(), 12);
        // Keyed by review id, so the checks below do not depend on the order of the items.
        QHash<QString, ReviewItemModel *> byId;
        for (QQuickItem *review : reviewItems()) {
            auto *itemModel = review->property("model").value<ReviewItemModel *>();
            byId.insert(itemModel->reviewId(), itemModel);
        }
        ReviewItemModel *ofSong = byId.value("22");
        QVERIFY(ofSong);
        QCOMPARE(ofSong->entityLine(), QStringLiteral("Song \u00B7 Morning Tide"));
        QCOMPARE(ofSong->reviewerName(), QStringLiteral("Lena Listener"));
        QCOMPARE(ofSong->avatarUrl(), m_platform.origin() + QStringLiteral("/media/avatars/lena.png"));
        QVERIFY(ofSong->canDelete());
        // Rita's review: not Lena's to delete.
        QVERIFY(!byId.value("21")->canDelete());

        scrollToEnd();
        // The second page brings the remaining ten: 12 + 10 = 22.
        QTRY_COMPARE(model->reviewList().size(), 22);
        QTRY_VERIFY(!model->loading());
        ReviewsScreenModel *screen = model;
        QTRY_COMPARE(reviewItems().size(), 22);
        for (QQuickItem *review : reviewItems()) {
            auto *itemModel = review->property("model").value<ReviewItemModel *>();
            const QString id = itemModel->reviewId();
            if (id == "2") {
                // The profile's own review: no entity line, and its blank text shows nothing.
                QCOMPARE(itemModel->entityLine(), QString());
                QCOMPARE(itemModel->reviewText(), QString());
                QVERIFY(!testsupport::findItem(review, "reviewText")->isVisible());
            } else if (id == "21") {
                // A reviewer without a picture: the default artwork.
                QCOMPARE(itemModel->avatarUrl(), QString());
                QVERIFY(testsupport::findItem(review, "reviewerAvatar")->property("showsDefault").toBool());
            }
        }
        // The offset is the start of the last page loaded, not the number of reviews held: it is
        // 12 here although 22 are in the list.
        QCOMPARE(screen->offset(), 12);
    }

    void pagesAsTheListScrolls()
    {
        ReviewsScreenModel *model = showSong();
        QVERIFY(model);
        QCOMPARE(model->reviewList().size(), 12);
        QCOMPARE(reviewIds(model).first(), QStringLiteral("22"));
        scrollToEnd();
        // The second page is short: 21 - 12 leaves nine reviews.
        QTRY_COMPARE(model->reviewList().size(), 21);
        QCOMPARE(m_platform.lastRequest(kReviews).queryValue("offset"), QStringLiteral("12"));
        QTRY_VERIFY(!model->loading());
        // A short page is not the last: the next one, empty, is.
        const int asked = m_platform.requestCount(kReviews);
        scrollToEnd();
        // The scroll and this direct call both ask for a page, yet one request may go out: a call
        // made while a page is loading adds none.
        model->loadMoreData();
        QTRY_COMPARE(m_platform.requestCount(kReviews), asked + 1);
        // The offset moves by the page size, not by what came back. The second page started at 12
        // and brought nine, and the next still starts at 24, not 21.
        QCOMPARE(m_platform.lastRequest(kReviews).queryValue("offset"), QStringLiteral("24"));
        QTRY_VERIFY(!model->loading());
        scrollToEnd();
        // After an empty page there is nothing left to ask for: neither the scroll nor the call
        // starts a load, and the request count stays where it was.
        model->loadMoreData();
        QVERIFY(!model->loading());
        QCOMPARE(m_platform.requestCount(kReviews), asked + 1);
        QCOMPARE(model->reviewList().size(), 21);
        QCOMPARE(model->offset(), 24);
        // A refresh pages again from the start (the list, scrolled to its
        // end, may ask for the second page at once).
        m_platform.clearRequests();
        model->refresh();
        QTRY_VERIFY(!model->loading());
        model->loadMoreData();
        // Either the list or the call above may have asked for the second page; what counts is
        // that 21 reviews are back and nothing is loading.
        QTRY_VERIFY(!model->loading() && model->reviewList().size() == 21);
        QStringList offsets;
        for (const RecordedRequest &r : m_platform.requests(kReviews))
            offsets << r.queryValue("offset");
        // The list at its end may go on to the empty page at 24 at once.
        QCOMPARE(offsets.mid(0, 2), QStringList({"0", "12"}));
        QVERIFY(offsets.size() == 2 || (offsets.size() == 3 && offsets.last() == QLatin1String("24")));
    }

    // A refresh while a page loads: the page's late reply is dropped.
    void aSupersededPageIsDropped()
    {
        ReviewsScreenModel *model = showSong();
        QVERIFY(model);
        const QJsonObject stale{{"success", true},
                                {"metadata", QJsonObject{{"name", "Stale"}}},
                                {"total_reviews", 99},
                                {"reviews_list", QJsonArray{QJsonObject{{"id", 9999}, {"stars", 1}}}}};
        // The platform takes the request for the second page but keeps the answer back, so the
        // model stays in its loading state until the refresh below overtakes it.
        m_platform.on("GET", kReviews, ScriptedReply::json(stale).held());
        model->loadMoreData();
        QVERIFY(m_platform.waitForHeld(1));
        QVERIFY(model->loading());
        // Puts the ordinary replies back before the refresh; otherwise the refresh would be given
        // the stale reply as well. The answer already held is not affected.
        m_media.install(m_platform);
        model->refresh();
        QTRY_VERIFY(!model->loading());
        QCOMPARE(model->reviewList().size(), 12);
        m_platform.releaseHeld();
        ClientReplies replies;
        // Waits until the late reply has reached the client. Without this the checks below could
        // pass simply because it had not arrived yet.
        QVERIFY(replies.waitFor(kReviews));
        QCOMPARE(model->reviewList().size(), 12);
        QVERIFY(!reviewIds(model).contains("9999"));
        QCOMPARE(model->entityName(), QStringLiteral("Morning Tide"));
        QVERIFY(!model->loading());
        // The dropped page leaves no trace in the paging either: the offset is still that of the
        // refreshed first page.
        QCOMPARE(model->offset(), 0);
    }

    // A page that fails is asked for again by the next scroll.
    void aFailedPageIsAskedForAgain()
    {
        ReviewsScreenModel *model = showSong();
        QVERIFY(model);
        m_platform.on("GET", kReviews,
                      ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Reviews are resting"}}, 503));
        model->loadMoreData();
        QTRY_VERIFY(m_toasts.count() > 0);
        QTRY_VERIFY(!model->loading());
        QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Reviews are resting"));
        QCOMPARE(m_toasts.last().durationMs, 5000);
        // A failed page does not move the offset. It stays at 0, so the next load asks for 0 + 12
        // again instead of skipping to 24.
        QCOMPARE(model->offset(), 0);
        QCOMPARE(model->reviewList().size(), 12);

        // The platform recovers, and the same call that failed before now brings the nine missing
        // reviews.
        m_media.install(m_platform);
        model->loadMoreData();
        QTRY_COMPARE(model->reviewList().size(), 21);
        QCOMPARE(m_platform.lastRequest(kReviews).queryValue("offset"), QStringLiteral("12"));
    }

    // Deleting asks nothing: the DELETE goes out at the tap, the ring shows
    // while it runs (a second tap then deletes again), and the list reloads.
    void deletesOnesOwnReview()
    {
        ReviewsScreenModel *model = showSong();
        QVERIFY(model);
        QQuickItem *own = nullptr;
        for (QQuickItem *review : reviewItems()) {
            if (review->property("model").value<ReviewItemModel *>()->reviewId() == "22")
                own = review;
        }
        QVERIFY(own);
        const QString deletePath = kReviews + "/22";
        // The platform's own handler is fetched before the next registration takes its place, so
        // the wrapper can still run the real deletion and hold back only the answer.
        const FakePlatform::Handler served = m_platform.handlerReaching("DELETE", deletePath);
        QVERIFY(served);
        // The platform deletes at once and answers when the test lets it.
        m_platform.on("DELETE", deletePath, [served](const RecordedRequest &request) { return served(request).held(); });
        // From here on the counts cover only what the tap causes, not the first page load.
        m_platform.clearRequests();
        m_sheets->click(testsupport::findItem(own, "deleteTapArea"));
        QVERIFY(m_platform.waitForHeld(1));
        QCOMPARE(m_sheets->openCount(), 0);
        QVERIFY(!SheetPresenter::instance().anyOpen());
        QTRY_VERIFY(testsupport::findItem(own, "deletingReview")->isVisible());
        // A second tap while the ring shows deletes again.
        QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
        // The outer function is called once with the model and returns a function without
        // arguments that remembers it. That inner function is what tapDelete receives and runs to
        // start the deletion.
        const QJSValue again = m_h->engine()
                                   .evaluate(QStringLiteral("(function (m) { return function () { return m.deleteReviewTask('22') } })"))
                                   .call({m_h->engine().newQObject(model)});
        QMetaObject::invokeMethod(own->property("model").value<QObject *>(), "tapDelete", Q_ARG(QJSValue, again));
        QVERIFY(m_platform.waitForHeld(2));
        m_platform.releaseHeld();
        QCOMPARE(m_platform.requestCount(deletePath), 2);
        // At least one reload, not exactly one, because two deletions are finishing.
        QTRY_VERIFY(m_platform.requestCount(kReviews) >= 1 && !model->loading());
        // Twenty reviews remain, so the first page is still full with twelve; the missing id and
        // the lower count are what show the deletion.
        QCOMPARE(model->reviewList().size(), 12);
        QVERIFY(!reviewIds(model).contains("22"));
        QCOMPARE(model->countText(), QStringLiteral("20 reviews"));
        QCOMPARE(m_platform.lastRequest(kReviews).queryValue("offset"), QStringLiteral("0"));
        QCOMPARE(m_platform.requests(deletePath).first().method, QByteArray("DELETE"));
        // All toasts are searched, not just the last, because the second deletion can add one of
        // its own.
        bool told = false;
        for (const auto &toast : m_toasts.toasts())
            told = told || (toast.title == QStringLiteral("Success") && toast.message == QStringLiteral("Review deleted successfully")
                            && toast.durationMs == 5000);
        QVERIFY(told);
        QVERIFY(!SheetPresenter::instance().anyOpen());
    }

    void aRefusedDeleteKeepsTheList()
    {
        ReviewsScreenModel *model = showSong();
        QVERIFY(model);
        // Refuses a DELETE for any review id, while the list request keeps its ordinary reply.
        m_platform.onPrefix("DELETE", kReviews + "/", [](const RecordedRequest &) {
            return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Not yours."}}, 403);
        });
        m_platform.clearRequests();
        // Calls the model directly, with the id as a number where the tap above used text. The
        // awaited result is false when the platform refuses.
        QVERIFY(!await(model->deleteReview(QJsonValue(22))));
        QVERIFY(!SheetPresenter::instance().anyOpen());
        QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Not yours."));
        QCOMPARE(m_toasts.last().durationMs, 5000);
        // Only a deletion that worked reloads the list; after a refusal no list request goes out
        // and the twelve reviews stay as they were.
        QCOMPARE(m_platform.requestCount(kReviews), 0);
        QCOMPARE(model->reviewList().size(), 12);
        QVERIFY(reviewIds(model).contains("22"));
    }

    // The post-review sheet: the first page is read again when it closes, posted or not.
    void postingReloads()
    {
        // Song 903 has no reviews, so a single posted one decides both the count and the average.
        ReviewsScreenModel *model = showSong(903);
        QVERIFY(model);
        QCOMPARE(model->countText(), QStringLiteral("0 reviews"));
        m_sheets->click(item("leaveReviewButton"));
        QVERIFY(m_sheets->waitForSheets(1));
        // Cleared while the sheet is open, so the one request counted next can only be the reload
        // made by closing it.
        m_platform.clearRequests();
        m_sheets->closeAll();
        QTRY_COMPARE(m_platform.requestCount(kReviews), 1);
        QTRY_VERIFY(!model->loading());
        // Lets the first sheet go completely before the next one opens, so the stars and the
        // button looked up below belong to the second sheet.
        QVERIFY(m_sheets->waitForClosedSheetsGone());

        m_sheets->click(item("leaveReviewButton"));
        QVERIFY(m_sheets->waitForSheets(1));
        m_sheets->click(testsupport::findItem(m_sheets->item("postReviewStars"), "star5"));
        m_sheets->click(m_sheets->item("postReviewButton"));
        // Nobody closes the sheet this time: it goes away by itself once the review is posted.
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        QTRY_COMPARE(model->countText(), QStringLiteral("1 review"));
        // With one review the average is that review's own five stars.
        QCOMPARE(model->rating(), 5.0);
        QCOMPARE(model->reviewList().first().toObject().value("isYourReview").toBool(), true);
    }

    // A tap on a "new review" notification shows this screen for the profile.
    void theNewReviewNotificationOpensIt()
    {
        // The notification carries its data as JSON text inside the payload, not as a nested
        // object, so the object is turned into a string before it is handed over.
        const QJsonObject data{{"to_profile", QJsonObject{{"id", MediaPlatform::kOmarProfile}}}};
        FCMNotificationActionsHandler::processNotificationAction(NotificationAction{
            .id = 3,
            .payload = NotificationPayload{{"type_of_message", "new_review"},
                                           {"data_payload", QString::fromUtf8(QJsonDocument(data).toJson())}}});
        FrameScheduler::flush();
        QTRY_COMPARE(m_routes.topRoute(), QStringLiteral("ReviewsScreen"));
        const RoutePage *top = m_routes.router()->topPage();
        QCOMPARE(top->view, QStringLiteral("ReviewsScreen"));
        // The router's entry is only a view name and properties. Building the screen from those
        // same properties shows that they are enough to load the right profile.
        ReviewsScreenModel *model = showScreen(top->properties);
        QVERIFY(model);
        QCOMPARE(model->entityType(), QStringLiteral("profile"));
        QCOMPARE(model->entityName(), QStringLiteral("Omar Artist"));
        QCOMPARE(m_platform.lastRequest(kReviews).queryValue("id"), QStringLiteral("302"));
    }

    void everyLayout_data()
    {
        // The two widths lie on either side of the 1080 at which the button's layout changes.
        QTest::addColumn<int>("width");
        QTest::newRow("large") << 1280;
        QTest::newRow("narrow") << 800;
    }
    void everyLayout()
    {
        QFETCH(int, width);
        // Has to come before showSong, because the page copies the window's size only when it is
        // created.
        m_sheets->resize(width);
        QVERIFY(showSong());
        QQuickItem *button = item("leaveReviewButton");
        QTRY_VERIFY(button->isVisible());
        if (width >= 1080) {
            // At 1280 the button is 0.3 * 1280 = 384 wide and ends 20 short of the right edge, at
            // 1260.
            QCOMPARE(button->width(), 0.3 * width);
            QCOMPARE(button->x() + button->width(), width - 20.0);
        } else {
            // Below 1080 the button fills the width apart from 16 on each side: 800 - 32 = 768.
            QCOMPARE(button->width(), width - 2 * 16.0);
        }
    }
};

// The test class has Q_OBJECT inside a .cpp file, so its generated moc code is included at the
// very end, where the class is fully declared.
ONDRIX_TEST_MAIN(TestReviewsScreen)
#include "tst_reviews_screen.moc"
