/*
 * Checks locale texts against the language list and builds such texts.
 */
#include "ff/internationalization.h"

bool FFLocalizationsDelegate::isSupported(const QString &localeText) const
{
    QString text = localeText;
    // "en_" becomes "en" and matches; "en_US" stays whole and does not.
    if (text.endsWith(QLatin1Char('_')))
        text.chop(1);
    return FFLocalizations::languages().contains(text);
}

QString FFLocalizationsDelegate::localeText(const QString &languageCode, const std::optional<QString> &countryCode)
{
    return countryCode ? languageCode + QLatin1Char('_') + *countryCode : languageCode;
}
