#include "common/utils/phone_numbers.h"

#include "common/utils/phone_countries.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <string>

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

namespace {

std::optional<PhoneNumber> parse(const QString &number, const QString &region)
{
    PhoneNumber parsed;
    const PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    if (util->Parse(number.toStdString(), region.toUpper().toStdString(), &parsed) != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    return parsed;
}

const PhoneCountry *countryOf(const QString &code)
{
    for (const PhoneCountry &country : PhoneCountries::all()) {
        if (country.code == code)
            return &country;
    }
    return nullptr;
}

std::optional<PhoneNumberSplit> splitAt(const QString &number, const PhoneCountry &country)
{
    const QString prefixed = QLatin1Char('+') + country.dialCode;
    if (!number.startsWith(prefixed))
        return std::nullopt;
    QString rest = number.mid(prefixed.size());
    rest.remove(QLatin1Char('+'));
    return PhoneNumberSplit{country.dialCode, country.code, rest};
}

} // namespace

std::optional<PhoneNumberSplit> PhoneNumbers::split(const QString &text)
{
    QString number = text.trimmed();
    if (!number.startsWith(QLatin1Char('+')))
        number.prepend(QLatin1Char('+'));

    const PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    // A valid number names its own country, also where several share a code.
    if (const std::optional<PhoneNumber> parsed = parse(number, QStringLiteral("ZZ"))) {
        std::string region;
        util->GetRegionCodeForNumber(*parsed, &region);
        if (const PhoneCountry *country = countryOf(QString::fromStdString(region))) {
            if (std::optional<PhoneNumberSplit> found = splitAt(number, *country))
                return found;
        }
    }
    // Otherwise the longest dial code that begins it; among countries that
    // share that code, the code's main country.
    const PhoneCountry *best = nullptr;
    for (const PhoneCountry &country : PhoneCountries::all()) {
        if (!number.startsWith(QLatin1Char('+') + country.dialCode))
            continue;
        if (!best || country.dialCode.size() > best->dialCode.size()) {
            best = &country;
            continue;
        }
        if (country.dialCode.size() == best->dialCode.size()) {
            std::string main;
            util->GetRegionCodeForCountryCode(country.dialCode.toInt(), &main);
            if (country.code == QString::fromStdString(main))
                best = &country;
        }
    }
    if (!best)
        return std::nullopt;
    return splitAt(number, *best);
}

bool PhoneNumbers::isValid(const QString &number, const QString &region)
{
    if (number.trimmed().isEmpty() || !countryOf(region.toUpper()))
        return false;
    const std::optional<PhoneNumber> parsed = parse(number, region);
    return parsed && PhoneNumberUtil::GetInstance()->IsValidNumber(*parsed);
}

std::optional<QString> PhoneNumbers::toE164(const QString &number, const QString &region)
{
    if (!isValid(number, region))
        return std::nullopt;
    std::string formatted;
    PhoneNumberUtil::GetInstance()->Format(*parse(number, region), PhoneNumberUtil::E164, &formatted);
    return QString::fromStdString(formatted);
}
