/*
 * Computes and checks time-based codes from a base32 secret. accepts() calls code() for three
 * neighbouring steps, and code() decodes the secret anew each time, so nothing is kept between
 * calls.
 */
#include "support/totp.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QtEndian>

namespace Totp {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
constexpr qint64 kStepSeconds = 30;
} // namespace

// Bits gather at the low end of the buffer and leave five at a time; at most four wait for the
// next byte. The single byte 0x66 gives 12 and, padded with zeros, 24: "MY".
QString base32Encode(const QByteArray &bytes)
{
    QString out;
    quint32 buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        buffer = (buffer << 8) | quint8(c);
        bits += 8;
        while (bits >= 5) {
            out += QLatin1Char(kAlphabet[(buffer >> (bits - 5)) & 31]);
            bits -= 5;
        }
    }
    if (bits > 0)
        out += QLatin1Char(kAlphabet[(buffer << (5 - bits)) & 31]);
    return out;
}

QByteArray base32Decode(const QString &text)
{
    QByteArray out;
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar ch : text) {
        if (ch.isSpace() || ch == QLatin1Char('='))
            continue;
        const char c = char(ch.toUpper().toLatin1());
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= '2' && c <= '7')
            value = 26 + (c - '2');
        if (value < 0)
            return {};
        buffer = (buffer << 5) | quint32(value);
        bits += 5;
        if (bits >= 8) {
            out += char((buffer >> (bits - 8)) & 0xff);
            bits -= 8;
        }
    }
    // Bits short of a whole byte are dropped: "MY" holds ten, of which eight make 0x66.
    return out;
}

QString code(const QString &secret, qint64 unixSeconds)
{
    const QByteArray key = base32Decode(secret);
    // Seconds 60 to 89 all give counter 2.
    const quint64 counter = quint64(unixSeconds / kStepSeconds);
    QByteArray message(8, '\0');
    qToBigEndian(counter, message.data());
    const QByteArray mac = QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha1);
    // The offset is at most 15, so the four bytes read end at 18, inside SHA-1's 20.
    const int offset = mac.at(mac.size() - 1) & 0x0f;
    const quint32 binary = (quint32(quint8(mac.at(offset)) & 0x7f) << 24) | (quint32(quint8(mac.at(offset + 1))) << 16)
                           | (quint32(quint8(mac.at(offset + 2))) << 8) | quint32(quint8(mac.at(offset + 3)));
    return QStringLiteral("%1").arg(binary % 1000000, 6, 10, QLatin1Char('0'));
}

bool accepts(const QString &secret, const QString &token, qint64 unixSeconds)
{
    if (base32Decode(secret).isEmpty() || token.size() != 6)
        return false;
    // At second 59 the codes of steps 0, 1 and 2 pass.
    for (const qint64 shift : {-kStepSeconds, qint64(0), kStepSeconds}) {
        if (code(secret, unixSeconds + shift) == token)
            return true;
    }
    return false;
}

} // namespace Totp
