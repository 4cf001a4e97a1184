#pragma once
// JSON values in the key-value stores, and the builders of the cache keys.
// Values go through SecureStorageService, so the key decides the store.

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

class SharedPreferenceUtils {
public:
    // Stores the value as compact JSON text under the key (value first).
    static QCoro::Task<void> storeJSONDataInSharedPreferences(const QJsonValue &value,
                                                              const QString &key);
    // The same, telling whether the value was stored.
    static QCoro::Task<bool> tryStoreJSONDataInSharedPreferences(const QJsonValue &value,
                                                                 const QString &key);

    // The decoded value (object, array, string, number, bool), or a null
    // QJsonValue when the key is absent, blank or not valid JSON.
    static QCoro::Task<QJsonValue> getJSONDataFromSharedPreferences(const QString &key);

    // A reply's JSON text stored as it came, so its maps keep their order;
    // read back as text, none when the key is absent.
    static QCoro::Task<void> storeJSONTextInSharedPreferences(const QString &text, const QString &key);
    static QCoro::Task<std::optional<QString>> getJSONTextFromSharedPreferences(const QString &key);

    // The same without a coroutine, for preference keys (the preferences
    // live in memory); a credential key gives null.
    static QJsonValue getJSONDataFromSharedPreferencesNow(const QString &key);

    // Compact JSON text of any value, scalars included ("1", "\"a\"", "null").
    static QString encodeJSON(const QJsonValue &value);
    // The one JSON value the text holds, or null when it holds none or more.
    static QJsonValue decodeJSON(const QString &text);

    // "userHasUsedApp-<keyword>"
    static QString getAppUseSharedPreferencesKey(const QString &profileKeyword);
    // "ownProfileData-<url>-<keyword>"
    static QString getOwnProfileDataSharedPreferencesKey(const QString &url,
                                                         const QString &profileKeyword);
    // "dropPassword-<drop id>" (a credential key)
    static QString getDropAccessPasswordSharedPreferencesKey(const QString &dropId);
    // "homePageSectionListingsData-<keyword>-<compact JSON of the arguments>"
    static QString getHomeSectionDataSharedPreferencesKey(const QJsonObject &requestArguments,
                                                          const QString &profileKeyword);
};
