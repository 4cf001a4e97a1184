#pragma once
// Display texts and absolute addresses made from platform values. Nothing here
// throws or fails towards its caller: unreadable input gives the documented
// fallback text.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

class Formatters {
public:
    Formatters() = delete;

    // PLIM amount in units of 10^-8 (a number or a text holding one) as PLIM
    // with exactly 8 decimals. Null gives "0.0", a text that is no number "".
    static QString formatPLIMAmount(const QJsonValue &rawAmount);
    // As formatPLIMAmount, without the division.
    static QString formatAmount(const QJsonValue &amount);
    // Thousands separators and exactly `precision` decimals.
    // Null gives "0.0", a text that is no number "".
    static QString formatDecimalNumberWithCommas(const QJsonValue &number, int precision = 8);
    // Thousands separators, no decimals. Null gives "0", a text that is no number "".
    static QString formatNumberWithCommas(const QJsonValue &number);
    // Rounded to 2 decimals.
    static double formatDecimalPlaces(double value);
    // First character upper-cased, the rest unchanged.
    static QString capitalizeString(const QString &text);

    // A platform media path as an absolute address on the platform origin;
    // addresses that start with "http" stay as they are.
    static QString imagePathToURL(const QString &path);
    // Origin + "/" + path unless the path is already an http(s) address.
    static QString formatMediaResourceUrl(const QString &path);
    // The address a song's audio is fetched from: an address with a scheme
    // stays as it is; a platform-relative path ("media/a.wav", "/media/a.wav")
    // lies on the platform origin, by the image-path rule. A song's path is
    // never a file of this computer: the media cache gives those.
    static QString mediaPathToURL(const QString &path);

    // "mm:ss" below an hour, "hh:mm:ss" from an hour on; "00:00" for anything
    // that is not a whole number of seconds (null, 215.5, other texts).
    static QString getFormattedSongLength(const QJsonValue &seconds);
    static QString getFormattedSongLength(qint64 seconds);
    static QString getFormattedSongLength(int seconds) { return getFormattedSongLength(qint64(seconds)); }
    // A real is not a song length: say which whole seconds are meant.
    static QString getFormattedSongLength(double) = delete;
    // Total length of song listings ("entity"."length" in seconds):
    // "1 hr, 5 mins", "2 hrs", "45 mins", or "59 sec" under a minute.
    static QString getAlbumLength(const QJsonArray &songs);

    // Local "MM/dd/yyyy · HH:mm" of a Unix time in seconds; "" when the value
    // is no representable moment.
    static QString timestampToDateAndTime(double unixSeconds);
    // The wall-clock fields of `dateTime` (to the second) read as UTC, in local time.
    static QDateTime convertUTCDateTimeToLocal(const QDateTime &dateTime);

    // {"dialCode", "countryCode", "phoneNumberWithoutDialCode"} of the
    // number's country (PhoneNumbers::split); none when no country matches.
    static std::optional<QJsonObject> separatePhoneNumberAndDialCode(const QString &phoneNumber);
};
