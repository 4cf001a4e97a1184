/*
 * Reads the tickets reply and the scanner's answer. EventTickets::fromJson hands each element to
 * EventTicket::fromJson and keeps the ones that give a ticket, so the list can be shorter than the
 * reply's.
 */
#include "common/models/ticket_values.h"

#include "common/models/json_fields.h"

#include <QJsonArray>

// The flag alone decides: a scanned ticket without a date shows an empty text, and a date on an
// unscanned ticket is not shown.
QString EventTicket::scannedText() const { return isScanned ? scanDate : QStringLiteral("Not scanned"); }

std::optional<EventTicket> EventTicket::fromJson(const QJsonValue &json)
{
    const QJsonObject map = json.toObject();
    const std::optional<QString> qr = JsonFields::text(map.value(QLatin1String("qr_data")));
    // An element that is no map ends here too, since it reads as an empty map without a code.
    if (!qr || qr->isEmpty())
        return std::nullopt;
    EventTicket ticket;
    ticket.qrData = *qr;
    ticket.isScanned = JsonFields::flag(map.value(QLatin1String("is_scanned"))).value_or(false);
    ticket.scanDate = JsonFields::textOr(map.value(QLatin1String("scan_date")));
    return ticket;
}

EventTickets EventTickets::fromJson(const QJsonObject &json)
{
    EventTickets t;
    t.tokenName = JsonFields::textOr(json.value(QLatin1String("token_name")));
    t.attendeeName = JsonFields::textOr(json.value(QLatin1String("attendee_name")));
    t.attendeeImage = JsonFields::textOr(json.value(QLatin1String("attendee_image")));
    for (const QJsonValue &value : json.value(QLatin1String("tickets")).toArray()) {
        if (const std::optional<EventTicket> ticket = EventTicket::fromJson(value))
            t.tickets.append(*ticket);
    }
    return t;
}

TicketScan TicketScan::fromJson(const QJsonObject &json)
{
    return TicketScan{JsonFields::textOr(json.value(QLatin1String("owner")))};
}
