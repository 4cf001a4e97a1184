#pragma once
// An event collectible's tickets, read once from the tickets reply, and the
// door scanner's answer for one code.

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One ticket: the code shown at the door and whether it was let in.
struct EventTicket {
    Q_GADGET
    QML_VALUE_TYPE(eventTicket)
    Q_PROPERTY(QString qrData MEMBER qrData)
    Q_PROPERTY(bool isScanned MEMBER isScanned)
    Q_PROPERTY(QString scannedText READ scannedText)

public:
    QString qrData;
    bool isScanned = false;
    // As the platform words it.
    QString scanDate;

    // The scan's date, or "Not scanned".
    QString scannedText() const;
    bool operator==(const EventTicket &) const = default;
    // None without a code to show.
    static std::optional<EventTicket> fromJson(const QJsonValue &json);
};

// The tickets reply: the token, who holds the tickets and the tickets.
struct EventTickets {
    QString tokenName;
    QString attendeeName;
    // A path or an address, "" when there is none.
    QString attendeeImage;
    QList<EventTicket> tickets;

    static EventTickets fromJson(const QJsonObject &json);
};

// The scanner's answer for a valid code: whose ticket it is.
struct TicketScan {
    QString owner;
    static TicketScan fromJson(const QJsonObject &json);
};
