#pragma once

#include <QByteArray>

// Demo videos: a short clip of moving colour bands as an AVI file with
// uncompressed 24-bit frames, which the system's player decodes without any
// codec (no encoder is needed to make it).
namespace DemoVideo {

struct Clip
{
    int width = 160;
    int height = 90;
    int framesPerSecond = 10;
    double seconds = 6.0;
};

QByteArray makeAvi(const Clip &clip);

} // namespace DemoVideo
