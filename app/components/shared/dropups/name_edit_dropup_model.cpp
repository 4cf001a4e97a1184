/*
 * Builds the rename sheet for a song or a playlist and submits the new name. The kind string
 * decides the texts, the endpoint and the place the present name is read from. The view's save
 * call finds the sheet's route from its content item and hands over to the static coroutine, which
 * checks the name and leaves posting and closing to DropupActions. The model keeps no state
 * between calls, so kind and listing are passed in again each time.
 */
#include "components/shared/dropups/name_edit_dropup_model.h"

#include "common/models/json_fields.h"
#include "common/services/endpoints.h"
#include "components/shared/dropups/dropup_actions.h"

#include <QUrl>

namespace {

// Any kind other than exactly "playlist" is handled as a song, in the texts as well as in the
// endpoint.
bool isPlaylist(const QString &kind) { return kind == QLatin1String("playlist"); }

QString textOrEmpty(const QJsonValue &value) { return value.isString() ? value.toString() : QString(); }

} // namespace

DropupWidget NameEditDropupModel::widget(const QString &kind, const QJsonObject &listing)
{
    return DropupWidget::named(view(), {{QStringLiteral("kind"), kind}, {QStringLiteral("listing"), listing}});
}

QString NameEditDropupModel::heading(const QString &kind)
{
    return isPlaylist(kind) ? QStringLiteral("Edit Playlist Name") : QStringLiteral("Edit Song Name");
}

QString NameEditDropupModel::hint(const QString &kind)
{
    return isPlaylist(kind) ? QStringLiteral("Enter playlist name") : QStringLiteral("Enter  song name");
}

QString NameEditDropupModel::startName(const QString &kind, const QJsonObject &listing)
{
    if (isPlaylist(kind))
        return textOrEmpty(listing.value(QLatin1String("title")));
    return textOrEmpty(listing.value(QLatin1String("entity")).toObject().value(QLatin1String("title")));
}

// The parameters are taken by value because the coroutine outlives the call: references to the
// caller's strings could dangle once it suspends.
QCoro::Task<bool> NameEditDropupModel::save(QPointer<DropupRoute> sheet, QString kind, QJsonObject listing, QString name)
{
    const bool playlist = isPlaylist(kind);
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        DropupActions::showInputError(sheet, playlist ? QStringLiteral("Please enter playlist name")
                                                      : QStringLiteral("Please enter song name"));
        co_return false;
    }
    // The id sits under "entity" for both kinds, unlike the title, which a playlist carries at the
    // top level.
    const QString id = JsonFields::idText(listing.value(QLatin1String("entity")).toObject().value(QLatin1String("id")));
    // Encoding keeps the id a single path segment: "a/b" is sent as "a%2Fb".
    const QString url = (playlist ? PlaylistEndpoints::playlist() : MusicEndpoints::song()) + QLatin1Char('/')
        + QString::fromUtf8(QUrl::toPercentEncoding(id));
    ApiMap form{{QStringLiteral("title"), trimmed}};
    co_return co_await DropupActions::postEditThenClose(sheet, url, std::move(form));
}

QCoro::QmlTask NameEditDropupModel::save(QObject *content, const QString &kind, const QJsonObject &listing, const QString &name)
{
    return save(QPointer<DropupRoute>(DropupActions::routeOf(content)), kind, listing, name);
}
