#pragma once
// A demo song as an HLS set, made from its generated audio: a master
// playlist with one audio rendition (and a variant that plays it), the
// rendition's media playlist, an initialisation section (EXT-X-MAP) and the
// segments. The initialisation section is the WAV header of the whole song
// and the segments are its PCM samples in slices of equal length, so the
// section followed by every segment in order is the song's WAV file again,
// which is what a client that saves the stream keeps.

#include "demo/demo_audio.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace DemoHls {

struct Set {
    QByteArray masterPlaylist;
    QByteArray mediaPlaylist;
    QByteArray initSection;
    QList<QByteArray> segments;
    QList<double> segmentSeconds;
};

// Names of the parts, relative to the master playlist.
inline constexpr const char *kMasterName = "master.m3u8";
inline constexpr const char *kMediaName = "audio/index.m3u8";
inline constexpr const char *kInitName = "audio/init.wav";
// "audio/seg<index>.pcm".
QString segmentName(int index);

// The set of `tone`, cut into segments of `segmentSeconds` (the last one
// shorter when the song does not divide evenly).
Set makeSet(const DemoAudio::Tone &tone, double segmentSeconds);

} // namespace DemoHls
