#include "common/utils/qr_code.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <exception>

namespace {

constexpr double kQrCentreScale = 0.2;
const char *const kQrCentreImage = ":/ondrix/images/app_launcher_icon_simple.png";

} // namespace

namespace QrCode {

QImage draw(const QString &text, int size, const QColor &moduleColor, const QColor &background)
{
    if (text.isEmpty() || size <= 0)
        return {};
    ZXing::BitMatrix matrix;
    try {
        // Level H: the centre image hides a twenty-fifth of the modules, more
        // than level L restores, and the code would not read back. One pixel
        // per module, no quiet zone: the modules are drawn here.
        matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setEccLevel(8).setMargin(0).encode(
            text.toStdWString(), 0, 0);
    } catch (const std::exception &) {
        return {};
    }
    const int modules = matrix.width();
    if (modules <= 0)
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(moduleColor);
    // The standard quiet zone of four modules keeps the code readable on any ground.
    const double cell = double(size) / (modules + 8);
    const double origin = 4 * cell;
    const double radius = cell * 0.3;
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            if (!matrix.get(x, y))
                continue;
            const QRectF module(origin + x * cell, origin + y * cell, cell, cell);
            painter.drawRoundedRect(module, radius, radius);
            // Neighbours join without a notch, so only the outer corners are
            // round and the finder patterns stay solid rings.
            if (x + 1 < modules && matrix.get(x + 1, y))
                painter.drawRect(module.adjusted(cell / 2, 0, cell / 2, 0));
            if (y + 1 < modules && matrix.get(x, y + 1))
                painter.drawRect(module.adjusted(0, cell / 2, 0, cell / 2));
        }
    }
    const QImage centre(QString::fromLatin1(kQrCentreImage));
    if (!centre.isNull()) {
        const double side = size * kQrCentreScale;
        const QRectF target((size - side) / 2, (size - side) / 2, side, side);
        painter.drawImage(target, centre.scaled(target.size().toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return image;
}

QString dataUrl(const QString &text, int size)
{
    const QImage image = draw(text, size);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace QrCode
