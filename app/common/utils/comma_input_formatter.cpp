/*
 * Regroups a typed number with thousands separators while keeping the caret beside the same
 * digits. Both entry points, one returning a map and one writing to a text input's properties, go
 * through formatEditUpdate(). That strips the commas, parses what is left and formats it again;
 * text that doesn't parse comes back untouched.
 */
#include "common/utils/comma_input_formatter.h"

#include "common/utils/decimal_number.h"

#include <QRegularExpression>

CommaInputFormatter::CommaInputFormatter(QObject *parent) : QObject(parent) {}

TextEditingValue CommaInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                       const TextEditingValue &newValue) const
{
    Q_UNUSED(oldValue);
    if (newValue.text.isEmpty())
        return newValue;
    QString plain = newValue.text;
    plain.remove(QLatin1Char(','));
    // A number may be started with its decimal point.
    if (plain == QLatin1String("."))
        return newValue;
    const std::optional<DecimalNumber> number = DecimalNumber::parse(plain);
    if (!number)
        return newValue;

    QString formatted;
    // While the decimals are being typed, the point and the decimals stay as
    // typed ("1." and "1.0" must not become "1", or the next digit lands in
    // the integer part).
    static const QRegularExpression typingDecimals(QStringLiteral("^\\s*([+-]?)(\\d*)\\.(\\d{0,2})\\s*$"));
    // Matches up to two decimals after a point. Whole numbers and longer fractions take the other
    // branch.
    const QRegularExpressionMatch m = typingDecimals.match(plain);
    if (m.hasMatch()) {
        // A leading point gets a zero, so ".5" becomes "0.5". The sign is added back separately,
        // and a plus is dropped.
        const QString integerDigits = m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
        const std::optional<DecimalNumber> integer = DecimalNumber::parse(integerDigits);
        formatted = (m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString())
            + integer->toFixed(0, true) + QLatin1Char('.') + m.captured(3);
    } else {
        formatted = number->toFixed(2, true);
        // "#,##0.##": decimals only as far as they are not zero.
        while (formatted.endsWith(QLatin1Char('0')) && formatted.contains(QLatin1Char('.')))
            formatted.chop(1);
        // "1,200.00" loses its zeros down to "1,200." and then the point; the loop ends there, so
        // the zeros of the integer part survive.
        if (formatted.endsWith(QLatin1Char('.')))
            formatted.chop(1);
    }

    // Keeps the caret's distance from the end of the text: in "1234" with the caret at 2, the
    // added comma moves it to 3 in "1,234". The clamp covers text that shrinks by more than the
    // caret's position.
    const int caret = std::clamp(newValue.selectionEnd() + int(formatted.size() - newValue.text.size()), 0,
                                 int(formatted.size()));
    return TextEditingValue::collapsed(formatted, caret);
}

QVariantMap CommaInputFormatter::formatEdit(const QString &oldText, const QString &newText, int newSelectionStart,
                                            int newSelectionEnd) const
{
    const TextEditingValue result =
        formatEditUpdate(TextEditingValue{oldText}, TextEditingValue{newText, newSelectionStart, newSelectionEnd});
    return {
        {QStringLiteral("text"), result.text},
        {QStringLiteral("selectionStart"), result.selectionStart()},
        {QStringLiteral("selectionEnd"), result.selectionEnd()},
    };
}

void CommaInputFormatter::apply(QObject *textInput) const
{
    if (!textInput)
        return;
    const QString text = textInput->property("text").toString();
    const int cursor = textInput->property("cursorPosition").toInt();
    // The caret is read before the text is replaced, as setting the text can move it.
    const TextEditingValue result = formatEditUpdate(TextEditingValue{}, TextEditingValue::collapsed(text, cursor));
    if (result.text != text)
        textInput->setProperty("text", result.text);
    // Set after the text, because the position refers to the formatted string.
    if (result.selectionEnd() >= 0)
        textInput->setProperty("cursorPosition", result.selectionEnd());
}
