#pragma once
// Every QR code the client draws looks the same: white rounded modules on a
// clear ground, error correction level L, and the launcher icon in the
// centre at a fifth of the code's size.

#include <QImage>
#include <QString>

namespace QrCode {
// The code of `text` drawn `size` pixels square; a null image when the text
// cannot be encoded (empty, or too long for a QR code).
QImage draw(const QString &text, int size, const QColor &moduleColor = Qt::white,
            const QColor &background = Qt::transparent);
// The same as a "data:image/png;base64," address an Image can show.
QString dataUrl(const QString &text, int size);
} // namespace QrCode
