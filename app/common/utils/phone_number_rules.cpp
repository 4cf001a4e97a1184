// Built into the library ondrix_phone_numbers, which alone links libphonenumber.
#include "common/utils/phone_number_rules.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

// The one symbol the library shows.
#if defined(_WIN32)
#  define ONDRIX_ON_DEMAND_ENTRY __declspec(dllexport)
#else
// Keeps the entry findable by name even when the library is built with hidden visibility.
#  define ONDRIX_ON_DEMAND_ENTRY __attribute__((visibility("default")))
#endif

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

namespace {

// `region` supplies the dial code for a number written without "+"; every kind of parse error
// comes back as none.
std::optional<PhoneNumber> parse(const std::string &number, const std::string &region)
{
    PhoneNumber parsed;
    if (PhoneNumberUtil::GetInstance()->Parse(number, region, &parsed) != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    return parsed;
}

class LibPhoneNumberRules final : public PhoneNumberRules {
public:
    std::optional<std::string> regionOfNumber(const std::string &number) const override
    {
        // "ZZ" is libphonenumber's unknown region: it offers no default dial code, so only a
        // number in international form, with its "+", parses here.
        const std::optional<PhoneNumber> parsed = parse(number, "ZZ");
        if (!parsed)
            return std::nullopt;
        std::string region;
        PhoneNumberUtil::GetInstance()->GetRegionCodeForNumber(*parsed, &region);
        return region;
    }

    std::string mainRegionOfDialCode(int dialCode) const override
    {
        std::string region;
        // A code shared by several regions gives the main one: 44 is "GB", though Jersey and
        // Guernsey use it too.
        PhoneNumberUtil::GetInstance()->GetRegionCodeForCountryCode(dialCode, &region);
        return region;
    }

    bool isValid(const std::string &number, const std::string &region) const override
    {
        const std::optional<PhoneNumber> parsed = parse(number, region);
        return parsed && PhoneNumberUtil::GetInstance()->IsValidNumber(*parsed);
    }

    std::optional<std::string> toE164(const std::string &number, const std::string &region) const override
    {
        const std::optional<PhoneNumber> parsed = parse(number, region);
        if (!parsed)
            return std::nullopt;
        std::string formatted;
        // Format does not check validity: a number that parses but is not valid is formatted as
        // well, so callers wanting valid numbers only ask isValid() first.
        PhoneNumberUtil::GetInstance()->Format(*parsed, PhoneNumberUtil::E164, &formatted);
        return formatted;
    }
};

} // namespace

// C linkage keeps the name unmangled, so a lookup by the plain string finds it. The object is
// built on the first call and belongs to this library; callers must not delete it.
extern "C" ONDRIX_ON_DEMAND_ENTRY const PhoneNumberRules *ondrix_phone_number_rules()
{
    static const LibPhoneNumberRules rules;
    return &rules;
}
