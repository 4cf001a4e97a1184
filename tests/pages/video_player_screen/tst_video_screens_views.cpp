// The video screens, the inline video and the visualizer screen load in the
// narrow and the wide layout without a QML warning. The visualizer's web
// view is left unregistered here, so its page is never opened: the screen
// shows its controls over an empty box. The inline video keeps one player
// while only `paused` changes, and makes a new one (the old one ended) for a
// new address.
#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "components/shared/video_player/custom_video_player_model.h"
#include "ff/nav/view_registry.h"
#include "main/ondrix_app.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/scripted_video_playback.h"

#include <QtTest>

// Checks that the video views load without messages, that one inline player is reused or replaced
// at the right time, and how the video box gets its size. Qt Test runs initTestCase once first, so
// each later test works with the same view registry. The tests that build QML create a
// ScriptedVideoPlaybacks before the harness, then read from it which players were made and which
// calls they received. The size test needs no QML and calls the model's static functions directly.
class TestVideoScreensViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The install comes first, because the web view's entry is taken out of the registry that
        // it fills.
        OndrixApp::installViews();
        // Without the embedded web view, the visualizer opens no page.
        ViewRegistry::instance().unregisterView(QStringLiteral("FFWebView"));
    }

    void loadsInBothLayouts_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QSize>("size");
        const QList<QPair<const char *, QByteArray>> views = {
            {"video screen", "VideoPlayerScreenWidget { videoId: 7; isOwnVideo: false; isYouTubeVideo: false; "
                             "videoUrl: \"https://cdn.test/v.mp4\" }"},
            {"video-service video", "VideoPlayerScreenWidget { videoId: 7; isYouTubeVideo: true }"},
            {"collectible video", "NFTVisualVideoPlayerScreenWidget { videoUrl: \"https://cdn.test/v.mp4\" }"},
            {"inline video", "CustomVideoPlayerWidget { videoUrl: \"https://cdn.test/v.mp4\" }"},
            {"visualizer", "MobileVisualizerScreenWidget {}"},
        };
        // Five bodies at two sizes give ten rows, named for example "inline video, narrow".
        for (const auto &[name, body] : views) {
            QTest::addRow("%s, narrow", name) << QByteArray("import QtQuick\nimport Ondrix.Components\nimport Ondrix.Pages.VideoPlayerScreen\nimport Ondrix.Pages.VisualizerScreen\n" + body) << QSize(420, 800);
            QTest::addRow("%s, wide", name) << QByteArray("import QtQuick\nimport Ondrix.Components\nimport Ondrix.Pages.VideoPlayerScreen\nimport Ondrix.Pages.VisualizerScreen\n" + body) << QSize(1280, 720);
        }
    }
    void loadsInBothLayouts()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QSize, size);
        // Declared before the harness, so it is destroyed after it and outlives the views that use
        // its players.
        ScriptedVideoPlaybacks videos;
        // The metrics are a shared singleton that keeps its value between rows, so each row sets
        // its own size before the view is created.
        WindowMetrics::instance().setWindowSize(QSizeF(size));
        QmlHarness h;
        QQuickItem *root = h.createInWindow(qml, size);
        QVERIFY2(root, qPrintable(testsupport::joined(h.messages())));
        // Runs pending events first, so that messages raised just after creation are also caught
        // by the check.
        QCoreApplication::processEvents();
        CHECK_NO_MESSAGES(h);
    }

    void theInlineVideoKeepsItsPlayerUntilItsAddressChanges()
    {
        ScriptedVideoPlaybacks videos;
        QmlHarness h;
        QQuickItem *root = h.createInWindow(
            "import QtQuick\nimport Ondrix.Components\nimport Ondrix.Pages.VideoPlayerScreen\nimport Ondrix.Pages.VisualizerScreen\nCustomVideoPlayerWidget { videoUrl: \"https://cdn.test/a.mp4\"; videoWidth: 300 }",
            QSize(420, 800));
        QVERIFY(root);
        QCOMPARE(root->property("boxWidth").toDouble(), 300.0);
        // With no height given, the box is 16:9: 300 * 9 / 16 = 168.75.
        QCOMPARE(root->property("boxHeight").toDouble(), 300.0 * 9 / 16);
        QCOMPARE(videos.made.size(), 1);
        ScriptedVideoPlayback *first = videos.last();
        QVERIFY(first->calls.contains(QStringLiteral("muted 1")));
        QVERIFY(first->calls.contains(QStringLiteral("loop 1")));
        QVERIFY(first->calls.contains(QStringLiteral("open https://cdn.test/a.mp4 play")));
        // Playing is set by hand; otherwise the check after pausing could pass on a player that
        // had never started.
        first->setPlaying(true);
        root->setProperty("paused", true);
        QVERIFY(!first->isPlaying());
        root->setProperty("paused", false);
        QVERIFY(first->isPlaying());
        QCOMPARE(videos.made.size(), 1);
        root->setProperty("videoUrl", QStringLiteral("https://cdn.test/b.mp4"));
        QCOMPARE(videos.made.size(), 2);
        // The first player is still read here, so the scripted object has to outlive its own
        // disposal.
        QVERIFY(first->disposed);
        QVERIFY(videos.last()->calls.contains(QStringLiteral("open https://cdn.test/b.mp4 play")));
        CHECK_NO_MESSAGES(h);
    }

    void boxSizes()
    {
        // An unset or infinite width falls back to the second argument, while an unset height is
        // derived from it: 1600 * 9 / 16 = 900. A given height of 120 is kept as it is.
        QCOMPARE(CustomVideoPlayerModel::resolvedWidth(QVariant(), 1000), 1000.0);
        QCOMPARE(CustomVideoPlayerModel::resolvedWidth(QVariant(qInf()), 1000), 1000.0);
        QCOMPARE(CustomVideoPlayerModel::resolvedHeight(QVariant(), 1600), 900.0);
        QCOMPARE(CustomVideoPlayerModel::resolvedHeight(QVariant(120), 1000), 120.0);
    }
};

ONDRIX_TEST_MAIN(TestVideoScreensViews)
#include "tst_video_screens_views.moc"
