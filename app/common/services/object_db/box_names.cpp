/*
 * Turns a box name into a file name by lower-casing it, escaping its UTF-8 bytes one by one and
 * then checking the result against reserved names and the length limit. The order matters, as both
 * checks must see the final spelling.
 */
#include "common/services/object_db/box_names.h"

#include "common/services/object_db/errors.h"

#include <QSet>

namespace objectdb::box_names {

namespace {

constexpr qsizetype maxFileNameBytes = 255;
const QLatin1String extension(".box");

bool keptAsIs(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Device names that Windows reserves in every folder.
bool isReservedOnWindows(const QString &name)
{
    static const QSet<QString> reserved = [] {
        QSet<QString> s{QStringLiteral("con"), QStringLiteral("prn"), QStringLiteral("aux"),
                        QStringLiteral("nul")};
        for (int i = 0; i <= 9; ++i) {
            s.insert(QStringLiteral("com%1").arg(i));
            s.insert(QStringLiteral("lpt%1").arg(i));
        }
        return s;
    }();
    return reserved.contains(name);
}

void appendEscaped(QString &out, char c)
{
    static const char hex[] = "0123456789ABCDEF";
    // Unsigned, so that the shift gives an index from 0 to 15 for bytes above 127 too: "é" is the
    // bytes C3 A9 and becomes "%C3%A9".
    const auto b = quint8(c);
    out.append(QLatin1Char('%'));
    out.append(QLatin1Char(hex[b >> 4]));
    out.append(QLatin1Char(hex[b & 0xF]));
}

} // namespace

QString normalized(const QString &name)
{
    return name.toLower();
}

QString encoded(const QString &name)
{
    if (name.isEmpty())
        throw Error::usage(QStringLiteral("A box name may not be empty"));
    const QByteArray utf8 = normalized(name).toUtf8();
    QString out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        if (keptAsIs(c))
            out.append(QLatin1Char(c));
        else
            appendEscaped(out, c);
    }
    // Windows reserves these names even with an extension, so "con.box" would not do. Escaping the
    // first letter gives "%63on", which no other name yields, because a literal "%" is itself
    // written as "%25".
    if (isReservedOnWindows(out)) {
        const char first = out.at(0).toLatin1();
        out.remove(0, 1);
        QString prefix;
        appendEscaped(prefix, first);
        out.prepend(prefix);
    }
    // The extension leaves 251 characters. Escaped bytes take three each, so 83 of them fit and 84
    // do not.
    if (out.size() + extension.size() > maxFileNameBytes)
        throw Error::usage(QStringLiteral("The box name \"%1\" is too long").arg(name));
    return out;
}

QString boxFileName(const QString &name)
{
    return encoded(name) + extension;
}

} // namespace objectdb::box_names
