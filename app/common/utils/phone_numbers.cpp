/*
 * Splits, checks and formats phone numbers, joining the field's country list with the rules of an
 * on-demand library. split() lets the library name the country and falls back to matching dial
 * codes as text, which also works without the library. isValid() needs both the list and the
 * library, and toE164() builds on isValid().
 */
#include "common/utils/phone_numbers.h"

#include "common/platform/on_demand_library.h"
#include "common/utils/phone_countries.h"
#include "common/utils/phone_number_rules.h"

#include <string>

namespace {

// libphonenumber, loaded with the first number read. Without it no number
// parses: every number is invalid and a country is told by its dial code.
const PhoneNumberRules *rules()
{
    // Runs once per process: a failed load is remembered as null and not tried again, so callers
    // must check for null.
    static const PhoneNumberRules *loaded = [] {
        using Make = const PhoneNumberRules *(*)();
        // The string and the Make type must match the extern "C" declaration in
        // phone_number_rules.h; the compiler cannot check either through this cast.
        auto make = reinterpret_cast<Make>(OnDemandLibrary::entry("ondrix_phone_numbers", "ondrix_phone_number_rules"));
        return make ? make() : nullptr;
    }();
    return loaded;
}

// The comparison is case-sensitive, so callers with a code in unknown case upper-case it first.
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
    // Further plus signs are dropped from the rest: "+44+20" splits into "44" and "20".
    rest.remove(QLatin1Char('+'));
    return PhoneNumberSplit{country.dialCode, country.code, rest};
}

} // namespace

std::optional<PhoneNumberSplit> PhoneNumbers::split(const QString &text)
{
    QString number = text.trimmed();
    if (!number.startsWith(QLatin1Char('+')))
        number.prepend(QLatin1Char('+'));

    const PhoneNumberRules *util = rules();
    // A valid number names its own country, also where several share a code.
    if (const std::optional<std::string> region = util ? util->regionOfNumber(number.toStdString()) : std::nullopt) {
        if (const PhoneCountry *country = countryOf(QString::fromStdString(*region))) {
            // The library's country counts only when its dial code literally begins the text;
            // otherwise the prefix search below decides.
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
        // Strictly longer, so list order does not matter between codes of different length: for
        // "+1242555", "1242" beats "1" whichever comes first.
        if (!best || country.dialCode.size() > best->dialCode.size()) {
            best = &country;
            continue;
        }
        if (country.dialCode.size() == best->dialCode.size() && util) {
            // For code "1" the main region is "US", so the United States replaces a Canada listed
            // earlier. Without the library the first country listed keeps the place.
            const std::string main = util->mainRegionOfDialCode(country.dialCode.toInt());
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
    // Blank input and unlisted countries are refused before rules() is called, so they do not load
    // the library.
    if (number.trimmed().isEmpty() || !countryOf(region.toUpper()))
        return false;
    const PhoneNumberRules *util = rules();
    return util && util->isValid(number.toStdString(), region.toUpper().toStdString());
}

std::optional<QString> PhoneNumbers::toE164(const QString &number, const QString &region)
{
    if (!isValid(number, region))
        return std::nullopt;
    // rules() needs no null check here: isValid() is true only when the library is loaded, and the
    // pointer does not change afterwards.
    const std::optional<std::string> formatted = rules()->toE164(number.toStdString(), region.toUpper().toStdString());
    if (!formatted)
        return std::nullopt;
    return QString::fromStdString(*formatted);
}
