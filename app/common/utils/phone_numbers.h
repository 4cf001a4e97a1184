#pragma once
// Phone numbers read and written with libphonenumber: which country a number
// belongs to (the longest dial code that begins it, so "+1242..." is the
// Bahamas and not the United States), whether it is a valid number of a
// country, and its E.164 form ("+" and digits only), the one form the
// platform is sent.

#include <QString>

#include <optional>

struct PhoneNumberSplit {
    QString dialCode;      // as the phone field's country list has it: "1242", "44"
    QString countryCode;   // two letters: "BS", "GB"
    QString nationalPart;  // the text after "+" and the dial code
};

class PhoneNumbers {
public:
    PhoneNumbers() = delete;

    // The country of an international number ("+" put in front when missing);
    // none when no dial code of the country list begins it.
    static std::optional<PhoneNumberSplit> split(const QString &number);
    // True when libphonenumber parses `number` in `region` (two letters) and
    // finds it a valid number; an unknown region or a parse error is invalid.
    static bool isValid(const QString &number, const QString &region);
    // The E.164 form of a number valid in `region`; none otherwise.
    static std::optional<QString> toE164(const QString &number, const QString &region);
};
