/*
 * Reads one home section; a value that is no map gives an empty section.
 */
#include "common/models/home_values.h"

#include "common/models/json_fields.h"

HomeSection HomeSection::fromJson(const QJsonValue &value)
{
    const QJsonObject map = value.toObject();
    HomeSection s;
    s.title = JsonFields::textOr(map.value(QLatin1String("title")));
    s.apiUrl = JsonFields::textOr(map.value(QLatin1String("apiUrl")));
    s.args = JsonFields::object(map.value(QLatin1String("args"))).value_or(QJsonObject());
    s.isNFTSection = JsonFields::flag(map.value(QLatin1String("isNFTSection"))).value_or(false);
    // Both `isEmpty()` and equality look at this map alone, so it must stay in step with the
    // fields above.
    s.json = map;
    return s;
}
