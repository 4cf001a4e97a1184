#pragma once
// A place as route parameters carry it: a position and its address texts.

#include "ff/lat_lng.h"

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FFPlace {
    Q_GADGET
    Q_PROPERTY(LatLng latLng MEMBER latLng)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(QString state MEMBER state)
    Q_PROPERTY(QString country MEMBER country)
    Q_PROPERTY(QString zipCode MEMBER zipCode)
    QML_VALUE_TYPE(ffPlace)

public:
    LatLng latLng;
    QString name;
    QString address;
    QString city;
    QString state;
    QString country;
    QString zipCode;

    // The multi-line "FFPlace(\n        latLng: ...,\n      )" form.
    Q_INVOKABLE QString toString() const;

    friend bool operator==(const FFPlace &a, const FFPlace &b)
    {
        return a.latLng == b.latLng && a.name == b.name && a.address == b.address && a.city == b.city
            && a.state == b.state && a.country == b.country && a.zipCode == b.zipCode;
    }
    friend bool operator!=(const FFPlace &a, const FFPlace &b) { return !(a == b); }
};

// Only the position: places at one spot share a bucket.
inline size_t qHash(const FFPlace &value, size_t seed = 0) noexcept { return qHash(value.latLng, seed); }

Q_DECLARE_METATYPE(FFPlace)
