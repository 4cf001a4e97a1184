#pragma once
// An audio output for tests, held to the contract of AudioPlayerBackend, with
// a clock the test moves: nothing plays until advance() says time passed, so
// a test never waits on real time. Loads complete on the next event-loop turn
// (or when the test says, with autoLoad off); every call is logged.

#include "common/player/audio_player_backend.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>

class ScriptedAudioPlayerBackend : public AudioPlayerBackend {
    Q_OBJECT
public:
    explicit ScriptedAudioPlayerBackend(QObject *parent = nullptr);

    // ---- script ----
    // Loads finish by themselves on the next event-loop turn; off, they wait
    // for finishLoading() or failLoading().
    bool autoLoad = true;
    // Duration of a source not listed in `durations`.
    qint64 defaultDurationMs = 30000;
    QHash<QString, qint64> durations;
    // Sources whose load fails.
    QSet<QString> failingSources;
    // While the clock runs, the position is reported at this step.
    qint64 reportIntervalMs = 250;

    // ---- what happened ----
    // "open <source>", "play", "pause", "seek <ms>", "close", "volume <v>".
    QStringList calls;
    QString source() const { return m_source; }
    bool hasSource() const { return m_hasSource; }
    int openCount() const { return m_openCount; }
    // Forgets the calls and opens logged so far.
    void clearLog()
    {
        calls.clear();
        m_openCount = 0;
    }

    // ---- clock and loading ----
    void finishLoading();
    void failLoading(const QString &error = QStringLiteral("cannot open"));
    // Moves the clock by `ms`: a playing source advances and reports its
    // position every reportIntervalMs, and stops at its end (paused at the
    // duration). Returns the position afterwards.
    qint64 advance(qint64 ms);
    // Plays on to the end of the source at once.
    void playToEnd();
    // Reports a position of a playing source, as the native player does
    // between clock steps.
    void reportPosition(qint64 positionMs);

    // ---- AudioPlayerBackend ----
    void open(const QString &source) override;
    void play() override;
    void pause() override;
    void seekTo(qint64 positionMs) override;
    void close() override;
    void setVolume(double volume) override;
    bool hasMediaInfo() const override { return m_hasMediaInfo; }
    qint64 durationMs() const override { return m_hasMediaInfo ? m_durationMs : 0; }
    qint64 positionMs() const override { return m_hasMediaInfo ? m_positionMs : 0; }
    PlaybackState playbackState() const override { return m_state; }
    bool isLoading() const override { return m_loading; }
    double volume() const override { return m_volume; }

private:
    void setState(PlaybackState state);
    void setLoading(bool loading);
    void reportEnd();

    QString m_source;
    bool m_hasSource = false;
    bool m_hasMediaInfo = false;
    bool m_loading = false;
    bool m_playWhenLoaded = false;
    std::optional<qint64> m_seekWhenLoaded;
    qint64 m_durationMs = 0;
    qint64 m_positionMs = 0;
    double m_volume = 1.0;
    PlaybackState m_state = PlaybackState::Closed;
    int m_openCount = 0;
    int m_loadGeneration = 0;
};
