#pragma once
// The playlist rename sheet: "Edit Playlist Name", the field prefilled with
// the title and "Save". It renames the playlist on the platform and closes
// without a result; an empty name or a refusal keeps it open.

#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class PlaylistNameEditDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PlaylistNameEditDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    // The name its view is registered under (DropupViews::install).
    static QString view();
    static DropupWidget widget(const QJsonObject &playlistJSON);

    // Sends the new title (trimmed) for the playlist's "entity"."id". True
    // when the platform renamed it; `sheet` then closes without a value.
    static QCoro::Task<bool> save(QPointer<DropupRoute> sheet, QJsonObject playlistJSON, QString name);

    // For the view: `content` is the sheet's content item.
    Q_INVOKABLE QCoro::QmlTask save(QObject *content, const QJsonObject &playlistJSON, const QString &name);

protected:
    void initState(QObject *) override {}
};
