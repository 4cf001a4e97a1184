#pragma once
// The playlist delete sheet: asks to confirm, deletes the playlist on the
// platform itself and closes with the result "deleted" once the platform has
// deleted it. After a failure it shows the platform's message and stays open.
//
//   const QVariant result = co_await DropupUtils::showDropup(
//       PlaylistDeleteDropupModel::widget(playlistId), this, 0.5 * WindowMetrics::instance().windowSize().height());
//   if (result.toString() == PlaylistDeleteDropupModel::deletedResult()) ...

#include "common/utils/sheet_presenter.h"
#include "ff/window_metrics.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class PlaylistDeleteDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PlaylistDeleteDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    static QString deletedResult() { return QStringLiteral("deleted"); }
    // The name its view is registered under (DropupViews::install).
    static QString view();
    // `onDeleted`: a DropupCallback (or a view's function), awaited after a
    // deletion and before the sheet closes; none by default.
    static DropupWidget widget(const QVariant &playlistId, const QVariant &onDeleted = QVariant());

    // The id as the request path carries it: text as it stands, a whole
    // number without a fraction.
    static QString playlistIdText(const QVariant &playlistId);
    // The playlist's address: the playlist endpoint, "/" and the id (one
    // path segment, encoded).
    static QString requestUrl(const QVariant &playlistId);

    // Sends the delete request. Success: toast "Success" with the platform's
    // message, awaits `onDeleted`, closes `sheet` with "deleted". Anything
    // else: toast "Oops" with the message; the sheet stays. Toasts and the
    // close happen only while the sheet is open. True when it was deleted.
    static QCoro::Task<bool> deletePlaylist(QVariant playlistId, QPointer<DropupRoute> sheet, QObject *context,
                                            QVariant onDeleted);

    // For the view: `content` is the sheet's content item.
    Q_INVOKABLE QCoro::QmlTask deletePlaylist(QObject *content, const QVariant &playlistId,
                                              const QVariant &onDeleted = QVariant());
    Q_INVOKABLE void cancel(QObject *content);

protected:
    void initState(QObject *) override {}
};
