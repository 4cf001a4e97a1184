/*
 * Turns JSON values into compact text and back, and stores that text under keys built here. Writes
 * encode first and then go through SecureStorageService; decoded reads end in decodeStored, which
 * folds absent, blank and malformed text into null. The text pair skips the conversion, and the
 * Now read asks StandardStorageService directly, without suspending.
 */
#include "common/services/shared_preference_utils.h"

#include "common/services/secure_storage_service.h"
#include "common/services/standard_storage_service.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A stored JSON null gives the same result, so callers cannot tell it from an absent key.
QJsonValue decodeStored(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return QJsonValue(QJsonValue::Null);
    return SharedPreferenceUtils::decodeJSON(*text);
}

} // namespace

QString SharedPreferenceUtils::encodeJSON(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // QJsonDocument holds only objects and arrays: write a scalar inside a
    // one-element array and take the brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // The string a is wrapped as ["a"], 5 bytes, and mid(1, 3) leaves "a" with its quotes.
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QJsonValue SharedPreferenceUtils::decodeJSON(const QString &text)
{
    QJsonParseError error;
    // The brackets let a bare scalar parse: 1 becomes [1]. Text such as 1,2 yields two elements
    // and blank text none, so the size check turns both into null.
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return QJsonValue(QJsonValue::Null);
    return doc.array().at(0);
}

QCoro::Task<void> SharedPreferenceUtils::storeJSONDataInSharedPreferences(const QJsonValue &value,
                                                                          const QString &key)
{
    // Copies kept in the coroutine frame outlive a suspension; the referenced arguments may be
    // gone by then if the caller does not wait.
    const QString k = key, text = encodeJSON(value);
    co_await SecureStorageService::writeData(k, text);
}

QCoro::Task<bool> SharedPreferenceUtils::tryStoreJSONDataInSharedPreferences(const QJsonValue &value,
                                                                             const QString &key)
{
    const QString k = key, text = encodeJSON(value);
    co_return co_await SecureStorageService::tryWriteData(k, text);
}

QCoro::Task<QJsonValue> SharedPreferenceUtils::getJSONDataFromSharedPreferences(const QString &key)
{
    const QString k = key;
    const std::optional<QString> text = co_await SecureStorageService::readData(k);
    co_return decodeStored(text);
}

QCoro::Task<void> SharedPreferenceUtils::storeJSONTextInSharedPreferences(const QString &text, const QString &key)
{
    const QString k = key, t = text;
    co_await SecureStorageService::writeData(k, t);
}

QCoro::Task<std::optional<QString>> SharedPreferenceUtils::getJSONTextFromSharedPreferences(const QString &key)
{
    const QString k = key;
    co_return co_await SecureStorageService::readData(k);
}

QJsonValue SharedPreferenceUtils::getJSONDataFromSharedPreferencesNow(const QString &key)
{
    // This path bypasses SecureStorageService's routing, so credential keys are turned away before
    // the preferences are read; null here does not prove the key absent.
    if (SecureStorageService::isCredentialKey(key))
        return QJsonValue(QJsonValue::Null);
    return decodeStored(StandardStorageService::readDataNow(key));
}

QString SharedPreferenceUtils::getAppUseSharedPreferencesKey(const QString &profileKeyword)
{
    return QStringLiteral("userHasUsedApp-") + profileKeyword;
}

QString SharedPreferenceUtils::getOwnProfileDataSharedPreferencesKey(const QString &url,
                                                                     const QString &profileKeyword)
{
    return QStringLiteral("ownProfileData-") + url + QLatin1Char('-') + profileKeyword;
}

QString SharedPreferenceUtils::getDropAccessPasswordSharedPreferencesKey(const QString &dropId)
{
    return QStringLiteral("dropPassword-") + dropId;
}

QString SharedPreferenceUtils::getHomeSectionDataSharedPreferencesKey(const QJsonObject &requestArguments,
                                                                      const QString &profileKeyword)
{
    // QJsonObject keeps its keys sorted, so arguments inserted in a different order still give the
    // same cache key.
    return QStringLiteral("homePageSectionListingsData-") + profileKeyword + QLatin1Char('-')
        + encodeJSON(requestArguments);
}
