/*
 * Cuts a generated WAV into a header and PCM slices, then writes the two playlists that describe
 * them. The slices come first because the media playlist takes its durations and entry count from
 * them. The master playlist depends just on the sample rate and the fixed media name.
 */
#include "demo/demo_hls.h"

#include <cmath>

namespace DemoHls {

namespace {

constexpr int kWavHeaderBytes = 44;

QByteArray secondsText(double seconds)
{
    return QByteArray::number(seconds, 'f', 3);
}

} // namespace

QString segmentName(int index)
{
    return QStringLiteral("audio/seg%1.pcm").arg(index);
}

Set makeSet(const DemoAudio::Tone &tone, double segmentSeconds)
{
    const QByteArray wav = DemoAudio::makeWav(tone);
    // A rate of zero or less becomes 22050, so the durations below never divide by zero.
    const int rate = tone.sampleRate > 0 ? tone.sampleRate : 22050;
    // 16-bit mono: two bytes a sample.
    const qsizetype bytesPerSegment = std::max<qsizetype>(2, qsizetype(std::llround(segmentSeconds * rate)) * 2);
    Set set;
    set.initSection = wav.left(kWavHeaderBytes);
    const QByteArray samples = wav.mid(kWavHeaderBytes);
    // At 22050 Hz and 2 seconds a slice is 44100 samples, or 88200 bytes. A 5 second song of
    // 220500 bytes gives slices of 2, 2 and 1 seconds. The minimum of 2 bytes keeps this loop
    // advancing when the requested length rounds to no samples.
    for (qsizetype offset = 0; offset < samples.size(); offset += bytesPerSegment) {
        const QByteArray slice = samples.mid(offset, bytesPerSegment);
        set.segments.append(slice);
        set.segmentSeconds.append(double(slice.size() / 2) / rate);
    }

    double longest = 0;
    for (double s : std::as_const(set.segmentSeconds))
        longest = std::max(longest, s);
    // The target duration is a whole number no shorter than the longest segment, hence the
    // rounding up: 2.5 gives 3.
    QByteArray media = "#EXTM3U\n#EXT-X-VERSION:7\n#EXT-X-TARGETDURATION:"
        + QByteArray::number(qint64(std::ceil(longest))) + "\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-PLAYLIST-TYPE:VOD\n"
        + "#EXT-X-MAP:URI=\"init.wav\"\n";
    for (int i = 0; i < set.segments.size(); ++i) {
        // Relative to the media playlist, which lies in audio/ itself.
        media += "#EXTINF:" + secondsText(set.segmentSeconds.at(i)) + ",\n"
            + segmentName(i).mid(int(qstrlen("audio/"))).toLatin1() + '\n';
    }
    media += "#EXT-X-ENDLIST\n";
    set.mediaPlaylist = media;

    // Bits per second of 16-bit mono: 22050 gives 352800.
    const QByteArray bandwidth = QByteArray::number(qint64(rate) * 16);
    set.masterPlaylist = "#EXTM3U\n#EXT-X-VERSION:7\n#EXT-X-INDEPENDENT-SEGMENTS\n"
                         "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"audio\",NAME=\"Main\",LANGUAGE=\"en\",DEFAULT=YES,"
                         "AUTOSELECT=YES,URI=\"" + QByteArray(kMediaName) + "\"\n"
                         "#EXT-X-STREAM-INF:BANDWIDTH=" + bandwidth + ",AUDIO=\"audio\"\n"
                         + QByteArray(kMediaName) + '\n';
    return set;
}

} // namespace DemoHls
