#pragma once
// What the phone numbers (phone_numbers.h) ask of libphonenumber, behind one
// interface: the library and its metadata (protobuf, abseil) are loaded
// with the first number read (library ondrix_phone_numbers, built from
// phone_number_rules.cpp), not at start.

#include <optional>
#include <string>

class PhoneNumberRules {
public:
    virtual ~PhoneNumberRules() = default;
    // The region of `number` read as an international number; none when it
    // does not parse ("ZZ" when it parses but belongs to no region).
    virtual std::optional<std::string> regionOfNumber(const std::string &number) const = 0;
    // The main region of a dial code ("1" is "US").
    virtual std::string mainRegionOfDialCode(int dialCode) const = 0;
    // True when `number` parses in `region` and is a valid number there.
    virtual bool isValid(const std::string &number, const std::string &region) const = 0;
    // The E.164 form of `number` parsed in `region`; none when it does not parse.
    virtual std::optional<std::string> toE164(const std::string &number, const std::string &region) const = 0;
};

// The library's entry: one instance for the process.
extern "C" const PhoneNumberRules *ondrix_phone_number_rules();
