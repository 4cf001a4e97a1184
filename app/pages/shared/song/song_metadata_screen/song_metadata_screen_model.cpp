/*
 * Shows and edits a song's metadata, sending changes one at a time through a queue. Typed text
 * waits for a pause in its field's own timer, then goes through save() into the queue, which
 * drainSaves() empties in order. Each successful reply replaces the stored metadata, and
 * takeMetadata() then brings genres, release date and fields in line with it. The queue and
 * metadata live in a SaveState shared by the model and the running coroutine, so changes already
 * queued still go out after the screen has closed. The song must be set before initState(), which
 * fixes the id that the saves use.
 */
#include "pages/shared/song/song_metadata_screen/song_metadata_screen_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "ff/haptic_feedback.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTimeZone>

using namespace MediaSheet;

namespace {

// Shared by all instances. timerFor() calls it when a key first needs a timer, so a timer that
// already exists keeps the kind it was made with.
SongMetadataScreenModel::TimerFactory &timerFactory()
{
    static SongMetadataScreenModel::TimerFactory factory = &RestartableTimer::makeQtTimer;
    return factory;
}

// One editable field. The same field has two names, one for lookups and saves and one for reading
// the stored metadata: trackNumber is sent, track_number is read back.
struct FieldInfo {
    const char *key;
    const char *readKey;
    // Chooses the map that fieldText() reads, credits or properties, and whether the key is listed
    // by creditKeys() or propertyKeys().
    bool credit;
    bool digitsOnly;
    const char *label;
    const char *hint;
};

// The fields in the order they show: properties, then credits.
const FieldInfo kFields[] = {
    {"trackNumber", "track_number", false, true, "Track number", "The track number within an album or release"},
    {"bpm", "bpm", false, true, "BPM", "The beats per minute (tempo) of the audio track"},
    {"key", "key", false, false, "Key", "The musical key of the audio track"},
    {"locationCreated", "location_created", false, false, "Location created", "The location where the audio track was created"},
    {"recordingStudio", "recording_studio", false, false, "Recording Studio", "The recording studio where the track was recorded"},
    {"license", "license", false, false, "License", "The type of license associated with the audio track"},
    {"label", "label", false, false, "Label", "The name of the record label that released the audio track"},
    {"master", "master", false, false, "Master", "The name of the company holding the master recording rights"},
    {"publisher", "publisher", false, false, "Publisher", "The name of the publishing company that holds publishing and performance rights"},
    {"pro", "pro", false, false, "PRO", "Performance Rights Organization or society associated with mechanical rights"},
    {"releaseDate", "release_date", false, false, "Release date", "The release date of the audio track"},
    {"isrc", "isrc", false, false, "ISRC", "The International Standard Recording Code (ISRC) associated with the audio track"},
    {"lyrics", "lyrics", false, false, "Lyrics", "\n[00:00:00] First Line of Lyrics with timestamp\n[00:00:05] Second line of lyrics with timestamp"},
    {"contentType", "content_type", false, false, "Content Type", "A string indicating the type of content represented by the video file(e.g. music/lyric-video). Reference Hip 412 for required information"},
    {"album", "album", false, false, "Album", "The name of the album the item belongs to"},
    {"compilation", "compilation", false, false, "Compilation", "The name of the compilation this item belongs to"},
    {"upc", "upc", false, false, "UPC", "The Universal Product Code (UPC) associated with the item"},
    {"producer", "producer", true, false, "Producer", "Name of Producer"},
    {"mix", "mix", true, false, "Mix and Mastering", "Name of the person who mixed and mastered the audio track"},
    {"composer", "composer", true, false, "Composer", "The name of the composer of the musical score"},
    {"performers", "performers", true, false, "Performers", "Names of orchestra, musicians, and/or band performing the track"},
    {"songWriter", "song_writer", true, false, "Song writer", "Name of Song writer"},
};

// Null for a key outside the table, which the callers use to tell fields from other changes such
// as genres. The pointer leads into kFields, so comparing two of them compares display order.
const FieldInfo *fieldInfo(const QString &key)
{
    for (const FieldInfo &f : kFields) {
        if (key == QLatin1String(f.key))
            return &f;
    }
    return nullptr;
}

// A whole number read from the text; none for text that is not one.
std::optional<qint64> wholeNumber(const QString &text)
{
    // Surrounding spaces are allowed: " 7 " gives 7, while "1.5", "12a" and an empty text give
    // none.
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

// What the saves share with the requests still running once the screen has gone.
struct SongMetadataScreenModel::SaveState {
    // One change waiting to be sent: either a key with its value, or a resolver that works out the
    // fields when its turn comes.
    struct Item {
        // A field's key: a newer change of it replaces this one while unsent.
        QString key;
        QJsonValue value;
        // When set, it is used instead of key and value, and sees the metadata left by the replies
        // before it.
        Resolver resolve;
        bool showSuccess = false;
        // More than one when a later change was merged into this item; the single request then
        // answers them all.
        QList<std::shared_ptr<SongMetadataSaveWaiter>> waiters;
    };
    // Copied in by initState(), so that a save needs nothing from the model when it goes out.
    QString songId;
    SongMetadata metadata;
    bool hasMetadata = false;
    QList<Item> queue;
    // 1 while a request is out, otherwise 0. The item being sent has already left the queue, so
    // pendingSaves() adds the two.
    int inFlight = 0;
    // Null once the screen has gone: replies then change and show nothing.
    QPointer<SongMetadataScreenModel> owner;
};

namespace {

// Sends the queued changes one after another until none is left. It owns a share of the state and
// reaches the model only through owner, so it can finish its work after the model is destroyed.
QCoro::Task<void> drainSaves(std::shared_ptr<SongMetadataScreenModel::SaveState> state)
{
    while (!state->queue.isEmpty()) {
        // Taken out before sending, so that save() can no longer merge a newer value into a
        // request that is already on its way.
        SongMetadataScreenModel::SaveState::Item item = state->queue.takeFirst();
        std::optional<ApiMap> fields;
        if (item.resolve) {
            fields = item.resolve(state->metadata);
        } else {
            ApiMap change;
            change.set(item.key, ApiValue(item.value));
            fields = change;
        }
        // The resolver found nothing to change: no request goes out, the waiters get false, and
        // the next item follows.
        if (!fields) {
            for (const auto &w : item.waiters)
                w->finish(false);
            continue;
        }
        fields->set(QStringLiteral("songId"), state->songId);
        state->inFlight = 1;
        const QString url = SongMetadataEndpoints::songMetadata();
        const ApiMap form = *fields;
        const ApiReply reply(co_await APIService::postRequest(url, true, form));
        state->inFlight = 0;
        SongMetadataScreenModel *owner = state->owner.data();
        if (reply.success()) {
            // Done whether or not the screen is still there, because resolvers further back in the
            // queue work from this metadata. A failed reply leaves the earlier metadata standing.
            state->metadata = SongMetadata::fromJson(reply.map());
            state->hasMetadata = true;
        }
        // Only the toasts depend on the screen; the waiters below are told the outcome in either
        // case.
        if (owner && !owner->isDisposed()) {
            if (reply.success()) {
                if (item.showSuccess)
                    successToast(QStringLiteral("Saved metadata"), 3000);
            } else {
                reply.showErrorToast(5000);
            }
        }
        // Last in the round, so that whoever resumes finds the new metadata already stored.
        for (const auto &w : item.waiters)
            w->finish(reply.success());
    }
}

// Puts `item` at the end of the queue; the first one in an idle queue starts it.
void enqueue(const std::shared_ptr<SongMetadataScreenModel::SaveState> &state,
             SongMetadataScreenModel::SaveState::Item item)
{
    state->queue << std::move(item);
    // Both conditions are needed. With A being sent and B just added the size is 1 but inFlight is
    // 1 too, and the running loop will pick B up; a second loop would send the two at the same
    // time.
    if (state->queue.size() == 1 && state->inFlight == 0)
        drainSaves(state);
}

} // namespace

SongMetadataScreenModel::SongMetadataScreenModel(QObject *parent)
    : FFModel(parent), m_saves(std::make_shared<SaveState>())
{
    m_saves->owner = this;
}

// Cleared here, before the members go, so that a reply arriving later finds no model.
SongMetadataScreenModel::~SongMetadataScreenModel() { m_saves->owner = nullptr; }

void SongMetadataScreenModel::setTimerFactory(TimerFactory factory)
{
    // An empty factory restores the Qt timer.
    timerFactory() = factory ? std::move(factory) : TimerFactory(&RestartableTimer::makeQtTimer);
}

void SongMetadataScreenModel::setSongJSON(const QVariant &song)
{
    m_song = song;
    const QJsonObject handed = toObject(song);
    m_songValue = Song::fromJson(entityOf(handed));
    // Judged by what was handed over: an empty object leaves the screen without content until
    // readSong() brings a song.
    m_hasSong = !handed.isEmpty();
    Q_EMIT songChanged();
}

QString SongMetadataScreenModel::songId() const
{
    return m_songValue.id;
}

QString SongMetadataScreenModel::subtitle() const
{
    return m_songValue.title;
}

QString SongMetadataScreenModel::creatorName() const
{
    return m_songValue.artistName;
}

// Needs both halves: metadata from a read or a save, and a song either handed over or loaded.
bool SongMetadataScreenModel::hasContent() const
{
    return m_saves->hasMetadata && m_hasSong;
}

const SongMetadata &SongMetadataScreenModel::metadata() const { return m_saves->metadata; }

QStringList SongMetadataScreenModel::artists() const
{
    return m_saves->metadata.artists;
}

QStringList SongMetadataScreenModel::pendingArtists() const
{
    return m_saves->metadata.pendingArtists;
}

QList<SongCreditRow> SongMetadataScreenModel::extraCredits() const
{
    QList<SongCreditRow> credits;
    for (const SongMetadata::Credit &credit : m_saves->metadata.additionalCredits)
        credits << SongCreditRow{credit.key, credit.value};
    return credits;
}

// The first genre picked is the song's genre; those after it count as subgenres, so the wording
// changes once the list has an entry.
QString SongMetadataScreenModel::genreLabel() const
{
    return m_genres.isEmpty() ? QStringLiteral("Add genre") : QStringLiteral("Add subgenre");
}

QString SongMetadataScreenModel::genreHint() const
{
    return m_genres.isEmpty() ? QStringLiteral("Search genre") : QStringLiteral("Search subgenre");
}

// A typed name is offered only when no search is running and there is no match to pick instead.
bool SongMetadataScreenModel::offerTypedArtist() const
{
    return !m_searchText.trimmed().isEmpty() && !m_searching && m_people.isEmpty();
}

// With one request out and two changes queued this gives 3.
int SongMetadataScreenModel::pendingSaves() const { return int(m_saves->queue.size()) + m_saves->inFlight; }

// Built once from kFields, so the table's order is also the order on screen; creditKeys() does the
// same for the credits.
const QStringList &SongMetadataScreenModel::propertyKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const FieldInfo &f : kFields) {
            if (!f.credit)
                k << QLatin1String(f.key);
        }
        return k;
    }();
    return keys;
}

const QStringList &SongMetadataScreenModel::creditKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const FieldInfo &f : kFields) {
            if (f.credit)
                k << QLatin1String(f.key);
        }
        return k;
    }();
    return keys;
}

QString SongMetadataScreenModel::fieldLabel(const QString &key)
{
    const FieldInfo *f = fieldInfo(key);
    return f ? QString::fromUtf8(f->label) : QString();
}

QString SongMetadataScreenModel::fieldHint(const QString &key)
{
    const FieldInfo *f = fieldInfo(key);
    return f ? QString::fromUtf8(f->hint) : QString();
}

bool SongMetadataScreenModel::fieldDigitsOnly(const QString &key)
{
    const FieldInfo *f = fieldInfo(key);
    return f && f->digitsOnly;
}

QString SongMetadataScreenModel::fieldText(const QString &key) const
{
    // Unsaved text wins over the stored value even when it is empty, so a field the user has
    // cleared does not fill itself again.
    if (const auto typed = m_typed.constFind(key); typed != m_typed.constEnd())
        return *typed;
    const FieldInfo *f = fieldInfo(key);
    if (!f)
        return {};
    const QString readKey = QLatin1String(f->readKey);
    // Stored values go by the read name: releaseDate is looked up as release_date.
    return f->credit ? m_saves->metadata.credits.value(readKey) : m_saves->metadata.properties.value(readKey);
}

bool SongMetadataScreenModel::isEditing(const QString &key) const { return m_typed.contains(key); }

// Each key has its own timer, made on first use, so typing in one field does not put off the
// saving of another.
RestartableTimer &SongMetadataScreenModel::timerFor(const QString &key)
{
    std::unique_ptr<RestartableTimer> &timer = m_timers[key];
    if (!timer)
        timer = timerFactory()();
    return *timer;
}

void SongMetadataScreenModel::edit(const QString &key, const QString &text)
{
    if (!fieldInfo(key) || isDisposed())
        return;
    // Kept exactly as typed, spaces included; trimming happens only on the value that is sent.
    m_typed.insert(key, text);
    QPointer<SongMetadataScreenModel> self(this);
    timerFor(key).start(kDebounceMs, [self, key] {
        if (self)
            self->sendTyped(key);
    });
}

void SongMetadataScreenModel::sendTyped(const QString &key)
{
    // Model, key and text are passed as parameters so that they live in the coroutine's frame;
    // captures would end with this temporary lambda. The text is the one typed at this moment, to
    // be compared after the save.
    [](QPointer<SongMetadataScreenModel> self, QString key, QString typed) -> QCoro::Task<void> {
        const QJsonValue value(typed.trimmed());
        const bool saved = co_await self->save(key, value, false);
        if (!self)
            co_return;
        // Typed again meanwhile, or refused: the field keeps its own text.
        const bool newer = self->m_typed.value(key) != typed || self->timerFor(key).isActive();
        if (saved && !newer) {
            // From here fieldText() reads the stored value. The signal must come after the
            // removal, since the one from takeMetadata() was sent while the typed text still hid
            // that value.
            self->m_typed.remove(key);
            Q_EMIT self->fieldsChanged();
        }
    }(this, key, m_typed.value(key));
}

// Sends at once what is still waiting for its pause. The keys are collected before anything is
// sent, so that sending, which looks up timers itself, does not run inside the walk over them.
void SongMetadataScreenModel::flush()
{
    QStringList waiting;
    for (auto &[key, timer] : m_timers) {
        // The people search shares this map under a key that is no field, so it is passed over and
        // keeps its timer.
        if (timer && timer->isActive() && fieldInfo(key)) {
            timer->stop();
            waiting << key;
        }
    }
    // In the order the fields show, so a flush is the same every time.
    std::sort(waiting.begin(), waiting.end(), [](const QString &a, const QString &b) {
        return fieldInfo(a) < fieldInfo(b);
    });
    for (const QString &key : waiting)
        sendTyped(key);
}

// Queues one change and waits for its result. Field values that have not gone out are replaced:
// with bpm 120 being sent and 125 queued, a new 128 takes the place of 125, so only 120 and 128 go
// out, and both later callers get the result of 128.
QCoro::Task<bool> SongMetadataScreenModel::save(QString key, QJsonValue value, bool showSuccess)
{
    // The two numbers are checked before anything is sent.
    const bool isTrack = key == QLatin1String("trackNumber");
    if (isTrack || key == QLatin1String("bpm")) {
        const std::optional<qint64> n = wholeNumber(value.toString());
        // Only a negative whole number is stopped here: -3 is refused, while an empty text, which
        // clears the field, gives no number and goes on.
        if (n && *n < 0) {
            if (!isDisposed())
                infoToast(QStringLiteral("Oops"),
                          isTrack ? QStringLiteral("Enter appropriate track number")
                                  : QStringLiteral("Enter beats per minute (BPM)"),
                          5000);
            co_return false;
        }
    }
    auto waiter = std::make_shared<SongMetadataSaveWaiter>();
    std::shared_ptr<SaveState> state = m_saves;
    bool merged = false;
    // Keys outside the table, such as genres, addToArtists or removeCredit, are not merged: each
    // of those changes goes out on its own, in order.
    if (fieldInfo(key)) {
        // A change of the same field that has not gone out yet is replaced.
        for (SaveState::Item &queued : state->queue) {
            // Items with a resolver carry no key or value of their own and must not be
            // overwritten.
            if (queued.key == key && !queued.resolve) {
                queued.value = value;
                // The earlier caller stays in the list, so both hear about the one request that
                // remains.
                queued.waiters << waiter;
                merged = true;
                break;
            }
        }
    }
    if (!merged) {
        SaveState::Item item;
        item.key = key;
        item.value = value;
        item.showSuccess = showSuccess;
        item.waiters << waiter;
        enqueue(state, std::move(item));
    }
    co_return co_await awaitSaved(std::move(waiter));
}

// For changes that depend on the metadata at sending time. Such an item goes to the end of the
// queue and is not merged with another.
QCoro::Task<bool> SongMetadataScreenModel::saveResolved(Resolver resolve, bool showSuccess)
{
    auto waiter = std::make_shared<SongMetadataSaveWaiter>();
    SaveState::Item item;
    item.resolve = std::move(resolve);
    item.showSuccess = showSuccess;
    item.waiters << waiter;
    enqueue(m_saves, std::move(item));
    co_return co_await awaitSaved(std::move(waiter));
}

// Takes the waiter by value, so this coroutine's share keeps it alive until the signal has come,
// even if the queue has let go of it.
QCoro::Task<bool> SongMetadataScreenModel::awaitSaved(std::shared_ptr<SongMetadataSaveWaiter> waiter)
{
    Q_EMIT pendingSavesChanged();
    QPointer<SongMetadataScreenModel> self(this);
    co_await qCoro(waiter.get(), &SongMetadataSaveWaiter::finished);
    // The model may have gone during the wait. The result below is read from the waiter, so it can
    // be returned without the model.
    if (self) {
        self->takeMetadata();
        Q_EMIT self->pendingSavesChanged();
    }
    co_return waiter->saved;
}

// Brings the shown state in line with the stored metadata, after the first read and after each
// save that was waited for.
void SongMetadataScreenModel::takeMetadata()
{
    const QString genres = m_saves->metadata.genres();
    // A blank genre text keeps the list on screen. Otherwise "pop, rock" is split at the comma and
    // trimmed into two entries, the reverse of the join in pickGenre().
    if (!genres.trimmed().isEmpty()) {
        QStringList list;
        for (const QString &piece : genres.split(QLatin1Char(',')))
            list << piece.trimmed();
        if (list != m_genres) {
            m_genres = list;
            Q_EMIT genresChanged();
        }
    }
    // The field follows the stored date when that text changes: an empty one
    // keeps what is shown, one that is no date clears it.
    const QString stored = m_saves->metadata.properties.value(QStringLiteral("release_date"));
    // Compared with the last stored text, not with the date shown: a reply to some other field's
    // save then leaves a date just picked, whose own save is still queued, as it is.
    if (stored != m_storedReleaseDate) {
        m_storedReleaseDate = stored;
        if (!stored.isEmpty()) {
            QDateTime parsed = QDateTime::fromString(stored, Qt::ISODateWithMs);
            m_releaseDate = parsed.isValid() ? parsed.toLocalTime() : QDateTime();
            Q_EMIT releaseDateChanged();
        }
    }
    Q_EMIT metadataChanged();
    Q_EMIT fieldsChanged();
}

QString SongMetadataScreenModel::releaseDateText() const
{
    if (!m_releaseDate.isValid())
        return {};
    // The C locale gives English names whatever the device's language, as in "Fri Mar 1, 2024
    // 18:30".
    return QLocale::c().toString(m_releaseDate.toLocalTime(), QStringLiteral("ddd MMM d, yyyy HH:mm"));
}

// Without a valid date the picker opens at the current moment.
QDateTime SongMetadataScreenModel::releaseDatePickerStart() const
{
    return m_releaseDate.isValid() ? m_releaseDate.toLocalTime() : QDateTime::currentDateTime();
}

void SongMetadataScreenModel::pickReleaseDate(int year, int month, int day, int hour, int minute)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    // Dates and times that do not exist, such as 30 February or hour 24, change nothing and send
    // nothing.
    if (!date.isValid() || !time.isValid())
        return;
    // The picked numbers are local time, and the save converts them: 18:30 on 1 March 2024 at
    // UTC+2 goes out as 2024-03-01T16:30:00.000Z.
    m_releaseDate = QDateTime(date, time, QTimeZone::systemTimeZone());
    Q_EMIT releaseDateChanged();
    save(QStringLiteral("releaseDate"), m_releaseDate.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")), false);
}

void SongMetadataScreenModel::searchPeople(const QString &text)
{
    m_searchText = text;
    // Counted up for each change, blank text included, so that an answer to an earlier text is
    // dropped in runSearch().
    ++m_searchGeneration;
    const quint64 generation = m_searchGeneration;
    if (text.trimmed().isEmpty()) {
        // The key starts with a space and matches no field, so this timer cannot collide with a
        // field's.
        timerFor(QStringLiteral(" search")).stop();
        m_searching = false;
        m_people.clear();
        Q_EMIT peopleChanged();
        return;
    }
    Q_EMIT peopleChanged();
    QPointer<SongMetadataScreenModel> self(this);
    timerFor(QStringLiteral(" search")).start(kDebounceMs, [self, text, generation] {
        if (self)
            self->runSearch(text, generation);
    });
}

// Runs once the pause is over. Earlier matches are cleared before the request, so the list does
// not show people found for another text while it waits.
QCoro::Task<void> SongMetadataScreenModel::runSearch(QString text, quint64 generation)
{
    QPointer<SongMetadataScreenModel> self(this);
    m_searching = true;
    m_people.clear();
    Q_EMIT peopleChanged();
    ApiMap query;
    query.set(QStringLiteral("songId"), songId());
    query.set(QStringLiteral("query"), text);
    const ApiReply reply(co_await APIService::getRequest(SongMetadataEndpoints::searchUsers(), true, query));
    // A newer text has its own search.
    if (!self || self->isDisposed() || generation != m_searchGeneration)
        co_return;
    if (reply.success()) {
        for (const SongPersonMatch &person : SongPersonMatch::listOfReply(reply.map()))
            m_people << SongPersonRow{person.id, person.name, Formatters::imagePathToURL(person.imagePath)};
    } else {
        reply.showErrorToast(5000);
    }
    m_searching = false;
    Q_EMIT peopleChanged();
}

void SongMetadataScreenModel::pickPerson(const QVariant &personId)
{
    // Clears the text and matches first; this also makes any answer still on its way out of date,
    // so it cannot bring the list back.
    searchPeople(QString());
    save(QStringLiteral("artist_profile_id"), toJson(personId), true);
}

void SongMetadataScreenModel::addTypedArtist()
{
    // Copied before searchPeople() is called with an empty text, which overwrites m_searchText.
    const QString name = m_searchText.trimmed();
    if (name.isEmpty())
        return;
    HapticFeedback::instance().lightImpact();
    searchPeople(QString());
    save(QStringLiteral("addToArtists"), name, true);
}

// Removes by position, since that is what the request carries, but finds the position only when
// the request is about to go. From A, B, C with B and C both queued for removal, B goes out as 1;
// once the reply leaves A, C, the second also goes out as 1 instead of 2.
QCoro::Task<bool> SongMetadataScreenModel::removeArtist(QString name, bool pending)
{
    const QString changeKey = pending ? QStringLiteral("removePendingIndex") : QStringLiteral("removeIndex");
    // Captures only values, not the model, because it may run after the screen has gone.
    Resolver resolve = [name, pending, changeKey](const SongMetadata &metadata) -> std::optional<ApiMap> {
            // The position of that name in the list as it stands now.
            const qsizetype index = (pending ? metadata.pendingArtists : metadata.artists).indexOf(name);
            // The song's own artist stays; a name gone meanwhile has nothing to remove.
            if (index < 0 || (!pending && index == 0))
                return std::nullopt;
            ApiMap change;
            change.set(changeKey, qint64(index));
            return change;
    };
    // The row spins while its removal runs, not while the question is open.
    QPointer<SongMetadataScreenModel> self(this);
    // The prefix keeps the two lists apart, since the same name can be both an active and a
    // pending artist.
    const QString mark = (pending ? QStringLiteral("pending:") : QStringLiteral("active:")) + name;
    m_removingArtists.append(mark);
    Q_EMIT removingArtistsChanged();
    const bool saved = co_await saveResolved(std::move(resolve), true);
    if (self) {
        // Takes out one mark only, so if the same removal was started twice the row stays marked
        // until both have ended.
        self->m_removingArtists.removeOne(mark);
        Q_EMIT self->removingArtistsChanged();
    }
    co_return saved;
}

QCoro::QmlTask SongMetadataScreenModel::removeArtistTask(const QString &name, bool pending)
{
    // Opens the question and leaves the removal to its confirm callback. The sheet can outlast the
    // screen, so the callback checks the model again before it acts.
    return [](QPointer<SongMetadataScreenModel> self, QString name, bool pending) -> QCoro::Task<void> {
        if (!self)
            co_return;
        const QVariant confirm = DropupCallback::wrap(
            [self, name, pending]() -> QCoro::Task<void> {
                if (self && !self->isDisposed())
                    co_await self->removeArtist(name, pending);
            },
            self);
        const QString message = QStringLiteral("Are you sure you want to remove ") + name + QStringLiteral(" from song?");
        // The artist pages' prompt: "Cancel" and the action, busy until the removal is done.
        const QVariantMap properties{{QStringLiteral("title"), QStringLiteral("Remove Collaborator?")},
                                     {QStringLiteral("message"), message},
                                     {QStringLiteral("confirmButtonText"), QStringLiteral("Remove collaborator")},
                                     {QStringLiteral("confirmCallback"), confirm}};
        const DropupWidget sheet = DropupWidget::named(QStringLiteral("PageActionPromptDropupWidget"), properties);
        co_await DropupUtils::showDropup(sheet, self->view(), 0.5 * windowHeight());
    }(this, name, pending);
}

// Matches anywhere in the name and ignores case: "ro" finds both Rock and Afrobeat. An empty text
// offers nothing rather than the whole list.
QStringList SongMetadataScreenModel::genreOptions(const QString &text) const
{
    QStringList options;
    if (text.isEmpty())
        return options;
    for (const QString &name : m_genreNames) {
        if (name.contains(text, Qt::CaseInsensitive))
            options << name;
    }
    return options;
}

void SongMetadataScreenModel::pickGenre(const QString &name)
{
    // Only names from the loaded list are accepted, so nothing can be picked before
    // readGenreNames() has its answer.
    if (!m_genreNames.contains(name))
        return;
    if (!m_genres.contains(name)) {
        m_genres << name;
        Q_EMIT genresChanged();
    }
    // The whole list is sent each time, not just the new name, with the song's genre first.
    save(QStringLiteral("genres"), m_genres.join(QStringLiteral(", ")), false);
}

void SongMetadataScreenModel::removeGenre(const QString &name)
{
    const qsizetype index = m_genres.indexOf(name);
    // The first is the song's genre and stays.
    if (index <= 0)
        return;
    HapticFeedback::instance().lightImpact();
    m_genres.removeAt(index);
    Q_EMIT genresChanged();
    save(QStringLiteral("genres"), m_genres.join(QStringLiteral(", ")), false);
}

// Queues the fields still waiting, then checks the trimmed title and content. The flush comes
// before the checks, so those fields are sent even when the credit itself is refused.
QCoro::Task<bool> SongMetadataScreenModel::addCredit(QString title, QString content)
{
    HapticFeedback::instance().lightImpact();
    // What is still waiting for its pause goes first.
    flush();
    title = title.trimmed();
    content = content.trimmed();
    if (title.isEmpty()) {
        infoToast(QStringLiteral("Oops"), QStringLiteral("Please enter title of credit"), 3000);
        co_return false;
    }
    if (content.isEmpty()) {
        infoToast(QStringLiteral("Oops"), QStringLiteral("Please enter content of credit"), 3000);
        co_return false;
    }
    // Title and content travel together as one object under a key that is not merged, so two
    // credits added quickly are both sent.
    const QJsonValue credit(QJsonObject{{QStringLiteral("creditKey"), title}, {QStringLiteral("creditValue"), content}});
    const QString key = QStringLiteral("creditUpdate");
    const bool saved = co_await save(key, credit, true);
    co_return saved;
}

QCoro::QmlTask SongMetadataScreenModel::addCreditTask(const QString &title, const QString &content)
{
    return addCredit(title, content);
}

// The credit is named by its key, not by its position, so the value can be fixed now and needs no
// resolver.
QCoro::Task<bool> SongMetadataScreenModel::removeCredit(QString creditKey)
{
    const QString key = QStringLiteral("removeCredit");
    const QJsonValue value(creditKey);
    const bool saved = co_await save(key, value, false);
    co_return saved;
}

QCoro::QmlTask SongMetadataScreenModel::removeCreditTask(const QString &creditKey)
{
    // Asks first, in the same way as removeArtistTask(); removeCredit() runs only from the confirm
    // callback.
    return [](QPointer<SongMetadataScreenModel> self, QString key) -> QCoro::Task<void> {
        if (!self)
            co_return;
        const QVariant confirm = DropupCallback::wrap(
            [self, key]() -> QCoro::Task<void> {
                if (self && !self->isDisposed())
                    co_await self->removeCredit(key);
            },
            self);
        const DropupWidget sheet = ConfirmationDropupModel::widget(QStringLiteral("Remove credit?"), std::nullopt,
                                                                   QStringLiteral("Remove credit"), confirm);
        co_await DropupUtils::showDropup(sheet, self->view(), 0.5 * windowHeight());
    }(this, creditKey);
}

void SongMetadataScreenModel::initState(QObject *)
{
    // Saves read the id from here, so it must be set before the first change is queued. A song
    // loaded later does not alter it.
    m_saves->songId = songId();
    readSong();
    readMetadata();
    readGenreNames();
    FirebaseAnalyticsUtils::instance().logScreenView({});
}

void SongMetadataScreenModel::disposeState()
{
    // A change typed just before leaving is still saved; its reply shows nothing.
    flush();
    // Comes after the flush, which has by then put the last changes in the shared queue. Their
    // requests carry on without an owner.
    m_saves->owner = nullptr;
}

QCoro::Task<void> SongMetadataScreenModel::readSong()
{
    QPointer<SongMetadataScreenModel> self(this);
    const QString url = MusicEndpoints::song() + QLatin1Char('/') + songId();
    const ApiReply reply(co_await APIService::getRequest(url));
    if (!self || self->isDisposed())
        co_return;
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return;
    }
    const std::optional<SongReply> song = SongReply::fromJson(reply.map());
    // A reply that holds no song empties the one shown, and hasContent() turns false. A failed
    // request returns earlier and keeps the song that was handed over.
    m_songValue = song ? song->song : Song();
    m_hasSong = song.has_value();
    Q_EMIT songChanged();
    Q_EMIT metadataChanged();
}

// The first read of the metadata. It can overlap with saves, since the fields may be edited while
// it is out.
QCoro::Task<void> SongMetadataScreenModel::readMetadata()
{
    QPointer<SongMetadataScreenModel> self(this);
    m_loading = true;
    Q_EMIT loadingChanged();
    ApiMap query;
    query.set(QStringLiteral("songId"), songId());
    const ApiReply reply(co_await APIService::getRequest(SongMetadataEndpoints::songMetadata(), true, query));
    if (!self || self->isDisposed())
        co_return;
    if (reply.success()) {
        // A save answered first holds the newer metadata.
        if (!m_saves->hasMetadata) {
            m_saves->metadata = SongMetadata::fromJson(reply.map());
            m_saves->hasMetadata = true;
        }
        // Also needed when a save answered first: the shown state is then taken from that save's
        // metadata.
        takeMetadata();
    } else {
        reply.showErrorToast(5000);
    }
    m_loading = false;
    Q_EMIT loadingChanged();
}

// Fetches the names that genreOptions() searches. On failure it shows no toast and leaves the list
// as it was.
QCoro::Task<void> SongMetadataScreenModel::readGenreNames()
{
    QPointer<SongMetadataScreenModel> self(this);
    ApiMap query;
    query.set(QStringLiteral("info"), QStringList{QStringLiteral("genres")});
    const ApiReply reply(co_await APIService::getRequest(SuggestionEndpoints::getAutocomplete(), false, query));
    if (!self || self->isDisposed() || !reply.success())
        co_return;
    m_genreNames = SongManagementValues::genreNamesOfReply(reply.map());
}
