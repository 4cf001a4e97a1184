#pragma once
// The application's localisation: English only, every text being an English
// literal of the screens.

#include <QString>
#include <QStringList>

#include <optional>

class FFLocalizations {
public:
    static QStringList languages() { return {QStringLiteral("en")}; }
};

class FFLocalizationsDelegate {
public:
    // `localeText` is a locale's text form ("en", "en_US"); one trailing "_"
    // is ignored, so "en_" (English with an empty country code) is supported.
    bool isSupported(const QString &localeText) const;
    // The text form of a language code and a country code: "en" without a
    // country code, "en_" with an empty one, "en_US".
    static QString localeText(const QString &languageCode, const std::optional<QString> &countryCode = std::nullopt);
    FFLocalizations load() const { return FFLocalizations(); }
    bool shouldReload() const { return false; }
};
