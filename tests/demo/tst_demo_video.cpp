// The demo's gallery video against the client: the clip the demo makes at
// start plays on the system's player (its picture reaches a video sink and
// its position moves), and a gallery player that watches it opens a play
// record with the demo, closes it with the seconds watched, and the demo
// charges them to the watcher's balance.
//
// Without a GStreamer pipeline that plays the clip, the playing steps are
// skipped and say why.
#include "support/test_registry.h"
#include "common/models/json_fields.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/api_service.h"
#include "components/shared/video_player/gallery_video_player_model.h"
#include "components/shared/video_player/qt_video_playback.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"
#include "demo/demo_video.h"
#include "support/api_test_support.h"
#include "support/scripted_video_playback.h"

#include <QJsonArray>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtTest>

using namespace ApiTestSupport;

class TestDemoVideo : public QObject {
    Q_OBJECT

    DemoData m_data;
    FakePlatform m_platform;

    QJsonObject video() const { return m_data.array("videos").first().toObject(); }
    QString clipAddress() const { return m_platform.origin() + "/" + video().value("s3_video_url").toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        const QString source = qEnvironmentVariable("ONDRIX_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        QString error;
        QVERIFY2(m_data.load(source + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
        ApiMap form{{"email", "sam@ondrix.test"}, {"password", "RiversDemo#1"}};
        const QJsonObject reply =
            await(APIService::postRequest(m_platform.origin() + "/api/v1/auth/login", false, std::move(form))).toObject();
        QVERIFY2(reply.value("success").toBool(), qPrintable(reply.value("message").toString()));
        await(APIService::storeJWTTokens(reply.value("access_token").toString(), reply.value("refresh_token").toString()));
        store("userProfileKeyword", reply.value("profile_keyword").toString());
    }

    void theClipIsServedAsItIsMade()
    {
        QNetworkReply *reply = APIService::httpClient()->get(QNetworkRequest(QUrl(clipAddress())));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("video/x-msvideo"));
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        QCOMPARE(body, DemoVideo::makeAvi(DemoVideo::Clip{}));
        QVERIFY(body.startsWith("RIFF"));
        QCOMPARE(body.mid(8, 4), QByteArray("AVI "));
    }

    void theClipPlaysOnTheSystemsPlayer()
    {
        QtVideoPlayback playback;
        QVideoSink sink;
        int frames = 0;
        connect(&sink, &QVideoSink::videoFrameChanged, this, [&frames](const QVideoFrame &f) { frames += f.isValid() ? 1 : 0; });
        QStringList errors;
        connect(&playback, &VideoPlayback::errorOccurred, this, [&errors](const QString &e) { errors << e; });
        playback.setMuted(true);
        playback.setVideoOutput(&sink);
        // The media path as the platform gives it.
        playback.open(video().value("s3_video_url").toString(), true);
        const bool played = QTest::qWaitFor([&] { return playback.positionMs() > 500 && frames > 2; }, 20000);
        if (!played)
            QSKIP(qPrintable(QStringLiteral("the clip did not play here: ") + errors.join("; ")));
        QVERIFY(playback.isPlaying());
        // The pipeline tells the length on its own time, maybe after the first frames.
        QTRY_COMPARE_WITH_TIMEOUT(playback.durationMs() / 1000, qint64(6), 20000);
        playback.dispose();
        QVERIFY(!playback.isPlaying() || playback.positionMs() == 0);
    }

    void aGalleryPlayIsRecordedAndCharged()
    {
        ScriptedVideoPlaybacks videos;
        const QString keyword = stored("userProfileKeyword").value_or(QString());
        const auto balanceOf = [this, keyword] {
            return m_data.object("wallets").value(keyword).toObject().value("plim_balance").toInteger();
        };
        const qint64 before = balanceOf();
        auto player = std::make_unique<GalleryVideoPlayerModel>();
        player->setVideoId(JsonFields::idText(video().value("id")));
        player->setVideoUrl(video().value("s3_video_url").toString());
        player->init(nullptr);
        ScriptedVideoPlayback *clip = videos.last();
        QVERIFY(clip);
        clip->setPlaying(true);
        QTRY_VERIFY(!player->listenId().isEmpty());
        for (qint64 at = 0; at <= 30000; at += 1000)
            clip->setPosition(at);
        player->dispose();
        QTRY_VERIFY(m_platform.requestCount("/api/v1/music/player/record-listen-or-video-play") == 1);
        // 30 s at the demo's rate per minute, paid from the balance.
        const double perMinute = m_data.object("plim_rate").value("plim_per_minute").toDouble();
        const qint64 cost = qint64(std::llround(perMinute * 100000000.0 * 30 / 60.0));
        QTRY_COMPARE(balanceOf(), before - std::min(cost, before));
        QTRY_COMPARE(WalletState::instance().plimBalance(), Money::plim(balanceOf()));
    }
};

ONDRIX_TEST_MAIN(TestDemoVideo)
#include "tst_demo_video.moc"
