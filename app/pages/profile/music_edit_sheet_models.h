#pragma once
// The owner's album details sheet (title, release year, description): it
// checks its input, posts it and closes once the platform took it; the
// opener reads the album again.

#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <variant>

class AlbumDetailsEditDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AlbumDetailsEditDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    static QString view() { return QStringLiteral("AlbumDetailsEditDropupWidget"); }
    static DropupWidget widget(const QJsonObject &albumListing, const QVariant &savedCallback = QVariant());
    // A release year is any whole number (an optional sign and digits, or
    // "0x" and hexadecimal digits); the year or the message of the failing
    // check.
    static std::variant<int, QString> readYear(const QString &text);

    Q_INVOKABLE QString startTitle(const QJsonObject &album) const;
    Q_INVOKABLE QString startYear(const QJsonObject &album) const;
    Q_INVOKABLE QString startDescription(const QJsonObject &album) const;

    // Once saved, `savedCallback` (when given) is started before the toast and the close.
    static QCoro::Task<bool> save(QPointer<DropupRoute> sheet, QJsonObject album, QString title, QString year,
                                  QString description, QVariant savedCallback = QVariant(),
                                  QPointer<QObject> context = nullptr);
    Q_INVOKABLE QCoro::QmlTask save(QObject *content, const QJsonObject &album, const QString &title,
                                    const QString &year, const QString &description,
                                    const QVariant &savedCallback = QVariant());

protected:
    void initState(QObject *) override {}
};
