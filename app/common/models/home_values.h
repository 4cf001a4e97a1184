#pragma once
// A home section as a typed value, read once from the section list: its
// title, the listing request it stands for (address and arguments) and
// whether it lists collectibles. The map stays beside them because it goes
// on as it came: the more-listings route's parameter.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct HomeSection {
    Q_GADGET
    QML_VALUE_TYPE(homeSection)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(bool isNFTSection MEMBER isNFTSection CONSTANT)

public:
    QString title;
    // The listing request: `apiUrl` with `args` as its query.
    QString apiUrl;
    QJsonObject args;
    bool isNFTSection = false;
    QJsonObject json;

    // A map, whatever it holds, is a section; anything else is none.
    bool isEmpty() const { return json.isEmpty(); }
    static HomeSection fromJson(const QJsonValue &value);
    bool operator==(const HomeSection &other) const { return json == other.json; }
};
