#pragma once
// A latitude and longitude pair as route parameters carry it. The map screens
// use their map view's own coordinate type.

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

class LatLng {
    Q_GADGET
    Q_PROPERTY(double latitude READ latitude CONSTANT)
    Q_PROPERTY(double longitude READ longitude CONSTANT)
    QML_VALUE_TYPE(latLng)

public:
    LatLng() = default;
    LatLng(double latitude, double longitude) : m_latitude(latitude), m_longitude(longitude) {}

    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }

    // "LatLng(lat: 52.5, lng: 13.4)"
    Q_INVOKABLE QString toString() const;

    friend bool operator==(const LatLng &a, const LatLng &b)
    {
        return a.m_latitude == b.m_latitude && a.m_longitude == b.m_longitude;
    }
    friend bool operator!=(const LatLng &a, const LatLng &b) { return !(a == b); }

private:
    double m_latitude = 0.0;
    double m_longitude = 0.0;
};

size_t qHash(const LatLng &value, size_t seed = 0) noexcept;

Q_DECLARE_METATYPE(LatLng)
