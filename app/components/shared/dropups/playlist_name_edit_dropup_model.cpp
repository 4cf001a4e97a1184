/*
 * Renames a playlist from its sheet: the view's save call looks up the route, and the static
 * coroutine trims and checks the name, posts it and reports the outcome. An empty name or a
 * refused request ends with false and leaves the sheet open; success shows the reply's message and
 * then closes it. Nothing is stored in the model, so the outcome travels only through the returned
 * bool and the toasts.
 */
#include "components/shared/dropups/playlist_name_edit_dropup_model.h"

#include "common/models/json_fields.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/snack_bar_helper.h"
#include "components/shared/dropups/dropup_actions.h"

#include <QUrl>

QString PlaylistNameEditDropupModel::view() { return QStringLiteral("PlaylistNameEditDropupWidget"); }

DropupWidget PlaylistNameEditDropupModel::widget(const QJsonObject &playlistJSON)
{
    return DropupWidget::named(view(), {{QStringLiteral("playlistJSON"), playlistJSON}});
}

QCoro::Task<bool> PlaylistNameEditDropupModel::save(QPointer<DropupRoute> sheet, QJsonObject playlistJSON,
                                                    QString name)
{
    const QString title = name.trimmed();
    // Tested after trimming, so a name of blanks alone is refused too and no request is sent.
    if (title.isEmpty()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"),
                                              QStringLiteral("Please enter playlist name"), 3000);
        co_return false;
    }
    const QJsonValue id = playlistJSON.value(QLatin1String("entity")).toObject().value(QLatin1String("id"));
    const QString idText = JsonFields::idText(id);
    const QString url = PlaylistEndpoints::playlist() + QLatin1Char('/')
        + QString::fromUtf8(QUrl::toPercentEncoding(idText));
    const ApiMap payload1{{QStringLiteral("title"), title}};
    const ApiReply reply(co_await APIService::postRequest(url, true, payload1));
    if (!reply.success()) {
        // The user may have dismissed the sheet during the request; the toast is then dropped, but
        // the caller still gets false.
        if (DropupActions::isOpen(sheet))
            reply.showErrorToast(5000);
        co_return false;
    }
    if (DropupActions::isOpen(sheet))
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(),
                                              3000);
    DropupActions::close(sheet);
    co_return true;
}

QCoro::QmlTask PlaylistNameEditDropupModel::save(QObject *content, const QJsonObject &playlistJSON, const QString &name)
{
    return save(QPointer<DropupRoute>(DropupActions::routeOf(content)), playlistJSON, name);
}
