#include "common/utils/qr_code.h"

#include "common/platform/on_demand_library.h"
#include "common/utils/code_reader_writer.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace QrCode {

namespace {

// Modules of quiet zone each side: readers need four.
constexpr int kQuietModules = 4;
constexpr double kCentreImageShare = 0.2;

// ZXing-cpp, loaded with the first code drawn or read. Without it no code
// is drawn or read.
const CodeReaderWriter *codes()
{
    static const CodeReaderWriter *loaded = [] {
        using Make = const CodeReaderWriter *(*)();
        auto make = reinterpret_cast<Make>(OnDemandLibrary::entry("ondrix_codes", "ondrix_code_reader_writer"));
        return make ? make() : nullptr;
    }();
    return loaded;
}

bool finderModule(int x, int y, int size)
{
    const auto inFinder = [](int px, int py) { return px >= 0 && px < 7 && py >= 0 && py < 7; };
    return inFinder(x, y) || inFinder(x - (size - 7), y) || inFinder(x, y - (size - 7));
}

} // namespace

Modules encode(const QString &text)
{
    Modules modules;
    const CodeReaderWriter *writer = codes();
    if (text.isEmpty() || !writer)
        return modules;
    CodeReaderWriter::Matrix matrix = writer->encodeQr(text.toStdString());
    modules.size = matrix.size;
    modules.dark = std::move(matrix.dark);
    return modules;
}

QImage render(const QString &text, int side, const QColor &module, const QColor &plate, bool withCentreImage)
{
    const Modules modules = encode(text);
    const int cells = modules.size + 2 * kQuietModules;
    if (modules.size == 0 || side < cells * 2)
        return {};
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every module on whole pixels: a grid from a fractional origin, drawn
    // smoothly, leaves light seams between modules (through the finder
    // squares too) that readers trip over. What is left over goes to the
    // margin, so the quiet zone is at least four modules wide.
    const int cell = side / cells;
    const int origin = (side - modules.size * cell) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(plate);
    painter.drawRoundedRect(QRectF(0, 0, side, side), cell * 2, cell * 2);
    const auto cellRect = [&](int x, int y) { return QRect(origin + x * cell, origin + y * cell, cell, cell); };
    // The finder squares are plain squares with hard edges so every reader
    // finds them; the data modules are rounded, inside their own cell.
    for (int y = 0; y < modules.size; ++y)
        for (int x = 0; x < modules.size; ++x)
            if (modules.at(x, y) && finderModule(x, y, modules.size))
                painter.fillRect(cellRect(x, y), module);
    painter.setBrush(module);
    const int inset = int(cell * 0.04);
    const double radius = cell * 0.35;
    for (int y = 0; y < modules.size; ++y) {
        for (int x = 0; x < modules.size; ++x) {
            if (!modules.at(x, y) || finderModule(x, y, modules.size))
                continue;
            painter.drawRoundedRect(QRectF(cellRect(x, y).adjusted(inset, inset, -inset, -inset)), radius, radius);
        }
    }
    if (withCentreImage) {
        static const QImage icon(QStringLiteral(":/ondrix/images/app_launcher_icon_simple.png"));
        if (!icon.isNull()) {
            // An odd number of whole modules about a fifth of the code wide,
            // centred on the grid: the picture hides whole modules only, and
            // no plate around it hides more than error correction recovers.
            const int hidden = 2 * int(std::lround((modules.size * kCentreImageShare - 1) / 2)) + 1;
            const int at = origin + (modules.size - hidden) / 2 * cell;
            const QRect target(at, at, hidden * cell, hidden * cell);
            painter.setBrush(plate);
            painter.drawRoundedRect(QRectF(target), cell, cell);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, icon);
        }
    }
    painter.end();
    return image;
}

std::optional<Decoded> decodeCode(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    // Light plate behind any transparency, then grey levels for the reader.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    const QImage grey = flat.convertToFormat(QImage::Format_Grayscale8);
    const CodeReaderWriter *reader = codes();
    if (!reader)
        return std::nullopt;
    const std::optional<CodeReaderWriter::Read> read
        = reader->read(grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()));
    if (!read)
        return std::nullopt;
    return Decoded{QString::fromStdString(read->text), QString::fromStdString(read->errorCorrection)};
}

std::optional<QString> decode(const QImage &image)
{
    const std::optional<Decoded> code = decodeCode(image);
    return code ? std::optional<QString>(code->text) : std::nullopt;
}

QString dataUrl(const QString &text, int side)
{
    const QImage image = render(text, side);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace QrCode

QrCodeItem::QrCodeItem(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void QrCodeItem::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    update();
}

void QrCodeItem::paint(QPainter *painter)
{
    const int side = int(std::min(width(), height()));
    const QImage image = QrCode::render(m_text, side);
    if (image.isNull())
        return;
    // At a whole pixel, so the picture's pixels are not resampled.
    painter->drawImage(QPoint(int(width() - side) / 2, int(height() - side) / 2), image);
}
