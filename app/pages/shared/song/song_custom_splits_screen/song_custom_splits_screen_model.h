#pragma once
// Who shares a song's revenue, and how much: the split users with their
// percentages, a search to add users, and saving or removing a user's share.
// The owner's share is the remainder the platform works out; its row cannot
// be changed.
//
// Rows are the users' profile ids, never positions: a reload keeps the text a
// user is typing into a row and refreshes the others. A percentage goes out
// only when it reads as a number not below 0 (the platform holds the total),
// and a removal goes at once.
// A load answered after a newer one started is dropped, and so is a search
// for text that has changed since.

#include "common/models/song_management_values.h"
#include "common/utils/restartable_timer.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// One profile the song's revenue is split with.
struct SplitUserRow {
    Q_GADGET
    Q_PROPERTY(QString profileId MEMBER profileId)
    // The owner's name says so.
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)
    Q_PROPERTY(QString keyword MEMBER keyword)
    Q_PROPERTY(bool isOwner MEMBER isOwner)
    Q_PROPERTY(QString createdDate MEMBER createdDate)
    QML_VALUE_TYPE(splitUserRow)

public:
    QString profileId;
    QString name;
    QString imageUrl;
    QString keyword;
    bool isOwner = false;
    QString createdDate;

    bool operator==(const SplitUserRow &) const = default;
};

// A profile the search found: its id, name and picture.
struct ProfileSuggestion {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)
    QML_VALUE_TYPE(profileSuggestion)

public:
    QString id;
    QString name;
    QString imageUrl;

    bool operator==(const ProfileSuggestion &) const = default;
};

class SongCustomSplitsScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant songJSON READ songJSONValue WRITE setSongJSON NOTIFY songChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY songChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Maps of profileId, name, imageUrl, keyword, isOwner, createdDate.
    Q_PROPERTY(QList<SplitUserRow> rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchChanged)
    Q_PROPERTY(QList<ProfileSuggestion> searchResults READ searchResults NOTIFY searchChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchChanged)

public:
    static constexpr int kDebounceMs = 1200;

    explicit SongCustomSplitsScreenModel(QObject *parent = nullptr) : FFModel(parent) {}

    using TimerFactory = std::function<std::unique_ptr<RestartableTimer>()>;
    static void setTimerFactory(TimerFactory factory);

    QVariant songJSONValue() const { return m_song; }
    void setSongJSON(const QVariant &song);
    QString subtitle() const;
    bool loading() const { return m_loading; }
    QList<SplitUserRow> rows() const;
    const QList<CustomSplitUser> &splitUsers() const { return m_users; }
    bool searching() const { return m_searching; }
    QList<ProfileSuggestion> searchResults() const { return m_results; }
    QString searchText() const { return m_searchText; }

    // The percentage a row shows: what the user typed while it is not saved,
    // else the newest load's value.
    Q_INVOKABLE QString rowText(const QString &profileId) const;
    // Typed into a row; kept across reloads until saved.
    Q_INVOKABLE QString typeRow(const QString &profileId, const QString &text);

    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE QCoro::QmlTask addUserTask(const QVariant &userId);
    QCoro::Task<bool> addUser(QString userId);
    Q_INVOKABLE QCoro::QmlTask saveSplitTask(const QString &profileId);
    QCoro::Task<bool> saveSplit(QString profileId);
    // Asks, then removes.
    Q_INVOKABLE QCoro::QmlTask removeUserTask(const QString &profileId);
    QCoro::Task<bool> removeUser(QString profileId);
    Q_INVOKABLE void reload();
    Q_INVOKABLE bool isRemoving(const QString &profileId) const { return m_removing.contains(profileId); }

Q_SIGNALS:
    void songChanged();
    void loadingChanged();
    void rowsChanged();
    void searchChanged();

protected:
    void initState(QObject *context) override;

private:
    QCoro::Task<void> load();
    QCoro::Task<void> runSearch(QString searchFor, quint64 generation);
    QCoro::Task<bool> sendDelete(QString profileId);
    QString songId() const;
    QString userPath(const QString &profileId) const;
    void setLoading(bool loading);

    // The song as handed.
    QVariant m_song;
    Song m_songValue;
    bool m_loading = false;
    quint64 m_loadGeneration = 0;
    QList<CustomSplitUser> m_users;
    QHash<QString, QString> m_typed;
    QSet<QString> m_removing;
    std::unique_ptr<RestartableTimer> m_searchTimer;
    bool m_searching = false;
    QString m_searchText;
    QList<ProfileSuggestion> m_results;
    quint64 m_searchGeneration = 0;
};
