/*
 * Renders a place as multi-line text, one field per line; the texts go in unescaped, so a line
 * break inside an address shows as one.
 */
#include "ff/place.h"

QString FFPlace::toString() const
{
    const QString field = QStringLiteral(",\n        ");
    return QStringLiteral("FFPlace(\n        latLng: ") + latLng.toString() + field + QStringLiteral("name: ")
        + name + field + QStringLiteral("address: ") + address + field + QStringLiteral("city: ") + city + field
        + QStringLiteral("state: ") + state + field + QStringLiteral("country: ") + country + field
        + QStringLiteral("zipCode: ") + zipCode + QStringLiteral(",\n      )");
}
