// Ticket codes through the client's own drawing and reading: a text drawn as
// the ticket card draws it, at a size from 120 to 800 pixels, read back; and
// any bytes as a grey camera frame, read as the door scanner reads frames.
//
// Invariants:
// - a text that fits in a QR code is drawn as a square of the size asked,
//   and reads back as exactly that text, at level M;
// - a text that does not fit, or a size too small for its modules, draws
//   nothing;
// - no frame, however small or odd, ends the reader: it gives a code or none.

#include "fuzz_check.h"

#include "common/utils/qr_code.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int mode = data[0] & 1;
    if (mode == 0) {
        // A ticket code: the size from two bytes, the text after them.
        const int side = 120 + int((quint32(data[1]) << 8 | data[2]) % 681);
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
        const QrCode::Modules modules = QrCode::encode(text);
        const QImage image = QrCode::render(text, side);
        if (modules.size == 0 || side < 2 * (modules.size + 8)) {
            FUZZ_CHECK(image.isNull());
            return 0;
        }
        FUZZ_CHECK(image.size() == QSize(side, side));
        const std::optional<QrCode::Decoded> read = QrCode::decodeCode(image);
        if (!read || read->text != text) {
            std::fprintf(stderr, "drawn at %d px (%d modules), read back as %s\n", side, modules.size,
                         read ? qPrintable(read->text) : "nothing");
            FUZZ_CHECK(!"a drawn code reads back");
        }
        FUZZ_CHECK(read->errorCorrection == QLatin1String("M"));
        return 0;
    }
    // A grey frame: its width from a byte, the rest its pixels.
    const int width = 1 + data[1] % 64;
    const qsizetype pixels = qsizetype(size - 2);
    const int height = int(pixels / width);
    if (height < 1)
        return 0;
    QImage frame(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        std::memcpy(frame.scanLine(y), data + 2 + qsizetype(y) * width, size_t(width));
    (void)QrCode::decodeCode(frame);
    // The same frame scaled up, as a camera of more pixels gives it.
    if (width * height <= 4096)
        (void)QrCode::decodeCode(frame.scaled(width * 4, height * 4));
    return 0;
}
