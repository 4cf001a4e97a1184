/*
 * Builds an AVI file in memory, front to back, as nested RIFF chunks. A chunk is opened with a
 * placeholder size, filled, then closed, which writes the real size back; chunks must therefore be
 * closed in the reverse order of opening. The headers come first, then the frames, whose positions
 * are remembered for the index at the end.
 */
#include "demo/demo_video.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace DemoVideo {

namespace {

void putLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void putLe16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// Overwrites four bytes already in the buffer; `at` + 4 must not pass its end.
void setLe32(QByteArray &out, qsizetype at, quint32 value)
{
    qToLittleEndian(value, out.data() + at);
}

// Starts a chunk or list and returns where its size goes.
qsizetype beginChunk(QByteArray &out, const char *id, const char *listType = nullptr)
{
    // Ids and list types must have four characters, as exactly four bytes are copied. A list type
    // is written after the size field and so counts towards the size.
    out.append(id, 4);
    const qsizetype sizeAt = out.size();
    putLe32(out, 0);
    if (listType)
        out.append(listType, 4);
    return sizeAt;
}

void endChunk(QByteArray &out, qsizetype sizeAt)
{
    // The size leaves out the id and the size field itself: with the field at 4 and the buffer
    // ending at 20, it is 12. The padding byte added below is not part of this chunk's size, but a
    // surrounding list, closed later, does count it.
    setLe32(out, sizeAt, quint32(out.size() - sizeAt - 4));
    if (out.size() % 2)
        out.append('\0');
}

// One frame, bottom-up BGR rows padded to four bytes: hue bands that move
// one step a frame, with a white bar sweeping across.
QByteArray frame(const Clip &clip, int index, int rowBytes)
{
    QByteArray pixels(qsizetype(rowBytes) * clip.height, '\0');
    // The bar moves 4 pixels a frame and wraps round, so at width 160 it crosses in 40 frames. It
    // covers up to 5 columns, the ones less than 3 away from `bar`.
    const int bar = (index * 4) % std::max(1, clip.width);
    for (int y = 0; y < clip.height; ++y) {
        // The picture's top line goes to the last row of the buffer, because the rows are stored
        // bottom-up.
        char *row = pixels.data() + qsizetype(clip.height - 1 - y) * rowBytes;
        for (int x = 0; x < clip.width; ++x) {
            const double hue = std::fmod(double(x + index * 3) / clip.width + double(y) / (4.0 * clip.height), 1.0);
            // The three channels are the same wave shifted by a third of the hue circle, scaled
            // from 0 to 220 so that the bar at 255 stands out.
            const double r = 0.5 + 0.5 * std::cos(2 * std::numbers::pi * hue);
            const double g = 0.5 + 0.5 * std::cos(2 * std::numbers::pi * (hue - 1.0 / 3));
            const double b = 0.5 + 0.5 * std::cos(2 * std::numbers::pi * (hue - 2.0 / 3));
            const bool white = std::abs(x - bar) < 3;
            row[x * 3 + 0] = char(white ? 255 : int(b * 220));
            row[x * 3 + 1] = char(white ? 255 : int(g * 220));
            row[x * 3 + 2] = char(white ? 255 : int(r * 220));
        }
    }
    return pixels;
}

} // namespace

QByteArray makeAvi(const Clip &clip)
{
    // At least one frame a second and one frame in total: this avoids a division by zero and an
    // empty clip. The defaults give 60 frames.
    const int fps = std::max(1, clip.framesPerSecond);
    const int frames = std::max(1, int(std::lround(clip.seconds * fps)));
    // Rounds the row up to a multiple of four: width 160 needs 480 bytes and stays, width 161
    // needs 483 and becomes 484. The default frame is 480 * 90 = 43200 bytes.
    const int rowBytes = (clip.width * 3 + 3) & ~3;
    const quint32 frameBytes = quint32(rowBytes * clip.height);

    QByteArray out;
    const qsizetype riff = beginChunk(out, "RIFF", "AVI ");
    const qsizetype hdrl = beginChunk(out, "LIST", "hdrl");
    const qsizetype avih = beginChunk(out, "avih");
    putLe32(out, quint32(1000000 / fps)); // microseconds per frame
    putLe32(out, frameBytes * quint32(fps)); // max bytes per second
    putLe32(out, 0);                         // padding granularity
    putLe32(out, 0x10);                      // AVIF_HASINDEX
    putLe32(out, quint32(frames));
    putLe32(out, 0); // initial frames
    putLe32(out, 1); // streams
    putLe32(out, frameBytes);
    putLe32(out, quint32(clip.width));
    putLe32(out, quint32(clip.height));
    // Four reserved fields complete the 56 bytes of the main header.
    for (int i = 0; i < 4; ++i)
        putLe32(out, 0);
    endChunk(out, avih);

    const qsizetype strl = beginChunk(out, "LIST", "strl");
    const qsizetype strh = beginChunk(out, "strh");
    out.append("vids", 4);
    out.append("DIB ", 4);
    putLe32(out, 0); // flags
    putLe16(out, 0); // priority
    putLe16(out, 0); // language
    putLe32(out, 0); // initial frames
    // The frame rate is rate divided by scale, so a scale of 1 lets the rate be the plain number
    // of frames per second.
    putLe32(out, 1); // scale
    putLe32(out, quint32(fps)); // rate: frames per second
    putLe32(out, 0);            // start
    putLe32(out, quint32(frames));
    putLe32(out, frameBytes);
    putLe32(out, 0xFFFFFFFF); // quality
    putLe32(out, 0);          // sample size
    // The frame's rectangle as left, top, right and bottom.
    putLe16(out, 0);
    putLe16(out, 0);
    putLe16(out, quint16(clip.width));
    putLe16(out, quint16(clip.height));
    endChunk(out, strh);
    const qsizetype strf = beginChunk(out, "strf");
    putLe32(out, 40); // BITMAPINFOHEADER
    putLe32(out, quint32(clip.width));
    putLe32(out, quint32(clip.height)); // bottom-up
    putLe16(out, 1);
    putLe16(out, 24);
    putLe32(out, 0); // BI_RGB
    putLe32(out, frameBytes);
    putLe32(out, 0);
    putLe32(out, 0);
    putLe32(out, 0);
    putLe32(out, 0);
    endChunk(out, strf);
    endChunk(out, strl);
    endChunk(out, hdrl);

    const qsizetype movi = beginChunk(out, "LIST", "movi");
    QList<quint32> offsets;
    // Taken before the chunk is opened, so the offset points at its id. `movi` is the position of
    // the size field and the type follows 4 bytes later, so the first offset is 4. By default the
    // next is 4 + 8 + 43200 = 43212.
    for (int i = 0; i < frames; ++i) {
        // Offsets in the index count from the "movi" type.
        offsets.append(quint32(out.size() - (movi + 4)));
        const qsizetype chunk = beginChunk(out, "00db");
        out.append(frame(clip, i, rowBytes));
        endChunk(out, chunk);
    }
    endChunk(out, movi);

    const qsizetype idx1 = beginChunk(out, "idx1");
    // One entry of 16 bytes a frame. Each is marked as a key frame, since an uncompressed picture
    // needs no other to be decoded.
    for (quint32 offset : std::as_const(offsets)) {
        out.append("00db", 4);
        putLe32(out, 0x10); // AVIIF_KEYFRAME
        putLe32(out, offset);
        putLe32(out, frameBytes);
    }
    endChunk(out, idx1);
    // Closed last, so that its size takes in the headers, the frames and the index.
    endChunk(out, riff);
    return out;
}

} // namespace DemoVideo
