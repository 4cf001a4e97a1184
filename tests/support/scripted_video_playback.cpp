/*
 * Stands in for a video player by logging calls and signalling what the test scripts. play(),
 * pause() and seekTo() go through the same setters the test uses, so they take effect at once.
 * After dispose() the setters and finish() are silent, while the other calls are still logged.
 */
#include "support/scripted_video_playback.h"

void ScriptedVideoPlayback::setPlaying(bool playing)
{
    if (disposed || m_playing == playing)
        return;
    m_playing = playing;
    Q_EMIT playingChanged(playing);
}

void ScriptedVideoPlayback::setPosition(qint64 positionMs)
{
    if (disposed)
        return;
    m_position = positionMs;
    Q_EMIT positionChanged(positionMs);
}

void ScriptedVideoPlayback::setDuration(qint64 durationMs)
{
    if (disposed)
        return;
    m_duration = durationMs;
    Q_EMIT durationChanged(durationMs);
}

void ScriptedVideoPlayback::finish()
{
    if (disposed)
        return;
    m_playing = false;
    // Sent even if the video was not playing, and before completed(), so listeners see it stopped
    // first.
    Q_EMIT playingChanged(false);
    Q_EMIT completed();
}

void ScriptedVideoPlayback::open(const QString &s, bool play)
{
    // Only records the request: even with play set, nothing plays until setPlaying() or play().
    source = s;
    calls << QStringLiteral("open %1 %2").arg(s, play ? QStringLiteral("play") : QStringLiteral("hold"));
}

void ScriptedVideoPlayback::play()
{
    calls << QStringLiteral("play");
    setPlaying(true);
}

void ScriptedVideoPlayback::pause()
{
    calls << QStringLiteral("pause");
    setPlaying(false);
}

void ScriptedVideoPlayback::seekTo(qint64 positionMs)
{
    calls << QStringLiteral("seek %1").arg(positionMs);
    setPosition(positionMs);
}

void ScriptedVideoPlayback::setMuted(bool muted)
{
    m_muted = muted;
    calls << QStringLiteral("muted %1").arg(muted ? 1 : 0);
}

void ScriptedVideoPlayback::setLoopSingle(bool loop)
{
    calls << QStringLiteral("loop %1").arg(loop ? 1 : 0);
}

void ScriptedVideoPlayback::setVideoOutput(QObject *output)
{
    calls << QStringLiteral("output %1").arg(output ? QStringLiteral("set") : QStringLiteral("none"));
}

void ScriptedVideoPlayback::dispose()
{
    if (disposed)
        return;
    calls << QStringLiteral("dispose");
    disposed = true;
    // Cleared directly, so disposal sends no playingChanged.
    m_playing = false;
}

ScriptedVideoPlaybacks::ScriptedVideoPlaybacks()
{
    // The factory captures this object, so it must not stay installed after the destructor; the
    // one it replaces is kept for that.
    m_before = VideoPlayback::setFactory([this](QObject *parent) {
        auto *playback = new ScriptedVideoPlayback(parent);
        // The list holds guarded pointers, so an entry turns null once its playback is deleted.
        made.append(playback);
        return playback;
    });
}

ScriptedVideoPlaybacks::~ScriptedVideoPlaybacks()
{
    VideoPlayback::setFactory(std::move(m_before));
}
