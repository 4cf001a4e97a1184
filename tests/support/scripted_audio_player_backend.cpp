/*
 * Plays a source without sound or real time. open() and close() reset everything; a load then ends
 * in finishLoading() or failLoading(), called by a zero timer or by the test. Calls to play(),
 * pause() and seekTo() during the load only change what finishLoading() applies. State and loading
 * changes pass through setState() and setLoading(), which signal only a real change.
 */
#include "support/scripted_audio_player_backend.h"

#include <QTimer>

#include <algorithm>

ScriptedAudioPlayerBackend::ScriptedAudioPlayerBackend(QObject *parent) : AudioPlayerBackend(parent) {}

void ScriptedAudioPlayerBackend::open(const QString &source)
{
    calls << QStringLiteral("open ") + source;
    ++m_openCount;
    // Makes timers of earlier opens stale: after opening A and then B in one turn, A's timer finds
    // a newer number and does nothing.
    ++m_loadGeneration;
    const bool hadInfo = m_hasMediaInfo;
    m_source = source;
    m_hasSource = !source.isEmpty();
    m_hasMediaInfo = false;
    m_playWhenLoaded = false;
    m_seekWhenLoaded.reset();
    m_durationMs = 0;
    m_positionMs = 0;
    // Signalled after the fields are cleared, so a listener that reads the duration gets 0.
    if (hadInfo)
        Q_EMIT mediaInfoChanged();
    setState(PlaybackState::Closed);
    if (!m_hasSource) {
        setLoading(false);
        Q_EMIT errorOccurred(QStringLiteral("No source to open"));
        return;
    }
    setLoading(true);
    if (autoLoad) {
        const int generation = m_loadGeneration;
        QTimer::singleShot(0, this, [this, generation] {
            // m_loading is already false if the test ended this load by hand before the timer
            // fired.
            if (generation == m_loadGeneration && m_loading)
                failingSources.contains(m_source) ? failLoading() : finishLoading();
        });
    }
}

void ScriptedAudioPlayerBackend::finishLoading()
{
    // A repeated call changes nothing. A source whose load failed is still set, so it can be
    // finished afterwards.
    if (!m_hasSource || m_hasMediaInfo)
        return;
    m_hasMediaInfo = true;
    m_durationMs = durations.value(m_source, defaultDurationMs);
    setLoading(false);
    Q_EMIT mediaInfoChanged();
    // The early seek goes before the early play, so playback starts from the sought position. Its
    // upper limit is applied here because the duration was unknown before.
    if (m_seekWhenLoaded) {
        const qint64 target = *m_seekWhenLoaded;
        m_seekWhenLoaded.reset();
        m_positionMs = std::clamp<qint64>(target, 0, m_durationMs);
        Q_EMIT positionChanged(m_positionMs);
    }
    if (m_playWhenLoaded) {
        m_playWhenLoaded = false;
        setState(PlaybackState::Playing);
    }
}

void ScriptedAudioPlayerBackend::failLoading(const QString &error)
{
    if (!m_loading)
        return;
    setLoading(false);
    Q_EMIT errorOccurred(error);
}

void ScriptedAudioPlayerBackend::play()
{
    calls << QStringLiteral("play");
    if (!m_hasSource)
        return;
    if (!m_hasMediaInfo) {
        m_playWhenLoaded = true;
        return;
    }
    // A source at its end starts again, as the native player does.
    if (m_positionMs >= m_durationMs && m_durationMs > 0) {
        m_positionMs = 0;
        Q_EMIT positionChanged(0);
    }
    setState(PlaybackState::Playing);
}

void ScriptedAudioPlayerBackend::pause()
{
    calls << QStringLiteral("pause");
    if (!m_hasSource)
        return;
    if (!m_hasMediaInfo) {
        // Takes back a waiting play(); a waiting seek stays.
        m_playWhenLoaded = false;
        return;
    }
    setState(PlaybackState::Paused);
}

void ScriptedAudioPlayerBackend::seekTo(qint64 positionMs)
{
    calls << QStringLiteral("seek ") + QString::number(positionMs);
    if (!m_hasSource)
        return;
    if (!m_hasMediaInfo) {
        m_seekWhenLoaded = std::max<qint64>(0, positionMs);
        return;
    }
    m_positionMs = std::clamp<qint64>(positionMs, 0, m_durationMs);
    Q_EMIT positionChanged(m_positionMs);
}

void ScriptedAudioPlayerBackend::close()
{
    calls << QStringLiteral("close");
    // Keeps a timer still queued from open() from loading a closed source.
    ++m_loadGeneration;
    const bool hadInfo = m_hasMediaInfo;
    m_hasSource = false;
    m_hasMediaInfo = false;
    m_playWhenLoaded = false;
    m_seekWhenLoaded.reset();
    m_durationMs = 0;
    m_positionMs = 0;
    if (hadInfo)
        Q_EMIT mediaInfoChanged();
    setState(PlaybackState::Closed);
    setLoading(false);
}

void ScriptedAudioPlayerBackend::setVolume(double volume)
{
    // The log keeps the value as given and the clamp comes after: 1.5 is logged as 1.5 but stored
    // as 1.
    calls << QStringLiteral("volume ") + QString::number(volume);
    const double v = std::clamp(volume, 0.0, 1.0);
    if (v == m_volume)
        return;
    m_volume = v;
    Q_EMIT volumeChanged(v);
}

qint64 ScriptedAudioPlayerBackend::advance(qint64 ms)
{
    qint64 left = ms;
    // The state is read again on each step because a listener, or reportEnd(), may pause. From 0,
    // advance(600) at an interval of 250 reports 250, 500 and 600.
    while (left > 0 && m_state == PlaybackState::Playing && m_hasMediaInfo) {
        // The minimum of 1 keeps the loop moving when the interval is zero or negative.
        const qint64 step = std::min(left, std::max<qint64>(1, reportIntervalMs));
        left -= step;
        m_positionMs = std::min(m_durationMs, m_positionMs + step);
        Q_EMIT positionChanged(m_positionMs);
        if (m_positionMs >= m_durationMs)
            reportEnd();
    }
    return m_positionMs;
}

void ScriptedAudioPlayerBackend::playToEnd()
{
    if (m_state != PlaybackState::Playing || !m_hasMediaInfo)
        return;
    m_positionMs = m_durationMs;
    Q_EMIT positionChanged(m_positionMs);
    reportEnd();
}

void ScriptedAudioPlayerBackend::reportPosition(qint64 positionMs)
{
    if (!m_hasMediaInfo)
        return;
    m_positionMs = std::clamp<qint64>(positionMs, 0, m_durationMs);
    Q_EMIT positionChanged(m_positionMs);
}

void ScriptedAudioPlayerBackend::reportEnd()
{
    // The position stays at the duration, which is how the next play() knows to start over.
    setState(PlaybackState::Paused);
}

void ScriptedAudioPlayerBackend::setState(PlaybackState state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT playbackStateChanged(state);
}

void ScriptedAudioPlayerBackend::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged(loading);
}
