#pragma once
// The one entry point for everything the application keeps between runs.
// Credential keys (the two session tokens and the drop access passwords) go to
// the system keyring through QtKeychain (Credential Manager on Windows, Secret
// Service on Linux), never to a plain-text fallback; every other key goes to
// the preferences store (StandardStorageService).
//
// Keyring access is kept in memory (write-through), so repeated reads do not
// go to the keyring. Keyring work runs on the application's main thread in the
// order it was asked for; calls from another thread (with its own event loop)
// are handed over and resume on their own thread.
//
// A keyring that cannot be reached at all (no session bus, no Secret Service)
// is reported once in the error log and then left alone for a while: requests
// in that time fail at once, from memory, and the next one after it asks the
// keyring again. An answer from the keyring ends the pause.

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

class SecureStorageService {
public:
    // Where the session's tokens are kept.
    static inline const QString kAccessTokenKey = QStringLiteral("jwtAccessToken");
    static inline const QString kRefreshTokenKey = QStringLiteral("jwtRefreshToken");

    // The stored text, or nullopt when the key is absent or the store failed.
    static QCoro::Task<std::optional<QString>> readData(const QString &key);

    // What readData would give at once for a credential already read on the
    // UI thread with no keyring operation under way; unset when readData
    // would have to wait (or for a preference).
    static std::optional<std::optional<QString>> knownCredential(const QString &key);

    // Replaces any earlier value. Errors are logged (key name only) and
    // otherwise ignored; see tryWriteData.
    static QCoro::Task<void> writeData(const QString &key, const QString &value);

    // The same, telling whether the value was stored. A credential that could
    // not be written is not kept in memory either: later reads give what the
    // keyring holds. A preference keeps its new value for this run even when
    // the file could not be saved (it is saved again with the next change).
    static QCoro::Task<bool> tryWriteData(const QString &key, const QString &value);

    // Removes one key; true when it is gone (or was never there).
    static QCoro::Task<bool> deleteData(const QString &key);

    // Removes every keyring entry this application wrote and every preference
    // except the unsent listen records (see StandardStorageService). True when
    // both stores were cleared.
    static QCoro::Task<bool> clearAllData();

    // "jwtAccessToken", "jwtRefreshToken" and every key starting with "dropPassword-".
    static bool isCredentialKey(const QString &key);

    // The keyring service under which the entries are filed ("Ondrix").
    static QString keyringService();

    // Tests use their own keyring service so they never touch real entries.
    static void setKeyringServiceForTesting(const QString &service);

    // How long an unreachable keyring is left alone before it is asked again.
    static constexpr std::chrono::milliseconds kUnreachableRetryDelay{30000};
    // Applies at once, also to a pause already under way.
    static void setUnreachableRetryDelayForTesting(std::chrono::milliseconds delay);
    // Requests sent to the keyring in this process so far.
    static int keyringRequestsForTesting();

    // Forgets every in-memory copy (keyring cache, its key index, a keyring
    // found unreachable and the preferences), as a new process would. No
    // keyring work may be running.
    static void reloadForTesting();
};
