#pragma once
// The countries of the telephone-number field, in the order the field lists
// them (by English name): name, two-letter code and dial code without "+".

#include <QList>
#include <QString>

struct PhoneCountry {
    QString name;
    QString code;
    QString dialCode;
};

class PhoneCountries {
public:
    PhoneCountries() = delete;
    static const QList<PhoneCountry> &all();
};
