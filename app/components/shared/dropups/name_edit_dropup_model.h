#pragma once
// The one rename sheet of a song ("song") or a playlist ("playlist"): the
// heading, the field with the present name and "Save". It checks the name,
// posts it trimmed and closes once the platform took it; the opener reads
// the item again whatever the sheet did. The song row, the profile page and
// the playlist page open it for the owner.

#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class NameEditDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit NameEditDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    // The name its view is registered under (DropupViews::install).
    static QString view() { return QStringLiteral("NameEditDropupWidget"); }
    static DropupWidget widget(const QString &kind, const QJsonObject &listing);

    Q_INVOKABLE static QString heading(const QString &kind);
    Q_INVOKABLE static QString hint(const QString &kind);
    // A song's name is its entity's "title"; a playlist's the listing's own.
    Q_INVOKABLE static QString startName(const QString &kind, const QJsonObject &listing);

    static QCoro::Task<bool> save(QPointer<DropupRoute> sheet, QString kind, QJsonObject listing, QString name);
    Q_INVOKABLE QCoro::QmlTask save(QObject *content, const QString &kind, const QJsonObject &listing, const QString &name);

protected:
    void initState(QObject *) override {}
};
