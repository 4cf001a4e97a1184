// Built into the library ondrix_codes, which alone links ZXing-cpp.
// Text results as UTF-8 (the reader's coming default).
#define ZX_USE_UTF8 1

#include "common/utils/code_reader_writer.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

// The one symbol the library shows.
#if defined(_WIN32)
#  define ONDRIX_ON_DEMAND_ENTRY __declspec(dllexport)
#else
#  define ONDRIX_ON_DEMAND_ENTRY __attribute__((visibility("default")))
#endif

namespace {

class ZXingReaderWriter final : public CodeReaderWriter {
public:
    Matrix encodeQr(const std::string &text) const override
    {
        Matrix out;
        try {
            // Level M: the centre picture covers a fifth of the code's width,
            // more than level L recovers on short codes.
            const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                                .setEncoding(ZXing::CharacterSet::UTF8)
                                                .setEccLevel(3)
                                                .setMargin(0)
                                                .encode(text, 0, 0);
            if (matrix.width() != matrix.height() || matrix.width() == 0)
                return out;
            out.size = matrix.width();
            out.dark.resize(size_t(out.size) * size_t(out.size));
            for (int y = 0; y < out.size; ++y)
                for (int x = 0; x < out.size; ++x)
                    out.dark[size_t(y) * size_t(out.size) + size_t(x)] = matrix.get(x, y);
        } catch (...) {
            // Too long for a QR code (or anything else the writer refuses).
            out = {};
        }
        return out;
    }

    std::optional<Read> read(const std::uint8_t *grey, int width, int height, int bytesPerLine) const override
    {
        const ZXing::ImageView view(grey, width, height, ZXing::ImageFormat::Lum, bytesPerLine);
        ZXing::DecodeHints hints;
        hints.setTryHarder(true);
        hints.setTryRotate(true);
        hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::Aztec | ZXing::BarcodeFormat::DataMatrix
                         | ZXing::BarcodeFormat::PDF417 | ZXing::BarcodeFormat::Code39 | ZXing::BarcodeFormat::Code93
                         | ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::EAN13
                         | ZXing::BarcodeFormat::ITF);
        // The reader throws on some frames (a tiny one trips its Aztec
        // detector): a frame it cannot read is a frame without a code, never
        // the end of the program.
        try {
            const ZXing::Result result = ZXing::ReadBarcode(view, hints);
            if (!result.isValid())
                return std::nullopt;
            return Read{result.text(), result.ecLevel()};
        } catch (...) {
            return std::nullopt;
        }
    }
};

} // namespace

extern "C" ONDRIX_ON_DEMAND_ENTRY const CodeReaderWriter *ondrix_code_reader_writer()
{
    static const ZXingReaderWriter codes;
    return &codes;
}
