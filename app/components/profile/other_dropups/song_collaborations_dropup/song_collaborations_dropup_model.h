#pragma once
// The collaboration requests addressed to the signed-in user ("My Song
// Collaborations"): the pending ones to accept or reject, the accepted ones
// to remove. The lists are the session's, filled by the own profile's music
// read; after every successful action the opener's `onChanged` re-reads them
// before the success toast shows.
//
// A row is named by its request's ids, never by its place, so a list that
// changed under an open confirmation still acts on the request that was
// tapped, and a request gone meanwhile is not acted on at all.

#include "common/models/song_management_values.h"
#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What one collaboration request's row shows.
struct CollaborationRow {
    Q_GADGET
    // The request's key, for the actions.
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString songTitle MEMBER songTitle)
    Q_PROPERTY(QString songArtworkUrl MEMBER songArtworkUrl)
    Q_PROPERTY(QString artistName MEMBER artistName)
    Q_PROPERTY(QString artistImageUrl MEMBER artistImageUrl)
    // A web address opens the song's or the requestor's page.
    Q_PROPERTY(bool hasSongUrl MEMBER hasSongUrl)
    Q_PROPERTY(bool hasArtistUrl MEMBER hasArtistUrl)
    QML_VALUE_TYPE(collaborationRow)

public:
    QString key;
    QString songTitle;
    QString songArtworkUrl;
    QString artistName;
    QString artistImageUrl;
    bool hasSongUrl = false;
    bool hasArtistUrl = false;

    bool operator==(const CollaborationRow &) const = default;
};

class SongCollaborationsDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<CollaborationRow> pending READ pending NOTIFY listsChanged)
    Q_PROPERTY(QList<CollaborationRow> accepted READ accepted NOTIFY listsChanged)
    Q_PROPERTY(bool hasAny READ hasAny NOTIFY listsChanged)
    // The controls waiting on their confirmation or request, as "<action>:<key>".
    Q_PROPERTY(QStringList busy READ busy NOTIFY busyChanged)

public:
    enum class Action { Accept, Reject, Remove };
    Q_ENUM(Action)

    explicit SongCollaborationsDropupModel(QObject *parent = nullptr);

    static QString view() { return QStringLiteral("SongCollaborationsDropupWidget"); }
    // `onChanged`: a DropupCallback (or a view's function) that re-reads the lists.
    static DropupWidget widget(const QVariant &onChanged);
    static void install();

    QList<CollaborationRow> pending() const { return rows(m_pending); }
    QList<CollaborationRow> accepted() const { return rows(m_accepted); }
    bool hasAny() const { return !m_pending.isEmpty() || !m_accepted.isEmpty(); }
    QStringList busy() const;

    // The action's label: "Accept collaboration", "Reject collaboration", "Remove collaboration".
    static QString label(Action action);
    // The value sent for it: "accept", "reject", "remove".
    static QString wireName(Action action);

    // Asks first, then sends `action` for the request `key` and, on success,
    // awaits `onChanged` and shows the platform's message. Completes once the
    // confirmation has closed. `context` is an item of the sheet (or of the
    // page) the confirmation opens over.
    QCoro::Task<void> act(Action action, QString key, QPointer<QObject> context, QVariant onChanged);
    Q_INVOKABLE QCoro::QmlTask accept(QObject *context, const QString &key, const QVariant &onChanged);
    Q_INVOKABLE QCoro::QmlTask reject(QObject *context, const QString &key, const QVariant &onChanged);
    Q_INVOKABLE QCoro::QmlTask remove(QObject *context, const QString &key, const QVariant &onChanged);
    Q_INVOKABLE bool isBusy(const QString &action, const QString &key) const;

    // The song's or the requestor's page when the request names a web address for it.
    Q_INVOKABLE void openSong(const QString &key);
    Q_INVOKABLE void openRequestor(const QString &key);

    // Opens the sheet over `context` (the own profile page) at 0.9 of the window's height.
    Q_INVOKABLE QCoro::QmlTask open(QObject *context, const QVariant &onChanged);

Q_SIGNALS:
    void listsChanged();
    void busyChanged();

protected:
    void initState(QObject *) override {}

private:
    static QList<CollaborationRow> rows(const QList<SongCollaboration> &list);
    std::optional<SongCollaboration> find(const QString &key) const;
    void readSession();
    void setBusy(const QString &mark, bool on);

    QList<SongCollaboration> m_pending;
    QList<SongCollaboration> m_accepted;
    QSet<QString> m_busy;
};
