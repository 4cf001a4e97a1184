/*
 * Builds highlighted rich text for suggestions and keeps the state of an autocomplete field.
 * Changes to the options, text or filtering mode lead to refilter(), which rebuilds the offered
 * list and resets the highlight. Visibility is not stored but derived from focus, dismissal and
 * the list, so code that changes one of these compares it before and after to decide whether to
 * signal. Key presses of the attached field arrive through the event filter and move, select or
 * dismiss while the list shows.
 */
#include "ff/ff_autocomplete_options_list.h"

#include <QJSEngine>
#include <QKeyEvent>

QList<HighlightRange> FFAutocompleteHighlighter::ranges(const QString &text, const QString &term)
{
    QList<HighlightRange> out;
    // An empty term would match at every position without advancing, and the loop below would not
    // end.
    if (term.isEmpty())
        return out;
    qsizetype from = 0;
    while (from <= text.size()) {
        const qsizetype at = text.indexOf(term, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        out.append({at, term.size()});
        // Continues after the whole match, so matches do not overlap: "aa" in "aaa" gives only the
        // range at 0.
        from = at + term.size();
    }
    return out;
}

namespace {

QString cssColor(const QColor &c)
{
    if (!c.isValid())
        return {};
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString escaped(const QString &text)
{
    // Escaping comes first; done after the replacement, it would turn the inserted line breaks
    // into visible text.
    QString s = text.toHtmlEscaped();
    s.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return s;
}

} // namespace

QString FFAutocompleteHighlighter::css(const TextStyle &style)
{
    QStringList parts;
    if (!style.fontFamily.isEmpty()) {
        QString family = style.fontFamily;
        // The name stands in single quotes inside a double-quoted style attribute, where either
        // quote or a semicolon could end the value early.
        family.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char(';'));
        parts << QStringLiteral("font-family:'%1'").arg(family);
    }
    parts << QStringLiteral("font-size:%1px").arg(style.fontSize);
    parts << QStringLiteral("font-weight:%1").arg(style.fontWeight);
    // Without a valid colour the part is left out, and the text takes the surrounding colour.
    if (style.color.isValid())
        parts << QStringLiteral("color:%1").arg(cssColor(style.color));
    switch (style.decoration) {
    case TextDecoration::Underline:
        parts << QStringLiteral("text-decoration:underline");
        break;
    case TextDecoration::Overline:
        parts << QStringLiteral("text-decoration:overline");
        break;
    case TextDecoration::LineThrough:
        parts << QStringLiteral("text-decoration:line-through");
        break;
    case TextDecoration::None:
        parts << QStringLiteral("text-decoration:none");
        break;
    }
    return parts.join(QLatin1Char(';'));
}

// Walks the ranges from left to right, writing the gap before each match, the match, and finally
// the tail. "Banana" with "an" gives normal "B", highlighted "an" twice, then normal "a".
QString FFAutocompleteHighlighter::richText(const QString &text, const QString &term, const TextStyle &normal,
                                            const TextStyle &highlight)
{
    const QString normalCss = css(normal);
    const QString highlightCss = css(highlight);
    auto span = [](const QString &style, const QString &piece) {
        return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, escaped(piece));
    };
    // Keeps runs of spaces in a suggestion, which HTML would otherwise collapse.
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    qsizetype at = 0;
    for (const HighlightRange &r : ranges(text, term)) {
        // A match at the start, or right after another, has no gap and gets no empty span.
        if (r.start > at)
            html += span(normalCss, text.mid(at, r.start - at));
        // Cut from the text rather than the term, so the suggestion keeps its own letter case.
        html += span(highlightCss, text.mid(r.start, r.length));
        at = r.start + r.length;
    }
    // Also covers the whole text when nothing matched.
    if (at < text.size())
        html += span(normalCss, text.mid(at));
    html += QStringLiteral("</span>");
    return html;
}

QStringList FFAutocompleteController::matching(const QStringList &all, const QString &text)
{
    // Every string contains the empty one, so without this check an empty field would offer all
    // options.
    if (text.isEmpty())
        return {};
    const QString needle = text.toLower();
    QStringList out;
    for (const QString &o : all)
        if (o.toLower().contains(needle))
            out.append(o);
    return out;
}

void FFAutocompleteController::setAllOptions(const QStringList &all)
{
    if (m_all == all)
        return;
    m_all = all;
    Q_EMIT allOptionsChanged();
    refilter();
}

void FFAutocompleteController::setText(const QString &text)
{
    // Setting the same text again does not reopen a dismissed list. This lets a field echo back a
    // selected option without the suggestions returning.
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    setDismissed(false);
    refilter();
}

void FFAutocompleteController::setFocused(bool focused)
{
    if (m_focused == focused)
        return;
    // Sampled before the change, because afterwards the old visibility can no longer be derived.
    const bool wasVisible = optionsVisible();
    m_focused = focused;
    Q_EMIT focusedChanged();
    if (wasVisible != optionsVisible())
        Q_EMIT optionsVisibleChanged();
}

void FFAutocompleteController::setFiltering(bool filtering)
{
    if (m_filtering == filtering)
        return;
    m_filtering = filtering;
    Q_EMIT filteringChanged();
    refilter();
}

bool FFAutocompleteController::optionsVisible() const { return m_focused && !m_dismissed && !m_options.isEmpty(); }

// The highlight returns to the first entry even when the rebuilt list is the same as before.
void FFAutocompleteController::refilter()
{
    const bool wasVisible = optionsVisible();
    const QStringList next = m_filtering ? matching(m_all, m_text) : (m_text.isEmpty() ? QStringList() : m_all);
    if (next != m_options) {
        m_options = next;
        Q_EMIT optionsChanged();
    }
    // A new list starts with its first suggestion highlighted.
    setHighlighted(m_options.isEmpty() ? -1 : 0);
    if (wasVisible != optionsVisible())
        Q_EMIT optionsVisibleChanged();
}

void FFAutocompleteController::setHighlighted(int index)
{
    if (m_highlighted == index)
        return;
    m_highlighted = index;
    Q_EMIT highlightedIndexChanged();
}

// Dismissal has no signal of its own; it shows only through the visibility, which stays the same
// if the list was already hidden.
void FFAutocompleteController::setDismissed(bool dismissed)
{
    if (m_dismissed == dismissed)
        return;
    const bool wasVisible = optionsVisible();
    m_dismissed = dismissed;
    if (wasVisible != optionsVisible())
        Q_EMIT optionsVisibleChanged();
}

void FFAutocompleteController::highlightNext()
{
    if (m_options.isEmpty())
        return;
    // Wraps at the end: with 3 options, index 2 goes to 0.
    setHighlighted((m_highlighted + 1) % int(m_options.size()));
}

void FFAutocompleteController::highlightPrevious()
{
    if (m_options.isEmpty())
        return;
    const int n = int(m_options.size());
    // Adding n keeps the left side from going negative, as C++ would give -1 for -1 % 3. From 0 of
    // 3 this yields 2.
    setHighlighted((m_highlighted - 1 + n) % n);
}

void FFAutocompleteController::select(int index)
{
    if (index < 0 || index >= m_options.size())
        return;
    // Copied first, because setText() refilters and may replace m_options.
    const QString option = m_options.at(index);
    setText(option);
    // Must follow setText(), which clears the dismissal when the text changes; in the other order
    // the list could stay open.
    setDismissed(true);
    Q_EMIT selected(option);
}

bool FFAutocompleteController::selectHighlighted()
{
    // False tells the event filter that Enter was not used here.
    if (!optionsVisible() || m_highlighted < 0)
        return false;
    select(m_highlighted);
    return true;
}

void FFAutocompleteController::dismiss() { setDismissed(true); }

void FFAutocompleteController::attachField(QQuickItem *field)
{
    if (m_field == field)
        return;
    // Only one field drives the list, so the previous one is released first.
    if (m_field)
        m_field->removeEventFilter(this);
    m_field = field;
    if (m_field)
        m_field->installEventFilter(this);
}

bool FFAutocompleteController::eventFilter(QObject *watched, QEvent *event)
{
    // While the list is hidden, these keys keep their usual meaning in the field.
    if (watched == m_field && event->type() == QEvent::KeyPress && optionsVisible()) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Down:
            highlightNext();
            // Returning true consumes the key, so the field does not act on it as well.
            return true;
        case Qt::Key_Up:
            highlightPrevious();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return selectHighlighted();
        case Qt::Key_Escape:
            dismiss();
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

FFAutocompleteHighlighter &FFAutocompleteHighlighter::instance()
{
    // Created on first use and not deleted, so it outlives every engine that shares it.
    static FFAutocompleteHighlighter *s = new FFAutocompleteHighlighter;
    return *s;
}

FFAutocompleteHighlighter *FFAutocompleteHighlighter::create(QQmlEngine *, QJSEngine *)
{
    FFAutocompleteHighlighter *s = &instance();
    // Without C++ ownership, a QML engine could delete the instance that other engines still use.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}
