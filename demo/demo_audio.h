#pragma once

#include <QByteArray>

// Demo songs: a short arpeggio over a root note as 16-bit mono PCM WAV.
namespace DemoAudio {

struct Tone
{
    double rootHz = 220.0;
    double seconds = 30.0;
    int sampleRate = 22050;
    double noteSeconds = 0.5;
};

QByteArray makeWav(const Tone &tone);

} // namespace DemoAudio
