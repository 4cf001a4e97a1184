#pragma once
// What the QR codes (qr_code.h) ask of ZXing-cpp, behind one interface: the
// library is loaded with the first code drawn or read (library ondrix_codes,
// built from code_reader_writer.cpp), not at start.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CodeReaderWriter {
public:
    struct Matrix {
        int size = 0;
        std::vector<bool> dark; // row by row
    };
    struct Read {
        std::string text;            // UTF-8
        std::string errorCorrection; // "L", "M", "Q" or "H" for a QR code
    };

    virtual ~CodeReaderWriter() = default;
    // The QR code of UTF-8 `text` at level M without a quiet zone; size 0
    // when it does not fit (or the writer refuses it).
    virtual Matrix encodeQr(const std::string &text) const = 0;
    // The first code of the formats the ticket scanner reads found in a grey
    // picture, one byte a pixel; none when there is none.
    virtual std::optional<Read> read(const std::uint8_t *grey, int width, int height, int bytesPerLine) const = 0;
};

// The library's entry: one instance for the process.
extern "C" const CodeReaderWriter *ondrix_code_reader_writer();
