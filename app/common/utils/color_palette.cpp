/*
 * Reduces an image to a few representative colours. The pixels of a shrunken copy are gathered
 * into bins by coarse colour, and the bins are divided into boxes, each a contiguous range of one
 * shared bin list. Each box is averaged into a swatch, and the swatches are sorted by population,
 * an order the colour getters depend on. Excluded colours are filtered twice, once for bins and
 * again for the averages.
 */
#include "common/utils/color_palette.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Pixels are counted by their colour on 5 bits a channel.
constexpr int kQuantBits = 5;
constexpr int kQuantLevels = 1 << kQuantBits;

// Pixels that share a coarse colour. The sums keep the full 8-bit channels, so averages don't
// suffer from the coarse key.
struct Bin {
    int key = 0; // r << 10 | g << 5 | b, on 5 bits each
    int count = 0;
    qint64 sumR = 0;
    qint64 sumG = 0;
    qint64 sumB = 0;
    // Channel 0 is red, 1 green and 2 blue, taken from bits 10, 5 and 0 of the key.
    int channel(int c) const { return (key >> (10 - 5 * c)) & (kQuantLevels - 1); }
};

// A box of the colour space holding bins [begin, end) of the bin list.
struct Box {
    int begin = 0;
    int end = 0;
    std::array<int, 3> min{};
    std::array<int, 3> max{};
    int population = 0;

    // Shrinks the bounds to the bins really in the range and recounts the pixels; needed whenever
    // begin or end changes.
    void fit(const std::vector<Bin> &bins)
    {
        min = {kQuantLevels, kQuantLevels, kQuantLevels};
        max = {-1, -1, -1};
        population = 0;
        for (int i = begin; i < end; ++i) {
            for (int c = 0; c < 3; ++c) {
                min[c] = std::min(min[c], bins[i].channel(c));
                max[c] = std::max(max[c], bins[i].channel(c));
            }
            population += bins[i].count;
        }
    }
    // Counted in coarse colour cells, both ends included: spans of 3, 2 and 1 levels give 6.
    int volume() const { return (max[0] - min[0] + 1) * (max[1] - min[1] + 1) * (max[2] - min[2] + 1); }
    bool canSplit() const { return end - begin > 1; }
    int longestChannel() const
    {
        const int r = max[0] - min[0];
        const int g = max[1] - min[1];
        const int b = max[2] - min[2];
        if (r >= g && r >= b)
            return 0;
        return g >= b ? 1 : 2;
    }
};

PaletteSwatch averageOf(const std::vector<Bin> &bins, const Box &box)
{
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int i = box.begin; i < box.end; ++i) {
        r += bins[i].sumR;
        g += bins[i].sumG;
        b += bins[i].sumB;
        n += bins[i].count;
    }
    if (n == 0)
        return {};
    return {QColor(int(std::lround(double(r) / n)), int(std::lround(double(g) / n)), int(std::lround(double(b) / n))),
            int(n)};
}

QImage scaledForCounting(const QImage &image)
{
    // 64-bit, so that the product of large dimensions can't overflow.
    const qint64 area = qint64(image.width()) * image.height();
    if (area <= ColorPalette::kResizeArea)
        return image;
    // The root spreads the reduction over both sides: 448 x 448 is 16 times the target area, so
    // the scale is 0.25 and the result 112 x 112.
    const double scale = std::sqrt(double(ColorPalette::kResizeArea) / double(area));
    // Nearest pixels: the counted colours stay colours of the image.
    return image.scaled(std::max(1, int(std::ceil(image.width() * scale))),
                        std::max(1, int(std::ceil(image.height() * scale))), Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

} // namespace

bool ColorPalette::isExcluded(const QColor &color)
{
    const double lightness = color.lightnessF();
    if (lightness <= 0.05 || lightness >= 0.95)
        return true;
    // Being negative, a grey's hue never falls into the band below.
    const double hue = color.hslHueF() * 360.0; // negative for greys
    return hue >= 10.0 && hue <= 37.0 && color.hslSaturationF() <= 0.82;
}

ColorPalette ColorPalette::fromImage(const QImage &source, int maxColors)
{
    ColorPalette palette;
    if (source.isNull() || maxColors < 1)
        return palette;
    // ARGB32 lets each scan line be read as QRgb, with colours not premultiplied by alpha.
    const QImage image = scaledForCounting(source).convertToFormat(QImage::Format_ARGB32);

    // One slot for each coarse colour: -1 is not seen yet, -2 is excluded, anything else is an
    // index into bins.
    std::vector<int> binOfKey(kQuantLevels * kQuantLevels * kQuantLevels, -1);
    std::vector<Bin> bins;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            if (qAlpha(px) < 128)
                continue;
            const int r = qRed(px), g = qGreen(px), b = qBlue(px);
            // Red 200, green 100 and blue 50 become levels 25, 12 and 6, giving key 25990.
            const int key = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
            int &index = binOfKey[key];
            if (index == -2)
                continue;
            // The top bits are repeated in the low ones so that the levels span the full range:
            // level 31 becomes 255, not 248. The verdict is stored through the reference, so each
            // coarse colour is judged once.
            if (index < 0) {
                // The quantised colour decides whether a pixel counts at all.
                const QColor quantised(((r >> 3) << 3) | (r >> 5), ((g >> 3) << 3) | (g >> 5),
                                       ((b >> 3) << 3) | (b >> 5));
                if (isExcluded(quantised)) {
                    index = -2;
                    continue;
                }
                index = int(bins.size());
                bins.push_back(Bin{key, 0, 0, 0, 0});
            }
            Bin &bin = bins[index];
            ++bin.count;
            bin.sumR += r;
            bin.sumG += g;
            bin.sumB += b;
        }
    }
    if (bins.empty())
        return palette;

    std::vector<Box> boxes;
    Box all{0, int(bins.size())};
    all.fit(bins);
    boxes.push_back(all);
    // Split the largest box along its longest side at the median pixel until
    // there are enough boxes or none can be split.
    while (int(boxes.size()) < maxColors) {
        int pick = -1;
        for (int i = 0; i < int(boxes.size()); ++i) {
            // A box with more bins always has priority only through its volume; on equal volumes
            // the earlier box is kept.
            if (boxes[i].canSplit() && (pick < 0 || boxes[i].volume() > boxes[pick].volume()))
                pick = i;
        }
        if (pick < 0)
            break;
        Box box = boxes[pick];
        const int channel = box.longestChannel();
        // Only this box's range is reordered, so the ranges of the other boxes stay valid. The key
        // breaks ties and makes the order repeatable.
        std::sort(bins.begin() + box.begin, bins.begin() + box.end, [channel](const Bin &a, const Bin &b) {
            return a.channel(channel) != b.channel(channel) ? a.channel(channel) < b.channel(channel) : a.key < b.key;
        });
        const int half = box.population / 2;
        int running = 0;
        int split = box.begin;
        // Stopping before the last bin leaves at least one bin for each half. With counts 5, 1, 1,
        // 1 the half is 4, so the split falls after the first bin.
        for (int i = box.begin; i < box.end - 1; ++i) {
            running += bins[i].count;
            split = i + 1;
            if (running >= half)
                break;
        }
        Box lower{box.begin, split};
        Box upper{split, box.end};
        lower.fit(bins);
        upper.fit(bins);
        boxes[pick] = lower;
        boxes.push_back(upper);
    }

    for (const Box &box : boxes) {
        const PaletteSwatch swatch = averageOf(bins, box);
        // An average can land in an excluded range though none of its bins did, so fewer than
        // maxColors swatches may remain.
        if (swatch.population > 0 && !isExcluded(swatch.color))
            palette.m_swatches.append(swatch);
    }
    std::stable_sort(palette.m_swatches.begin(), palette.m_swatches.end(),
                     [](const PaletteSwatch &a, const PaletteSwatch &b) { return a.population > b.population; });
    return palette;
}

std::optional<QColor> ColorPalette::dominantColor() const
{
    if (m_swatches.isEmpty())
        return std::nullopt;
    return m_swatches.first().color; // sorted by population
}

std::optional<QColor> ColorPalette::darkVibrantColor() const
{
    // Saturated and dark: lightness up to 0.45 (best 0.26), saturation from 0.35 (best 1).
    constexpr double kMinLightness = 0.0, kTargetLightness = 0.26, kMaxLightness = 0.45;
    constexpr double kMinSaturation = 0.35, kTargetSaturation = 1.0;
    constexpr double kSaturationWeight = 0.24, kLightnessWeight = 0.52, kPopulationWeight = 0.24;
    // Taken over all swatches, including those the limits below reject.
    int maxPopulation = 0;
    for (const PaletteSwatch &s : m_swatches)
        maxPopulation = std::max(maxPopulation, s.population);
    std::optional<QColor> best;
    double bestScore = -1.0;
    for (const PaletteSwatch &s : m_swatches) {
        const double saturation = s.color.hslSaturationF();
        const double lightness = s.color.lightnessF();
        if (saturation < kMinSaturation || lightness < kMinLightness || lightness > kMaxLightness)
            continue;
        // Saturation 0.8, lightness 0.3 and half the largest population score 0.192 + 0.4992 +
        // 0.12 = 0.8112.
        const double score = kSaturationWeight * (1.0 - std::abs(saturation - kTargetSaturation))
            + kLightnessWeight * (1.0 - std::abs(lightness - kTargetLightness))
            + kPopulationWeight * (maxPopulation > 0 ? double(s.population) / maxPopulation : 0.0);
        // On equal scores the earlier, at least as populous swatch stays.
        if (score > bestScore) {
            bestScore = score;
            best = s.color;
        }
    }
    return best;
}
