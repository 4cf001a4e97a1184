/*
 * Deletes a playlist after the user confirms and tells the opener about it in two ways: an awaited
 * callback and the result the sheet closes with. The view's call resolves the route and passes on
 * to the static coroutine, which builds the address from the id, sends the request and branches on
 * the reply. Ids come from views in several variant types, so they are first brought to one text
 * form.
 */
#include "components/shared/dropups/playlist_delete_dropup_model.h"
#include "common/services/api_reply.h"

#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/snack_bar_helper.h"
#include "ff/value_text.h"
#include "components/shared/dropups/dropup_actions.h"

#include <QJSValue>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>

#include <cmath>

QString PlaylistDeleteDropupModel::view() { return QStringLiteral("PlaylistDeleteDropupWidget"); }

DropupWidget PlaylistDeleteDropupModel::widget(const QVariant &playlistId, const QVariant &onDeleted)
{
    QVariantMap properties{{QStringLiteral("playlistId"), playlistId}};
    // Without a callback the property is left out altogether instead of being set to an invalid
    // variant.
    if (onDeleted.isValid())
        properties.insert(QStringLiteral("deletedCallback"), onDeleted);
    return DropupWidget::named(view(), properties);
}

QString PlaylistDeleteDropupModel::playlistIdText(const QVariant &playlistId)
{
    // The order of the two unwrappings matters: a script value may turn out to hold a JSON value,
    // which the second test then opens.
    QVariant id = playlistId;
    if (id.metaType() == QMetaType::fromType<QJSValue>())
        id = id.value<QJSValue>().toVariant();
    if (id.metaType() == QMetaType::fromType<QJsonValue>())
        id = id.value<QJsonValue>().toVariant();
    switch (id.metaType().id()) {
    case QMetaType::QString:
        return id.toString();
    case QMetaType::Double:
    case QMetaType::Float: {
        // Views hand numbers over as reals: an id of 42 arrives as 42.0.
        const double value = id.toDouble();
        // Below 2^53 a double holds whole numbers exactly and the cast to qint64 cannot overflow.
        // So 42.0 gives "42", while 42.5, infinities and larger values go to ValueText.
        if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 9007199254740992.0)
            return QString::number(qint64(value));
        return ValueText::ofReal(value);
    }
    default:
        return ValueText::of(QJsonValue::fromVariant(id));
    }
}

QString PlaylistDeleteDropupModel::requestUrl(const QVariant &playlistId)
{
    // One path segment, whatever the id holds: a "/" or "?" in it cannot reach
    // another address.
    const QString segment = QString::fromUtf8(QUrl::toPercentEncoding(playlistIdText(playlistId)));
    return PlaylistEndpoints::playlist() + QLatin1Char('/') + segment;
}

QCoro::Task<bool> PlaylistDeleteDropupModel::deletePlaylist(QVariant playlistId, QPointer<DropupRoute> sheet,
                                                            QObject *context, QVariant onDeleted)
{
    // The context may be destroyed while the request runs; the guard then turns null instead of
    // dangling.
    QPointer<QObject> guard(context);
    const ApiReply reply(co_await APIService::deleteRequest(requestUrl(playlistId)));
    const QVariant message = reply.message();

    if (reply.success()) {
        if (DropupActions::isOpen(sheet))
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), message, 3000);
        // Outside the open test on purpose of order: the callback runs after a deletion even if
        // the user has dismissed the sheet, and it finishes before the close hands the result to
        // the opener.
        co_await DropupActions::awaitCallback(guard, std::move(onDeleted));
        DropupActions::close(sheet, deletedResult());
        co_return true;
    }
    if (DropupActions::isOpen(sheet))
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"), message, 5000);
    co_return false;
}

QCoro::QmlTask PlaylistDeleteDropupModel::deletePlaylist(QObject *content, const QVariant &playlistId,
                                                         const QVariant &onDeleted)
{
    return deletePlaylist(playlistId, QPointer<DropupRoute>(DropupActions::routeOf(content)), content, onDeleted);
}

void PlaylistDeleteDropupModel::cancel(QObject *content)
{
    // Closes without a result, so the opener does not see the "deleted" value.
    DropupActions::close(DropupActions::routeOf(content));
}
