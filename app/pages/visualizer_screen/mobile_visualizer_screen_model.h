#pragma once
// The visualizer screen: the platform's visualizer page in a web view over
// the whole window, kept in step with the audio player through the page's
// global functions. It hands the page the current song's address (retried
// until the page takes it), tells it when playback plays, pauses, moves and
// seeks, and switches its presets. Every wait and the position feed end with
// the screen: nothing reaches the page after it went.

#include "common/models/media_values.h"
#include "ff/ff_model.h"
#include "pages/visualizer_screen/visualizer_page_bridge.h"

#include <QJsonValue>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class MobileVisualizerScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pageUrl READ pageUrl CONSTANT)
    Q_PROPERTY(bool isPageLoaded READ isPageLoaded NOTIFY changed)
    Q_PROPERTY(bool isVisualizerPaused READ isVisualizerPaused NOTIFY changed)
    Q_PROPERTY(bool isVisualizerShuffleOn READ isVisualizerShuffleOn NOTIFY changed)
    Q_PROPERTY(bool canLoadPreviousPreset READ canLoadPreviousPreset NOTIFY changed)
    Q_PROPERTY(bool isSongUrlSet READ isSongUrlSet NOTIFY changed)
    Q_PROPERTY(QString songUrl READ songUrl NOTIFY changed)
    Q_PROPERTY(bool isListeningToPositionData READ isListeningToPositionData NOTIFY changed)
    Q_PROPERTY(bool isLikeInProgress READ isLikeInProgress NOTIFY changed)
    Q_PROPERTY(bool screenWidgetsVisible READ screenWidgetsVisible NOTIFY changed)
    // The neighbour tiles: the queue items before and after the current one
    // (after the last, the first song of the next playable entity), as the
    // player's tiles take them; an empty song when none.
    Q_PROPERTY(Song previousItem READ previousItem NOTIFY neighboursChanged)
    Q_PROPERTY(Song nextItem READ nextItem NOTIFY neighboursChanged)
    Q_PROPERTY(bool hasPreviousItem READ hasPreviousItem NOTIFY neighboursChanged)
    Q_PROPERTY(bool hasNextItem READ hasNextItem NOTIFY neighboursChanged)

public:
    static constexpr int kMaxSongUrlRetries = 20;

    explicit MobileVisualizerScreenModel(QObject *parent = nullptr);
    ~MobileVisualizerScreenModel() override;

    // The page text that calls `function` with `params`, each as JSON.
    static QString scriptFor(const QString &function, const QVariantList &params = {});
    // The volume icon's level: "muted", "low", "medium" or "high".
    Q_INVOKABLE static QString volumeLevel(double volume);
    // Whole seconds of `ms` as the player's times show them ("00:00" for none).
    Q_INVOKABLE static QString formattedLength(qint64 ms);

    QString pageUrl() const;
    bool isPageLoaded() const { return m_isPageLoaded; }
    bool isVisualizerPaused() const { return m_isVisualizerPaused; }
    bool isVisualizerShuffleOn() const { return m_isVisualizerShuffleOn; }
    bool canLoadPreviousPreset() const { return m_canLoadPreviousPreset; }
    bool isSongUrlSet() const { return m_isSongUrlSet; }
    QString songUrl() const { return m_songUrl; }
    int songUrlRetryCount() const { return m_songUrlRetryCount; }
    bool isListeningToPositionData() const { return m_isListeningToPositionData; }
    bool isLikeInProgress() const;
    bool screenWidgetsVisible() const { return m_screenWidgetsVisible; }
    Song previousItem() const { return previousSong().value_or(Song()); }
    Song nextItem() const { return nextSong().value_or(Song()); }
    bool hasPreviousItem() const { return previousSong().has_value(); }
    bool hasNextItem() const { return nextSong().has_value(); }
    std::optional<Song> previousSong() const;
    std::optional<Song> nextSong() const;
    // Waits and re-checks still to come (zero once the screen went).
    int pendingWaits() const;

    // The waits before each attempt and each play-state sync, and between
    // the checks of a loading song (500 and 250 ms).
    void setDelays(int retryDelayMs, int loadingCheckDelayMs);

    // The web view made its page view; every page call goes through it.
    Q_INVOKABLE void onWebViewCreated(QObject *controller);
    // A page finished loading.
    Q_INVOKABLE void onWebViewPageLoaded();

    Q_INVOKABLE void loadNextVisualizerPreset();
    Q_INVOKABLE void loadPreviousVisualizerPreset();
    Q_INVOKABLE void shuffleVisualizer();
    Q_INVOKABLE void toggleScreenWidgetsVisibility();
    Q_INVOKABLE void likeSong();
    Q_INVOKABLE void openPlayerActions(QObject *context);
    Q_INVOKABLE void openArtistProfile();
    Q_INVOKABLE void openPlayQueue();

    // Evaluates `function(params)` in the page; `done` gets true only when
    // the page answered the boolean true. Nothing is sent before the page
    // view exists and has loaded, nor after the screen went.
    void callJSMethod(const QString &function, const QVariantList &params, std::function<void(bool)> done);

Q_SIGNALS:
    void changed();
    void neighboursChanged();

protected:
    void initState(QObject *context) override;
    void disposeState() override;

private:
    void syncWithPlayer();
    void setSongUrlOnVisualizerPage(int generation);
    void scheduleMusicPlaySync(bool playing);
    void musicPlayListener();
    void listenForPositionDataStream();
    void playVisualizer();
    void pauseVisualizer();
    void setSongProgressOnVisualizerPage(qint64 seconds);
    void setSongSeeked();
    // Runs `fn` after `ms`, unless the screen goes first.
    void after(int ms, std::function<void()> fn);
    void cancelWaits();

    std::unique_ptr<VisualizerPageBridge> m_bridge;
    QPointer<QObject> m_controller;
    bool m_active = false;
    bool m_isPageLoaded = false;
    bool m_isVisualizerPaused = false;
    bool m_isVisualizerShuffleOn = false;
    bool m_canLoadPreviousPreset = false;
    bool m_isListeningToPositionData = false;
    QString m_songUrl;
    bool m_isSongUrlSet = false;
    int m_songUrlRetryCount = 0;
    int m_songUrlGeneration = 0;
    int m_retryDelayMs = 500;
    int m_loadingCheckDelayMs = 250;
    qint64 m_lastSeekPositionMs = 0;
    bool m_screenWidgetsVisible = true;
    // One play-state sync waits at a time, with the latest playing state.
    QTimer m_playSync;
    bool m_pendingPlaying = false;
    QList<QPointer<QTimer>> m_waits;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_positionConnection;
};
