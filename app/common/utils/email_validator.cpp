/*
 * Checks an address in order of cost: total length, the split at "@", the local part, then the
 * domain either as a bracketed IPv4 literal or as dot-separated labels. The first failed check
 * ends it with false.
 */
#include "common/utils/email_validator.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace EmailValidator {

bool validate(const QString &text)
{
    if (text.isEmpty() || text.size() > 254)
        return false;
    // Splitting at the last "@" leaves any earlier one in the local part, where the atom pattern
    // rejects it.
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    if (at <= 0 || at == text.size() - 1)
        return false;
    const QString local = text.left(at);
    const QString domain = text.mid(at + 1);
    if (local.size() > 64)
        return false;

    static const QRegularExpression atom(QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+$"));
    // A leading, trailing or doubled dot yields an empty part, which the pattern's "+" refuses:
    // "a..b" splits into "a", "" and "b".
    for (const QString &part : local.split(QLatin1Char('.'))) {
        if (!atom.match(part).hasMatch())
            return false;
    }

    if (domain.startsWith(QLatin1Char('[')) && domain.endsWith(QLatin1Char(']'))) {
        // The pattern insists on four decimal groups, because QHostAddress also accepts shorter
        // forms; setAddress then refuses groups above 255.
        static const QRegularExpression ipv4(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
        const QString literal = domain.mid(1, domain.size() - 2);
        QHostAddress address;
        return ipv4.match(literal).hasMatch() && address.setAddress(literal)
            && address.protocol() == QAbstractSocket::IPv4Protocol;
    }

    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression topLabel(QStringLiteral("^[A-Za-z]{2,63}$"));
    const QStringList labels = domain.split(QLatin1Char('.'));
    if (labels.size() < 2)
        return false;
    for (const QString &l : labels) {
        if (!label.match(l).hasMatch())
            return false;
    }
    return topLabel.match(labels.last()).hasMatch();
}

} // namespace EmailValidator
