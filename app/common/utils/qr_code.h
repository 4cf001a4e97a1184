#pragma once
// QR codes as the application draws them (ZXing-cpp encodes, we paint):
// error-correction level M (the centre picture hides too much for level L
// on short codes), rounded modules, the launcher icon in the centre at a
// fifth of the code's width; and the decoder the ticket scanner and the
// tests read images with.

#include <QColor>
#include <QImage>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <optional>
#include <vector>

namespace QrCode {

// The modules of `text`, row by row, without a quiet zone; empty when the
// text does not fit in a QR code.
struct Modules {
    int size = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const { return dark[size_t(y) * size_t(size) + size_t(x)]; }
};
Modules encode(const QString &text);

// A square picture `side` pixels wide: dark rounded modules on a light
// plate with a quiet zone, the centre icon on top. A null image when the
// text cannot be encoded or `side` is too small for its modules.
QImage render(const QString &text, int side, const QColor &module = QColor(0x11, 0x11, 0x11),
              const QColor &plate = Qt::white, bool withCentreImage = true);

// The same picture as a "data:image/png;base64," address an Image shows.
QString dataUrl(const QString &text, int side);

// The first QR code (or other supported code) found in `image`; none when
// there is none.
struct Decoded {
    QString text;
    // "L", "M", "Q" or "H" for a QR code.
    QString errorCorrection;
};
std::optional<Decoded> decodeCode(const QImage &image);
std::optional<QString> decode(const QImage &image);

} // namespace QrCode

// The code of `text` drawn in QML.
class QrCodeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit QrCodeItem(QQuickItem *parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString &text);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();

private:
    QString m_text;
};
