/*
 * Checks and posts the owner's edits to an album's title, release year and description. The sheet
 * opens with the start values parsed from the album's listing, and saving runs the title check,
 * then the year check, and posts only if both pass. The model keeps no state of its own between
 * calls: the album map is handed in each time, and the posting, the callback and the closing are
 * left to the shared dropup helper.
 */
#include "pages/profile/music_edit_sheet_models.h"

#include "common/models/profile_values.h"
#include "common/services/endpoints.h"
#include "components/shared/dropups/dropup_actions.h"

#include <QRegularExpression>

#include <limits>

DropupWidget AlbumDetailsEditDropupModel::widget(const QJsonObject &albumListing, const QVariant &savedCallback)
{
    return DropupWidget::named(view(), {{QStringLiteral("album"), albumListing}, {QStringLiteral("savedCallback"), savedCallback}});
}

// Gives the year as an int or, in the other alternative, the message to show. " 1999 " gives 1999,
// "-0x10" gives -16, while "19.5" and a bare "0x" match no form and give the number message.
std::variant<int, QString> AlbumDetailsEditDropupModel::readYear(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Please enter album release year");
    // A whole number: an optional sign, then decimal digits or "0x" and
    // hexadecimal ones. Any such year is the owner's to give.
    static const QRegularExpression whole(QStringLiteral("^([+-]?)(?:0[xX]([0-9a-fA-F]+)|([0-9]+))$"));
    const QRegularExpressionMatch m = whole.match(trimmed);
    if (!m.hasMatch())
        return QStringLiteral("Album release year should be a number");
    bool ok = false;
    // After a match just one of the two digit groups is filled. Plain digits are read in base 10
    // even with leading zeros, so "0123" is 123 and not octal.
    const qlonglong magnitude = m.captured(2).isEmpty() ? m.captured(3).toLongLong(&ok, 10) : m.captured(2).toLongLong(&ok, 16);
    // Too many digits for 64 bits clear `ok`; a value that fits there but not in an int is caught
    // by the comparison. 2147483647 passes and 2147483648 is refused, with a minus sign too,
    // because the sign is applied later.
    if (!ok || magnitude > std::numeric_limits<int>::max())
        return QStringLiteral("Album release year should be a number");
    // The magnitude is at most the largest int here, so neither the negation nor the cast can
    // overflow.
    const int year = int(m.captured(1) == QLatin1String("-") ? -magnitude : magnitude);
    return year;
}

QString AlbumDetailsEditDropupModel::startTitle(const QJsonObject &album) const
{
    return ProfileAlbumListing::fromJson(album).title;
}

QString AlbumDetailsEditDropupModel::startYear(const QJsonObject &album) const
{
    return ProfileAlbumListing::fromJson(album).album.yearReleased;
}

QString AlbumDetailsEditDropupModel::startDescription(const QJsonObject &album) const
{
    return ProfileAlbumListing::fromJson(album).album.description;
}

QCoro::Task<bool> AlbumDetailsEditDropupModel::save(QPointer<DropupRoute> sheet, QJsonObject album, QString title,
                                                    QString year, QString description, QVariant savedCallback,
                                                    QPointer<QObject> context)
{
    // Trimmed before the check, so a name of spaces alone counts as missing. The first failing
    // check shows its message and ends the save with nothing sent.
    const QString name = title.trimmed();
    if (name.isEmpty()) {
        DropupActions::showInputError(sheet, QStringLiteral("Please enter album name"));
        co_return false;
    }
    const std::variant<int, QString> released = readYear(year);
    if (const QString *message = std::get_if<QString>(&released)) {
        DropupActions::showInputError(sheet, *message);
        co_return false;
    }
    const QString url = MusicEndpoints::album() + QLatin1Char('/') + ProfileAlbumListing::fromJson(album).album.id;
    // The year is sent as parsed, not as typed: "0x7CF" and "+1999" both go out as "1999". The
    // description has no check and may be empty.
    ApiMap form{{QStringLiteral("title"), name},
                {QStringLiteral("year_released"), QString::number(std::get<int>(released))},
                {QStringLiteral("description"), description.trimmed()}};
    // The result is whatever the helper reports, so true or false here means what it means there.
    co_return co_await DropupActions::postEditThenClose(sheet, url, std::move(form), std::move(savedCallback), context);
}

QCoro::QmlTask AlbumDetailsEditDropupModel::save(QObject *content, const QJsonObject &album, const QString &title,
                                                 const QString &year, const QString &description,
                                                 const QVariant &savedCallback)
{
    // The content item is passed a second time as the callback's context; the coroutine holds it
    // as a QPointer because it may go away during the request.
    return save(QPointer<DropupRoute>(DropupActions::routeOf(content)), album, title, year, description, savedCallback,
                content);
}
