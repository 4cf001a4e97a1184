/*
 * Turns plain text into HTML in which recognised addresses and numbers are anchors and the rest is
 * escaped. linkedHtml walks the matches of one pattern from left to right, with `at` marking how
 * far the body has been written out. Each web match is vetted by openableWebLink, and an empty
 * answer leaves it as ordinary text.
 */
#include "common/utils/linked_text.h"

#include <QRegularExpression>
#include <QUrl>

namespace Utils {

QString openableWebLink(const QString &link)
{
    const QString text = link.trimmed();
    if (text.isEmpty())
        return {};
    QUrl url(text, QUrl::StrictMode);
    // Parsed alone, "example.org/a" is only a path; with https in front it gains the host that the
    // check below asks for.
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("https://") + text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url.toString(QUrl::FullyEncoded);
}

QString linkedHtml(const QString &body, const QString &linkColor)
{
    // One pattern, alternatives in order of precedence.
    static const QRegularExpression links(QStringLiteral(
        R"((?<email>[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}))"
        R"(|(?<web>(?:https?://|www\.)[^\s<>"]+|\b[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}(?:/[^\s<>"]*)?))"
        R"(|(?<phone>\+?\d[\d ()-]{6,}\d))"));
    QString html;
    qsizetype at = 0;
    auto link = [&linkColor](const QString &href, const QString &shown) {
        // The three values go in by a single arg call, so a "%20" inside an address is not taken
        // for a place marker, as it could be with chained calls.
        return QStringLiteral("<a href=\"%1\" style=\"color:%2;text-decoration:none\">%3</a>")
            .arg(href.toHtmlEscaped(), linkColor, shown.toHtmlEscaped());
    };
    QRegularExpressionMatchIterator it = links.globalMatch(body);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(0);
        qsizetype end = m.capturedEnd(0);
        QString href;
        QString shown = text;
        if (!m.captured(QStringLiteral("email")).isEmpty()) {
            href = QStringLiteral("mailto:") + text;
        } else if (!m.captured(QStringLiteral("web")).isEmpty()) {
            // A sentence's full stop is not part of the address.
            while (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(',')) || text.endsWith(QLatin1Char('!'))
                   || text.endsWith(QLatin1Char('?'))) {
                // `end` moves back with each character cut, so the punctuation is written with the
                // next plain piece: "example.org." links "example.org" and the stop follows it.
                text.chop(1);
                --end;
            }
            href = openableWebLink(text);
            shown = text;
            shown.remove(QRegularExpression(QStringLiteral("^https?://"), QRegularExpression::CaseInsensitiveOption));
        } else {
            href = QStringLiteral("tel:") + QString(text).remove(QRegularExpression(QStringLiteral("[ ()-]")));
        }
        html += body.mid(at, m.capturedStart(0) - at).toHtmlEscaped();
        html += href.isEmpty() ? text.toHtmlEscaped() : link(href, shown);
        at = end;
    }
    html += body.mid(at).toHtmlEscaped();
    // This comes after the escaping, which would otherwise turn the break tags into visible text.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

} // namespace Utils
