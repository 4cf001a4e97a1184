#pragma once
// Time-based one-time codes as an authenticator app computes them: HMAC-SHA1
// over the 30 s step count, six digits, the shared secret in base32 (RFC 4648,
// without padding) as the key URI carries it.

#include <QByteArray>
#include <QString>

namespace Totp {

QString base32Encode(const QByteArray &bytes);
// Letters A-Z and digits 2-7, case and spaces ignored; empty on any other character.
QByteArray base32Decode(const QString &text);
// The code of `secret` (base32) at `unixSeconds`.
QString code(const QString &secret, qint64 unixSeconds);
// True when `token` is the code of the current step or of the step either side
// (an authenticator's clock a little off, or a code typed as its step ends).
bool accepts(const QString &secret, const QString &token, qint64 unixSeconds);

} // namespace Totp
