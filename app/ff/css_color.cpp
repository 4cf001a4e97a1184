/*
 * Converts between CSS color text and QColor. Parsing trims and lowercases the text, then picks a
 * form by its prefix: hexadecimal, rgb, hsl or, failing those, a keyword. The two function forms
 * share one argument splitter and one number reader, and a malformed part anywhere gives no color
 * rather than a partial one. Writing goes the other way and yields the shortest hexadecimal form
 * that keeps all four channels.
 */
#include "ff/css_color.h"

#include "ff/value_text.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

const QSet<QString> &colorKeywords()
{
    static const QSet<QString> keywords = [] {
        QSet<QString> set;
        for (const QString &name : QColor::colorNames())
            set.insert(name.toLower());
        set.insert(QStringLiteral("rebeccapurple"));
        return set;
    }();
    return keywords;
}

std::optional<QColor> colorFromKeyword(const QString &name)
{
    if (name == QLatin1String("transparent"))
        return QColor(0, 0, 0, 0);
    // QColor::fromString also reads forms other than names, so the set admits known keywords only.
    if (!colorKeywords().contains(name))
        return std::nullopt;
    if (name == QLatin1String("rebeccapurple"))
        return QColor(0x66, 0x33, 0x99);
    const QColor c = QColor::fromString(name);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QColor> colorFromHex(const QString &digits)
{
    for (QChar c : digits) {
        // Checked by hand because toInt would turn a bad digit into 0 and accept a sign. The range
        // test comes first, as isxdigit is meant for single bytes.
        if (c.unicode() > 0x7f || !std::isxdigit(static_cast<unsigned char>(c.toLatin1())))
            return std::nullopt;
    }
    auto hex = [&](int from, int len) { return digits.mid(from, len).toInt(nullptr, 16); };
    // Repeats one digit as a pair: "a" is 10, and 10 * 17 = 170 = 0xaa.
    auto doubled = [&](int at) { return hex(at, 1) * 17; };
    switch (digits.size()) {
    case 3:
        return QColor(doubled(0), doubled(1), doubled(2));
    case 4:
        // CSS puts alpha last, which is also the order of QColor's constructor.
        return QColor(doubled(0), doubled(1), doubled(2), doubled(3));
    case 6:
        return QColor(hex(0, 2), hex(2, 2), hex(4, 2));
    case 8:
        return QColor(hex(0, 2), hex(2, 2), hex(4, 2), hex(6, 2));
    default:
        return std::nullopt;
    }
}

struct CssNumber {
    double value = 0;
    bool percent = false;
};

std::optional<CssNumber> cssNumber(QString token, bool allowAngle)
{
    CssNumber n;
    // The value stays unscaled: "50%" gives 50 with percent set, and each caller applies its own
    // scale.
    if (token.endsWith(QLatin1Char('%'))) {
        n.percent = true;
        token.chop(1);
    } else if (allowAngle && token.endsWith(QLatin1String("deg"))) {
        token.chop(3);
    }
    const auto v = ValueText::toReal(token);
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    n.value = *v;
    return n;
}

// "name(a, b, c[, d])" or "name(a b c[ / d])": the three or four arguments.
std::optional<QStringList> functionArguments(const QString &text, int nameLength)
{
    QString rest = text.mid(nameLength).trimmed();
    if (!rest.startsWith(QLatin1Char('(')) || !rest.endsWith(QLatin1Char(')')))
        return std::nullopt;
    rest = rest.mid(1, rest.size() - 2).trimmed();
    QStringList args;
    if (rest.contains(QLatin1Char(','))) {
        // Empty pieces are kept here, so "1,,3" yields three arguments and is rejected by the
        // check for empty ones below.
        for (const QString &a : rest.split(QLatin1Char(',')))
            args.append(a.trimmed());
    } else {
        QString main = rest;
        QString alpha;
        // A slash sets off the alpha: "255 0 0 / 50%" becomes 255, 0, 0 and 50%. A slash with
        // nothing after it is an error.
        const int slash = rest.indexOf(QLatin1Char('/'));
        if (slash >= 0) {
            main = rest.left(slash);
            alpha = rest.mid(slash + 1).trimmed();
            if (alpha.isEmpty())
                return std::nullopt;
        }
        args = main.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!alpha.isEmpty())
            args.append(alpha);
    }
    if (args.size() != 3 && args.size() != 4)
        return std::nullopt;
    for (const QString &a : args) {
        if (a.isEmpty())
            return std::nullopt;
    }
    return args;
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

std::optional<double> alphaOf(const QStringList &args)
{
    // A missing alpha means opaque, while an unreadable one gives no value and so fails the whole
    // color.
    if (args.size() < 4)
        return 1.0;
    const auto a = cssNumber(args[3], false);
    if (!a)
        return std::nullopt;
    return clamp01(a->percent ? a->value / 100.0 : a->value);
}

std::optional<QColor> colorFromRgb(const QString &text, int nameLength)
{
    const auto args = functionArguments(text, nameLength);
    if (!args)
        return std::nullopt;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        const auto n = cssNumber((*args)[i], false);
        if (!n)
            return std::nullopt;
        // Percentages are scaled to 255 and out-of-range values clamped: "50%" gives 127.5,
        // rounded to 128, and 300 becomes 255.
        const double v = n->percent ? n->value * 255.0 / 100.0 : n->value;
        channels[i] = int(std::lround(std::clamp(v, 0.0, 255.0)));
    }
    const auto alpha = alphaOf(*args);
    if (!alpha)
        return std::nullopt;
    return QColor(channels[0], channels[1], channels[2], int(std::lround(*alpha * 255.0)));
}

std::optional<QColor> colorFromHsl(const QString &text, int nameLength)
{
    const auto args = functionArguments(text, nameLength);
    if (!args)
        return std::nullopt;
    const auto h = cssNumber((*args)[0], true);
    const auto s = cssNumber((*args)[1], false);
    const auto l = cssNumber((*args)[2], false);
    // The hue must be a plain number or degrees; saturation and lightness read the same with or
    // without a percent sign.
    if (!h || h->percent || !s || !l)
        return std::nullopt;
    const auto alpha = alphaOf(*args);
    if (!alpha)
        return std::nullopt;
    // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 by the addition, while
    // 390 becomes 30.
    double hue = std::fmod(h->value, 360.0);
    if (hue < 0)
        hue += 360.0;
    QColor c = QColor::fromHslF(float(hue / 360.0), float(clamp01(s->value / 100.0)),
                                float(clamp01(l->value / 100.0)), float(*alpha));
    // Whole 8-bit channels, as the hexadecimal forms give.
    return QColor(c.red(), c.green(), c.blue(), c.alpha());
}

} // namespace

QString cssColorText(const QColor &color)
{
    const QRgb argb = color.rgba();
    // Padded to eight digits in the order alpha, red, green, blue. Without the padding a low alpha
    // would shorten the text and shift each pair cut out below.
    const QString hex = QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0'));
    const QString a = hex.mid(0, 2), r = hex.mid(2, 2), g = hex.mid(4, 2), b = hex.mid(6, 2);
    const bool opaque = a == QLatin1String("ff");
    auto same = [](const QString &pair) { return pair.at(0) == pair.at(1); };
    // One digit per channel works only if all four pairs are doubled: opaque red gives "#f00", and
    // with alpha 0x88 "#f008". Alpha 0x80 forces the long "#ff000080".
    if (same(a) && same(r) && same(g) && same(b))
        return QLatin1Char('#') + r.at(0) + g.at(0) + b.at(0) + (opaque ? QString() : QString(a.at(0)));
    return QLatin1Char('#') + r + g + b + (opaque ? QString() : a);
}

std::optional<QColor> parseCssColor(const QString &input)
{
    const QString text = input.trimmed().toLower();
    if (text.startsWith(QLatin1Char('#')))
        return colorFromHex(text.mid(1));
    // The longer prefix is tested first, since "rgba" also starts with "rgb" and would leave an
    // "a" before the parenthesis. The same holds for hsla and hsl.
    if (text.startsWith(QLatin1String("rgba")))
        return colorFromRgb(text, 4);
    if (text.startsWith(QLatin1String("rgb")))
        return colorFromRgb(text, 3);
    if (text.startsWith(QLatin1String("hsla")))
        return colorFromHsl(text, 4);
    if (text.startsWith(QLatin1String("hsl")))
        return colorFromHsl(text, 3);
    return colorFromKeyword(text);
}
