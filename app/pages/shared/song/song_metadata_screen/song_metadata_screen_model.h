#pragma once
// A song's metadata, edited in place: the artists and collaborators, the
// genres, the song properties, the credits and the extra credits. There is no
// save button: a typed field is saved 1200 ms after its last edit, every
// other change at once, and the platform answers each save with the whole
// metadata, which the screen shows from then on.
//
// Saves go out one at a time, in the order they were made, and a field's
// change that has not been sent yet is replaced by its newer text; so a reply
// always answers the newest change sent, and an older reply never brings back
// a value the user has since replaced. A field keeps what the user typed
// until its own save has come back, whatever other replies bring meanwhile.
// Closing the screen sends the changes still waiting for their pause. An
// artist is removed by name, its position read from the newest metadata when
// the removal goes out.

#include "common/models/song_management_values.h"
#include "common/utils/restartable_timer.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <unordered_map>
#include <memory>

class ApiMap;

// Told when one save has come back (or was refused before it was sent).
class SongMetadataSaveWaiter : public QObject {
    Q_OBJECT
public:
    bool saved = false;
    void finish(bool ok)
    {
        saved = ok;
        Q_EMIT finished();
    }
Q_SIGNALS:
    void finished();
};

// A credit the song names besides its people: the credit and who has it.
struct SongCreditRow {
    Q_GADGET
    Q_PROPERTY(QString creditKey MEMBER creditKey)
    Q_PROPERTY(QString creditValue MEMBER creditValue)
    QML_VALUE_TYPE(songCreditRow)

public:
    QString creditKey;
    QString creditValue;

    bool operator==(const SongCreditRow &) const = default;
};

// A person the artist search found. The image is its address on the platform.
struct SongPersonRow {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString image MEMBER image)
    QML_VALUE_TYPE(songPersonRow)

public:
    QString id;
    QString name;
    QString image;

    bool operator==(const SongPersonRow &) const = default;
};

class SongMetadataScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant songJSON READ songJSONValue WRITE setSongJSON NOTIFY songChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY songChanged)
    Q_PROPERTY(QString creatorName READ creatorName NOTIFY songChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Both the metadata and the song are there: the sections show.
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY metadataChanged)
    Q_PROPERTY(QStringList artists READ artists NOTIFY metadataChanged)
    Q_PROPERTY(QStringList pendingArtists READ pendingArtists NOTIFY metadataChanged)
    Q_PROPERTY(QList<SongCreditRow> extraCredits READ extraCredits NOTIFY metadataChanged)
    Q_PROPERTY(QStringList genres READ genres NOTIFY genresChanged)
    Q_PROPERTY(QString genreLabel READ genreLabel NOTIFY genresChanged)
    Q_PROPERTY(QString genreHint READ genreHint NOTIFY genresChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY peopleChanged)
    // The collaborators whose removal runs, as "pending:" or "active:" and the name.
    Q_PROPERTY(QStringList removingArtists READ removingArtists NOTIFY removingArtistsChanged)
    Q_PROPERTY(QList<SongPersonRow> people READ people NOTIFY peopleChanged)
    // The search found nobody for a text that is not blank: a typed name may be added.
    Q_PROPERTY(bool offerTypedArtist READ offerTypedArtist NOTIFY peopleChanged)
    // The chosen release date as the field shows it, "" while there is none.
    Q_PROPERTY(QString releaseDateText READ releaseDateText NOTIFY releaseDateChanged)
    // The day the date picker opens on: the chosen release date, else now.
    Q_PROPERTY(QDateTime releaseDatePickerStart READ releaseDatePickerStart NOTIFY releaseDateChanged)
    Q_PROPERTY(QStringList propertyFieldKeys READ propertyKeys CONSTANT)
    Q_PROPERTY(QStringList creditFieldKeys READ creditKeys CONSTANT)
    // Saves sent or waiting.
    Q_PROPERTY(int pendingSaves READ pendingSaves NOTIFY pendingSavesChanged)

public:
    static constexpr int kDebounceMs = 1200;

    explicit SongMetadataScreenModel(QObject *parent = nullptr);
    ~SongMetadataScreenModel() override;

    // The debounce of every field and of the person search; tests hand in their own.
    using TimerFactory = std::function<std::unique_ptr<RestartableTimer>()>;
    static void setTimerFactory(TimerFactory factory);

    QVariant songJSONValue() const { return m_song; }
    void setSongJSON(const QVariant &song);
    QString subtitle() const;
    QString creatorName() const;
    bool loading() const { return m_loading; }
    bool hasContent() const;
    const SongMetadata &metadata() const;
    QStringList artists() const;
    QStringList pendingArtists() const;
    QList<SongCreditRow> extraCredits() const;
    QStringList genres() const { return m_genres; }
    QString genreLabel() const;
    QString genreHint() const;
    bool searching() const { return m_searching; }
    QList<SongPersonRow> people() const { return m_people; }
    bool offerTypedArtist() const;
    QString releaseDateText() const;
    QDateTime releaseDatePickerStart() const;
    // The chosen release date (local time); invalid while there is none.
    QDateTime releaseDate() const { return m_releaseDate; }
    int pendingSaves() const;

    // The keys a property or credit field saves, in the order they show.
    static const QStringList &propertyKeys();
    static const QStringList &creditKeys();
    // The label and hint of a field.
    Q_INVOKABLE static QString fieldLabel(const QString &key);
    Q_INVOKABLE static QString fieldHint(const QString &key);
    Q_INVOKABLE static bool fieldDigitsOnly(const QString &key);

    // What a field shows: its own typed text while that is not saved yet,
    // else the newest metadata's value.
    Q_INVOKABLE QString fieldText(const QString &key) const;
    // Whether the field holds text the platform has not answered yet.
    Q_INVOKABLE bool isEditing(const QString &key) const;
    // A field was typed into: its save waits for a pause.
    Q_INVOKABLE void edit(const QString &key, const QString &text);
    // Sends every field change still waiting for its pause.
    Q_INVOKABLE void flush();

    // A release date picked as a local day and time (midnight when the time
    // picker was dismissed): shown at once and saved, without a pause, as UTC
    // ISO-8601 text with milliseconds.
    Q_INVOKABLE void pickReleaseDate(int year, int month, int day, int hour, int minute);

    // The person search; blank text asks nothing.
    Q_INVOKABLE void searchPeople(const QString &text);
    Q_INVOKABLE void pickPerson(const QVariant &personId);
    Q_INVOKABLE void addTypedArtist();
    // Asks first; the name is looked up in the newest list when it goes out.
    Q_INVOKABLE QCoro::QmlTask removeArtistTask(const QString &name, bool pending);
    QCoro::Task<bool> removeArtist(QString name, bool pending);
    QStringList removingArtists() const { return m_removingArtists; }

    Q_INVOKABLE QStringList genreOptions(const QString &text) const;
    Q_INVOKABLE void pickGenre(const QString &name);
    Q_INVOKABLE void removeGenre(const QString &name);

    // Sends the fields still waiting first; true when the credit was saved
    // (the form is emptied only then).
    QCoro::Task<bool> addCredit(QString title, QString content);
    Q_INVOKABLE QCoro::QmlTask addCreditTask(const QString &title, const QString &content);
    // Asks first.
    Q_INVOKABLE QCoro::QmlTask removeCreditTask(const QString &creditKey);
    QCoro::Task<bool> removeCredit(QString creditKey);

    // One change: the key and its value, or a change worked out from the
    // newest metadata when it goes out (none: not sent). Resolves when it has
    // come back; true when the platform saved it.
    QCoro::Task<bool> save(QString key, QJsonValue value, bool showSuccess);
    using Resolver = std::function<std::optional<ApiMap>(const SongMetadata &metadata)>;
    QCoro::Task<bool> saveResolved(Resolver resolve, bool showSuccess);

    struct SaveState;

Q_SIGNALS:
    void releaseDateChanged();
    void songChanged();
    void loadingChanged();
    void metadataChanged();
    // A field's shown text may have changed.
    void fieldsChanged();
    void genresChanged();
    void peopleChanged();
    void removingArtistsChanged();
    void pendingSavesChanged();

protected:
    void initState(QObject *context) override;
    void disposeState() override;

private:
    QStringList m_removingArtists;
    QCoro::Task<void> readSong();
    QCoro::Task<void> readMetadata();
    QCoro::Task<void> readGenreNames();
    QCoro::Task<void> runSearch(QString text, quint64 generation);
    void takeMetadata();
    // Announces the saves pending, waits for `waiter`'s save to come back and
    // takes the metadata it left; true when the platform saved it.
    QCoro::Task<bool> awaitSaved(std::shared_ptr<SongMetadataSaveWaiter> waiter);
    // Sends what the field holds now.
    void sendTyped(const QString &key);
    RestartableTimer &timerFor(const QString &key);
    QString songId() const;

    // The song as handed, then as the platform reads it.
    QVariant m_song;
    Song m_songValue;
    bool m_hasSong = false;
    bool m_loading = false;
    std::shared_ptr<SaveState> m_saves;
    std::unordered_map<QString, std::unique_ptr<RestartableTimer>> m_timers;
    // Typed text not yet answered by its own save.
    QHash<QString, QString> m_typed;
    QStringList m_genres;
    // The release date the field shows, and the stored text it was last taken from.
    QDateTime m_releaseDate;
    QString m_storedReleaseDate;
    QStringList m_genreNames;
    bool m_searching = false;
    QString m_searchText;
    QList<SongPersonRow> m_people;
    quint64 m_searchGeneration = 0;
};
