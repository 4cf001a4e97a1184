/*
 * Renders a looping six-note arpeggio into a complete WAV file held in memory. All sizes are
 * worked out first, because the header states them ahead of the sound. One loop then appends the
 * samples through the little-endian helpers, which give the same bytes on a host of either byte
 * order.
 */
#include "demo/demo_audio.h"

#include <QtEndian>

#include <array>
#include <cmath>
#include <numbers>

namespace DemoAudio {

namespace {

void appendLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLe16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

QByteArray makeWav(const Tone &tone)
{
    // Root, major third, fifth, octave, fifth, third.
    constexpr std::array<double, 6> steps{0.0, 4.0, 7.0, 12.0, 7.0, 4.0};
    const int rate = tone.sampleRate > 0 ? tone.sampleRate : 22050;
    const quint32 samples = static_cast<quint32>(std::max(0.0, tone.seconds) * rate);
    const quint32 dataBytes = samples * 2;
    // At least 1, since the loop divides by it; the default tone gives 22050 * 0.5 = 11025 samples
    // per note.
    const auto noteSamples = std::max<quint32>(1, static_cast<quint32>(tone.noteSeconds * rate));
    const quint32 attack = std::min<quint32>(noteSamples / 4, rate / 100);
    const quint32 release = std::min<quint32>(noteSamples / 3, rate / 16);

    QByteArray out;
    out.reserve(44 + int(dataBytes));
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes - 8 = 36.
    appendLe32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    appendLe32(out, 16);
    appendLe16(out, 1); // PCM
    appendLe16(out, 1); // mono
    appendLe32(out, quint32(rate));
    appendLe32(out, quint32(rate) * 2);
    appendLe16(out, 2);
    appendLe16(out, 16);
    out += "data";
    appendLe32(out, dataBytes);

    double phase = 0.0;
    for (quint32 i = 0; i < samples; ++i) {
        const quint32 note = i / noteSamples;
        const quint32 within = i % noteSamples;
        const double frequency = tone.rootHz * std::pow(2.0, steps[note % steps.size()] / 12.0);
        // Phase is accumulated rather than computed from i, so the wave stays continuous when the
        // frequency changes between notes.
        phase += 2.0 * std::numbers::pi * frequency / rate;
        if (phase > 2.0 * std::numbers::pi)
            phase -= 2.0 * std::numbers::pi;
        // A soft envelope per note keeps the steps free of clicks.
        double envelope = 1.0;
        // With very short notes attack or release can be 0; its branch is then never taken, so
        // neither division is by zero.
        if (within < attack)
            envelope = double(within) / attack;
        else if (within + release > noteSamples)
            envelope = double(noteSamples - within) / release;
        const double sample = 0.3 * envelope * (std::sin(phase) + 0.25 * std::sin(2.0 * phase));
        appendLe16(out, quint16(qint16(std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0))));
    }
    return out;
}

} // namespace DemoAudio
