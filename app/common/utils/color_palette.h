#pragma once
// The colours an image is made of: a median cut of its pixels into at most
// sixteen swatches, each the average colour of its pixels with how many there
// were. Near-black, near-white and the skin-tone band are left out, so a
// cover's background colour is one of its own colours and not its shadows.
// The dominant swatch is the most populous one; the dark-vibrant one is the
// best match for a saturated colour of low lightness.

#include <QColor>
#include <QList>

#include <optional>

class QImage;

struct PaletteSwatch {
    QColor color;
    int population = 0;
};

class ColorPalette {
public:
    static constexpr int kDefaultMaxColors = 16;
    // Images are scaled down to about this many pixels before counting.
    static constexpr int kResizeArea = 112 * 112;

    static ColorPalette fromImage(const QImage &image, int maxColors = kDefaultMaxColors);

    const QList<PaletteSwatch> &swatches() const { return m_swatches; }
    std::optional<QColor> dominantColor() const;
    std::optional<QColor> darkVibrantColor() const;

    // Colours the palette leaves out (near black, near white, the skin-tone band).
    static bool isExcluded(const QColor &color);

private:
    QList<PaletteSwatch> m_swatches;
};
