/*
 * Holds one colour as hue, saturation and value, each kept within 0 to 1, and derives both text
 * forms from them on demand. Opening, typed and preset colours go through setFrom, while drags and
 * key steps write the parts directly; either way colorChanged follows. The recent list is shared
 * by all pickers in the process and lives only in memory.
 */
#include "pages/nfts/minting/tag_color_picker_model.h"

#include <algorithm>
#include <cmath>

namespace {

qreal clamp01(qreal v) { return std::clamp<qreal>(v, 0, 1); }

bool isHexDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

} // namespace

TagColorPickerModel::TagColorPickerModel(QObject *parent) : QObject(parent)
{
    setFrom(QColor(0xD1, 0xB0, 0x00));
}

QStringList TagColorPickerModel::presets()
{
    // Gold (the default), silver, bronze, blue, green, the accent, violet, white.
    return {QStringLiteral("#ffd1b000"), QStringLiteral("#ffc0c0c0"), QStringLiteral("#ffcd7f32"), QStringLiteral("#ff2563eb"),
            QStringLiteral("#ff22c55d"), QStringLiteral("#ffd4024a"), QStringLiteral("#ff9333ea"), QStringLiteral("#ffffffff")};
}

namespace {
QStringList &recentList()
{
    static QStringList recent;
    return recent;
}
} // namespace

QStringList TagColorPickerModel::recentColors() { return recentList(); }

QString TagColorPickerModel::select()
{
    const QString chosen = color();
    QStringList &recent = recentList();
    // Removing first moves a colour chosen again to the front instead of listing it twice.
    recent.removeAll(chosen);
    recent.prepend(chosen);
    while (recent.size() > kRecentColorCount)
        recent.removeLast();
    Q_EMIT recentColorsChanged();
    return chosen;
}

QString TagColorPickerModel::color() const
{
    const QColor c = QColor::fromHsvF(float(m_hue), float(m_saturation), float(m_value));
    // The packed value starts with alpha, which fromHsvF leaves at full: hue 0 with saturation and
    // value 1 gives "#ffff0000".
    return QStringLiteral("#%1").arg(quint32(c.rgba()), 8, 16, QLatin1Char('0'));
}

QString TagColorPickerModel::hexText() const
{
    return QColor::fromHsvF(float(m_hue), float(m_saturation), float(m_value)).name(QColor::HexRgb).toUpper();
}

std::optional<QColor> TagColorPickerModel::parseHex(const QString &text)
{
    QStringView digits = QStringView(text).trimmed();
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    if ((digits.size() != 6 && digits.size() != 3) || !isHexDigits(digits))
        return std::nullopt;
    QString full = digits.toString();
    // The short form doubles each digit, so "1af" becomes "11aaff".
    if (full.size() == 3)
        full = QString(full.at(0)) + full.at(0) + full.at(1) + full.at(1) + full.at(2) + full.at(2);
    return QColor(QStringLiteral("#") + full);
}

void TagColorPickerModel::start(const QString &current)
{
    const QColor c(current);
    // Rebuilding from red, green and blue drops any alpha, so "#80ff0000" opens as opaque red.
    setFrom(c.isValid() ? QColor(c.red(), c.green(), c.blue()) : QColor(0xD1, 0xB0, 0x00));
    setHexError({});
}

void TagColorPickerModel::setFrom(const QColor &color)
{
    float h = 0, s = 0, v = 0;
    color.getHsvF(&h, &s, &v);
    // A grey has no hue of its own: keep the one chosen before.
    m_hue = h < 0 ? m_hue : clamp01(h);
    m_saturation = clamp01(s);
    m_value = clamp01(v);
    Q_EMIT colorChanged();
}

void TagColorPickerModel::setHue(qreal hue)
{
    m_hue = clamp01(hue);
    setHexError({});
    Q_EMIT colorChanged();
}

void TagColorPickerModel::setSaturationValue(qreal saturation, qreal value)
{
    m_saturation = clamp01(saturation);
    m_value = clamp01(value);
    setHexError({});
    Q_EMIT colorChanged();
}

void TagColorPickerModel::step(qreal hue, qreal saturation, qreal value)
{
    // The hue goes round; saturation and value stop at their ends.
    qreal h = m_hue + hue;
    // Subtracting the floor wraps both ways: 1.05 becomes 0.05 and -0.03 becomes 0.97.
    h -= std::floor(h);
    m_hue = h;
    // Called after the hue is stored, so its single colorChanged covers all three parts; it also
    // clears the hex error.
    setSaturationValue(m_saturation + saturation, m_value + value);
}

bool TagColorPickerModel::setHexText(const QString &text)
{
    const std::optional<QColor> c = parseHex(text);
    // Returns before setFrom, so a half-typed text leaves the current colour in place.
    if (!c) {
        setHexError(QStringLiteral("Enter a colour as #RRGGBB"));
        return false;
    }
    setHexError({});
    setFrom(*c);
    return true;
}

void TagColorPickerModel::choosePreset(const QString &preset)
{
    const QColor c(preset);
    if (c.isValid())
        setFrom(QColor(c.red(), c.green(), c.blue()));
    setHexError({});
}

void TagColorPickerModel::setHexError(const QString &error)
{
    // Drags clear the error on every move; this check keeps those calls from emitting when nothing
    // changed.
    if (m_hexError == error)
        return;
    m_hexError = error;
    Q_EMIT hexErrorChanged();
}
