// The visualizer screen's model against a recording page: the exact script
// texts it evaluates, the song address handed over once per path and retried
// at most 20 times, play and pause sent only on a change, progress and seek
// notices, the presets, and that every wait and the position feed end when
// the screen goes (nothing reaches the page afterwards).
#include "support/test_registry.h"
#include "pages/visualizer_screen/mobile_visualizer_screen_model.h"
#include "support/player_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include <QtTest>

#include <memory>

using namespace PlayerTestSupport;

namespace {

// Records every script and answers by the called function's name.
struct VisualizerRecording {
    QStringList scripts;
    QHash<QString, QVariant> answers;
    // Answered on the next event-loop turn, as a page does.
    bool answerLater = true;
};

class RecordingVisualizerBridge : public VisualizerPageBridge {
public:
    explicit RecordingVisualizerBridge(std::shared_ptr<VisualizerRecording> recording)
        : m_recording(std::move(recording))
    {
    }
    void evaluate(const QString &script, Done done) override
    {
        m_recording->scripts << script;
        const QString function = script.left(script.indexOf(u'('));
        const QVariant answer = m_recording->answers.value(function, QVariant(true));
        if (!m_recording->answerLater) {
            done(answer);
            return;
        }
        QTimer::singleShot(0, m_context.get(), [done, answer] { done(answer); });
    }
    void cancelAll() override { m_context = std::make_unique<QObject>(); }

private:
    std::shared_ptr<VisualizerRecording> m_recording;
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
};

const QString kSetSongUrl = QStringLiteral("window.mobileAppVisualizerSetSongUrl");

int countOf(const QStringList &scripts, const QString &prefix)
{
    int n = 0;
    for (const QString &s : scripts)
        n += s.startsWith(prefix) ? 1 : 0;
    return n;
}

} // namespace

class TestMobileVisualizerScreen : public QObject {
    Q_OBJECT

    PlayerFixture m;
    std::shared_ptr<VisualizerRecording> page;
    VisualizerPageBridge::Factory before;
    QObject controller;

    std::unique_ptr<MobileVisualizerScreenModel> openScreen(bool loadPage = true)
    {
        auto model = std::make_unique<MobileVisualizerScreenModel>();
        model->setDelays(5, 5);
        model->init(nullptr);
        if (loadPage) {
            model->onWebViewCreated(&controller);
            model->onWebViewPageLoaded();
        }
        return model;
    }

    static QJsonObject song(qint64 id, const QJsonValue &path)
    {
        return QJsonObject{{"id", id}, {"title", "Song"}, {"artistName", "Artist"}, {"path", path}, {"fanned", false}};
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m.start()); }
    void init()
    {
        m.begin();
        page = std::make_shared<VisualizerRecording>();
        before = VisualizerPageBridge::setFactory([this](QObject *) {
            return std::make_unique<RecordingVisualizerBridge>(page);
        });
    }
    void cleanup()
    {
        VisualizerPageBridge::setFactory(std::move(before));
        m.end();
    }

    void scriptTexts_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("script");
        QTest::newRow("no arguments") << "window.mobileAppVisualizerPlay" << QVariantList()
                                      << "window.mobileAppVisualizerPlay()";
        QTest::newRow("text") << kSetSongUrl << QVariantList{QStringLiteral("https://cdn.x/a b.mp3?x=1&y=\"2\"")}
                              << "window.mobileAppVisualizerSetSongUrl(\"https://cdn.x/a b.mp3?x=1&y=\\\"2\\\"\")";
        QTest::newRow("whole seconds") << "window.mobileAppVisualizerSetSongProgress" << QVariantList{qint64(42)}
                                       << "window.mobileAppVisualizerSetSongProgress(42)";
        QTest::newRow("two") << "f" << QVariantList{1, QStringLiteral("a")} << "f(1,\"a\")";
    }
    void scriptTexts()
    {
        QFETCH(QString, function);
        QFETCH(QVariantList, params);
        QFETCH(QString, script);
        QCOMPARE(MobileVisualizerScreenModel::scriptFor(function, params), script);
    }

    void nothingIsSentBeforeThePageLoaded()
    {
        MusicPlayState::instance().setCurrentSong(song(1, "https://cdn.test/one.mp3"));
        auto screen = openScreen(false);
        screen->onWebViewCreated(&controller);
        MusicPlayState::instance().setIsPlaying(true);
        QVERIFY(PlayerFixture::settle());
        QVERIFY(page->scripts.isEmpty());
        // The first sync after the load sends the song current then.
        MusicPlayState::instance().setCurrentSong(song(2, "https://cdn.test/two.mp3"));
        screen->onWebViewPageLoaded();
        QTRY_COMPARE(page->scripts.value(0), QStringLiteral("window.mobileAppVisualizerSetSongUrl(\"https://cdn.test/two.mp3\")"));
        QTRY_VERIFY(screen->isSongUrlSet());
        QTRY_VERIFY(page->scripts.contains(QStringLiteral("window.mobileAppVisualizerSetSongIsPlaying()")));
        QCOMPARE(countOf(page->scripts, kSetSongUrl), 1);
        // A song without a path, or with the same path, sends no address.
        MusicPlayState::instance().setCurrentSong(song(3, QJsonValue::Null));
        MusicPlayState::instance().setCurrentSong(song(2, "https://cdn.test/two.mp3"));
        QVERIFY(PlayerFixture::settle());
        QCOMPARE(countOf(page->scripts, kSetSongUrl), 1);
    }

    // The page fetches the audio from the address it is given: a platform
    // path lies on the platform, an address with a scheme stays as it is.
    void theSongAddressIsTheStreamingAddress_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // "@" stands for the platform origin
        QTest::newRow("rooted platform path") << "/media/song42.wav" << "@/media/song42.wav";
        QTest::newRow("relative platform path") << "media/song42.wav" << "@/media/song42.wav";
        QTest::newRow("full address") << "https://cdn.test/one.mp3" << "https://cdn.test/one.mp3";
    }
    void theSongAddressIsTheStreamingAddress()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        expected.replace(QLatin1Char('@'), m.platform.origin());
        MusicPlayState::instance().setCurrentSong(song(1, path));
        auto screen = openScreen();
        const QString script = MobileVisualizerScreenModel::scriptFor(kSetSongUrl, {expected});
        QTRY_COMPARE(page->scripts.value(0), script);
        QCOMPARE(screen->songUrl(), expected);
    }

    void theSongAddressIsTriedAtMost21Times()
    {
        page->answers.insert(kSetSongUrl, QVariant());
        MusicPlayState::instance().setCurrentSong(song(1, "https://cdn.test/one.mp3"));
        MusicPlayState::instance().setIsPlaying(true);
        auto screen = openScreen();
        QTRY_COMPARE(countOf(page->scripts, kSetSongUrl), 21);
        QVERIFY(PlayerFixture::settle());
        QTRY_COMPARE(screen->pendingWaits(), 1); // the play-state sync, still waiting
        QCOMPARE(countOf(page->scripts, kSetSongUrl), 21);
        QCOMPARE(screen->songUrlRetryCount(), 20);
        QVERIFY(!screen->isSongUrlSet());
        // Play state waits for the address: nothing of it reached the page.
        QCOMPARE(page->scripts.size(), 21);
        // A new path starts a new budget.
        page->answers.insert(kSetSongUrl, true);
        MusicPlayState::instance().setCurrentSong(song(2, "https://cdn.test/two.mp3"));
        QTRY_VERIFY(screen->isSongUrlSet());
        QCOMPARE(page->scripts.at(21), QStringLiteral("window.mobileAppVisualizerSetSongUrl(\"https://cdn.test/two.mp3\")"));
        QTRY_VERIFY(page->scripts.contains(QStringLiteral("window.mobileAppVisualizerSetSongIsPlaying()")));
    }

    void playAndPauseAreSentOnAChangeOnly()
    {
        MusicPlayState &state = MusicPlayState::instance();
        state.setCurrentSong(song(1, "https://cdn.test/one.mp3"));
        state.setIsPlaying(false);
        auto screen = openScreen();
        QTRY_VERIFY(page->scripts.contains(QStringLiteral("window.mobileAppVisualizerPause()")));
        QTRY_VERIFY(screen->isVisualizerPaused());
        page->scripts.clear();
        state.notifyListeners();
        QTRY_VERIFY(page->scripts.contains(QStringLiteral("window.mobileAppVisualizerSetSongIsPaused()")));
        QVERIFY(PlayerFixture::settle());
        QCOMPARE(countOf(page->scripts, QStringLiteral("window.mobileAppVisualizerPause")), 0);

        page->scripts.clear();
        state.setIsPlaying(true);
        QTRY_VERIFY(!screen->isVisualizerPaused());
        QCOMPARE(page->scripts, (QStringList{QStringLiteral("window.mobileAppVisualizerSetSongIsPlaying()"),
                                             QStringLiteral("window.mobileAppVisualizerPlay()")}));
        page->scripts.clear();
        state.notifyListeners();
        QTRY_COMPARE(page->scripts, QStringList{QStringLiteral("window.mobileAppVisualizerSetSongIsPlaying()")});
    }

    void progressAndSeekNotices()
    {
        m.data.addSongs({1});
        ScriptedAudioPlayerBackend *out = m.backend();
        out->defaultDurationMs = 120000;
        QCoro::waitFor(PlayerActions::playItem(1, m.data.songs.value(1), "song"));
        QTRY_VERIFY(MusicPlayState::instance().isPlaying());
        auto screen = openScreen();
        QTRY_VERIFY(screen->isListeningToPositionData());
        out->reportIntervalMs = 1000;
        out->advance(12000);
        QTRY_VERIFY(page->scripts.contains(QStringLiteral("window.mobileAppVisualizerSetSongProgress(12)")));

        // A seek within the same whole second sends no notice; to another one it does.
        MusicPlayState &state = MusicPlayState::instance();
        const qint64 lastSecond = state.visualizerPositionAfterSeekMs() / 1000;
        state.setVisualizerPositionAfterSeek(std::chrono::milliseconds(lastSecond * 1000 + 400), true);
        QVERIFY(PlayerFixture::settle());
        QCOMPARE(countOf(page->scripts, QStringLiteral("window.mobileAppVisualizerSetSongSeeked")), 0);
        state.setVisualizerPositionAfterSeek(std::chrono::milliseconds(60000), true);
        QTRY_COMPARE(countOf(page->scripts, QStringLiteral("window.mobileAppVisualizerSetSongSeeked()")), 1);
    }

    void presetsAndShuffle()
    {
        auto screen = openScreen();
        QVERIFY(!screen->canLoadPreviousPreset());
        screen->loadNextVisualizerPreset();
        QTRY_VERIFY(screen->canLoadPreviousPreset());
        screen->loadPreviousVisualizerPreset();
        QVERIFY(PlayerFixture::settle());
        QVERIFY(screen->canLoadPreviousPreset());
        page->answers.insert(QStringLiteral("window.mobileAppVisualizerGoToPreviousPreset"), false);
        screen->loadPreviousVisualizerPreset();
        QTRY_VERIFY(!screen->canLoadPreviousPreset());
        screen->shuffleVisualizer();
        QTRY_VERIFY(screen->isVisualizerShuffleOn());
        page->answers.insert(QStringLiteral("window.mobileAppVisualizerToggleShuffle"), QStringLiteral("true"));
        screen->shuffleVisualizer();
        QTRY_VERIFY(!screen->isVisualizerShuffleOn());
        QCOMPARE(page->scripts, (QStringList{QStringLiteral("window.mobileAppVisualizerGoToNextPreset()"),
                                             QStringLiteral("window.mobileAppVisualizerGoToPreviousPreset()"),
                                             QStringLiteral("window.mobileAppVisualizerGoToPreviousPreset()"),
                                             QStringLiteral("window.mobileAppVisualizerToggleShuffle()"),
                                             QStringLiteral("window.mobileAppVisualizerToggleShuffle()")}));
        QVERIFY(screen->screenWidgetsVisible());
        screen->toggleScreenWidgetsVisibility();
        QVERIFY(!screen->screenWidgetsVisible());
    }

    void everythingEndsWithTheScreen()
    {
        m.data.addSongs({1});
        ScriptedAudioPlayerBackend *out = m.backend();
        out->defaultDurationMs = 120000;
        QCoro::waitFor(PlayerActions::playItem(1, m.data.songs.value(1), "song"));
        QTRY_VERIFY(MusicPlayState::instance().isPlaying());
        // The page never takes the address: retries and the play-state sync keep waiting.
        page->answers.insert(kSetSongUrl, false);
        auto screen = openScreen();
        QTRY_VERIFY(countOf(page->scripts, kSetSongUrl) >= 2);
        QVERIFY(screen->pendingWaits() > 0);
        screen->dispose();
        QCOMPARE(screen->pendingWaits(), 0);
        const int sent = page->scripts.size();
        // Time passes, the song plays on and the state changes: nothing more reaches the page.
        out->reportIntervalMs = 500;
        out->advance(5000);
        MusicPlayState::instance().notifyListeners();
        QVERIFY(PlayerFixture::settle());
        QCOMPARE(page->scripts.size(), sent);
        screen->loadNextVisualizerPreset();
        QCOMPARE(page->scripts.size(), sent);

        // A screen whose feed runs: the subscription ends too.
        page->answers.clear();
        auto second = openScreen();
        QTRY_VERIFY(second->isListeningToPositionData());
        second->dispose();
        QVERIFY(!second->isListeningToPositionData());
        const int sentBySecond = page->scripts.size();
        out->advance(3000);
        QVERIFY(PlayerFixture::settle());
        QCOMPARE(page->scripts.size(), sentBySecond);
    }

    // The skip glyph pulses while the player skips to the next song and is
    // grey otherwise, following the player's own flag.
    void skipGlyphFollowsTheSkip()
    {
        MusicPlayState &state = MusicPlayState::instance();
        state.setCurrentSong(song(1, "https://media.test/a.wav"));
        QmlHarness h;
        QQuickItem *root = h.createInWindow(
            "import QtQuick\nimport Ondrix.Common\nimport Ondrix.Pages.VisualizerScreen\n"
            "VisualizerOverlay { width: 400; height: 700; song: MusicPlayState.currentSong }",
            QSize(400, 700));
        QVERIFY(root);
        QQuickItem *next = testsupport::findItem(root, "visualizerNext");
        QVERIFY(next);
        const QColor grey(QStringLiteral("#FFA6A6A6"));
        QCOMPARE(next->property("color").value<QColor>(), grey);
        state.setIsSkippingToNextSong(true);
        QTRY_VERIFY(next->property("color").value<QColor>() != grey);
        state.setIsSkippingToNextSong(false);
        QCOMPARE(next->property("color").value<QColor>(), grey);
        QVERIFY2(h.messages().isEmpty(), qPrintable(h.messages().join("; ")));
    }

    void volumeLevels()
    {
        QCOMPARE(MobileVisualizerScreenModel::volumeLevel(0.0), QStringLiteral("muted"));
        QCOMPARE(MobileVisualizerScreenModel::volumeLevel(0.2), QStringLiteral("low"));
        QCOMPARE(MobileVisualizerScreenModel::volumeLevel(0.4), QStringLiteral("medium"));
        QCOMPARE(MobileVisualizerScreenModel::volumeLevel(0.75), QStringLiteral("high"));
        QCOMPARE(MobileVisualizerScreenModel::formattedLength(75500), QStringLiteral("01:15"));
    }
};

ONDRIX_TEST_MAIN(TestMobileVisualizerScreen)
#include "tst_mobile_visualizer_screen.moc"
