/*
 * Cuts one page out of a newest-first list of stored wallet rows, by timestamp cursor or by
 * position. Both pagers walk the list once, stop when the page holds `count` rows, and pass each
 * kept row through sentRow, which drops "type" from a copy. Neither sorts, so the caller's order
 * is the page's order.
 */
#include "support/wallet_routes.h"

#include <QJsonObject>

namespace WalletRoutes {

QJsonObject sentRow(const QJsonValue &row)
{
    QJsonObject sent = row.toObject();
    sent.remove(QStringLiteral("type"));
    return sent;
}

QJsonArray sentRows(const QJsonArray &rows)
{
    QJsonArray sent;
    for (const QJsonValue &row : rows)
        sent.append(sentRow(row));
    return sent;
}

int compareTimestamps(const QString &a, const QString &b)
{
    const auto split = [](const QString &text) {
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        const QString whole = dot < 0 ? text : text.left(dot);
        QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
        // Padding to nine digits makes fractions comparable as integers: "5.5" gives 500000000 and
        // "5.25" gives 250000000, where bare 5 and 25 would order wrongly. Digits past the ninth
        // are cut.
        fraction = fraction.leftJustified(9, QLatin1Char('0'), true);
        return std::pair{whole.toLongLong(), fraction.toLongLong()};
    };
    const auto [aWhole, aFraction] = split(a);
    const auto [bWhole, bFraction] = split(b);
    if (aWhole != bWhole)
        return aWhole < bWhole ? -1 : 1;
    if (aFraction != bFraction)
        return aFraction < bFraction ? -1 : 1;
    return 0;
}

QJsonArray historyPage(const QJsonArray &newestFirst, const QString &startTimestamp, int count)
{
    const bool fromNewest = startTimestamp.trimmed() == QLatin1String("0");
    QJsonArray page;
    for (const QJsonValue &row : newestFirst) {
        if (page.size() >= count)
            break;
        const QString at = row.toObject().value(QStringLiteral("timestamp")).toString();
        if (!fromNewest && compareTimestamps(at, startTimestamp) > 0)
            continue;
        page.append(sentRow(row));
    }
    return page;
}

QJsonArray historyPageAt(const QJsonArray &newestFirst, int offset, int count, const QString &type)
{
    const bool everyType = type.isEmpty() || type == QLatin1String("ALL");
    QJsonArray page;
    int position = 0;
    for (const QJsonValue &row : newestFirst) {
        if (page.size() >= count)
            break;
        if (!everyType && row.toObject().value(QStringLiteral("type")).toString() != type)
            continue;
        // Only rows that passed the type filter advance the position, so offset 20 skips matches 0
        // to 19.
        if (position++ < offset)
            continue;
        page.append(sentRow(row));
    }
    return page;
}

} // namespace WalletRoutes
