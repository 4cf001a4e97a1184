#pragma once
// The sheet that saves the songs of a song, album, playlist or profile into a
// playlist of the user's: a new one named in the field, or one chosen from
// the user's playlists. It loads the playlist names when it opens, and
// closes after a save (or when there turned out to be no songs to save).
//
// A new name that is already one of the user's playlists (ignoring case)
// asks first, since the songs would go into that playlist. When the songs
// cannot be fetched (offline, or the platform refuses) the sheet says so and
// stays open with the name and the selection kept.

#include "common/actions/api/global_api_action_hooks.h"
#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"
#include "ff/text_editing_controller.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonValue>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class SaveToPlaylistOptionsDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant entityId READ entityIdValue WRITE setEntityId NOTIFY configurationChanged)
    Q_PROPERTY(QString entityType READ entityType WRITE setEntityType NOTIFY configurationChanged)
    Q_PROPERTY(bool isFromOwnExistingPlaylist READ isFromOwnExistingPlaylist WRITE setIsFromOwnExistingPlaylist
                   NOTIFY configurationChanged)
    Q_PROPERTY(QString existingPlaylistName READ existingPlaylistName WRITE setExistingPlaylistName
                   NOTIFY configurationChanged)
    Q_PROPERTY(TextEditingController *nameController READ nameController CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool createMode READ createMode NOTIFY stateChanged)
    Q_PROPERTY(QString selectedPlaylistName READ selectedPlaylistName NOTIFY stateChanged)
    // The rows of the existing mode, in the platform's order.
    Q_PROPERTY(QStringList playlists READ playlists NOTIFY playlistsChanged)
    // The user has no playlists at all.
    Q_PROPERTY(bool hasNoPlaylists READ hasNoPlaylists NOTIFY playlistsChanged)
    Q_PROPERTY(QString modeText READ modeText NOTIFY stateChanged)
    Q_PROPERTY(QString actionText READ actionText NOTIFY stateChanged)
    Q_PROPERTY(QString switchText READ switchText NOTIFY stateChanged)

public:
    explicit SaveToPlaylistOptionsDropupModel(QObject *parent = nullptr);

    // The name its view is registered under (MediaActionViews::install).
    static QString view();
    static DropupWidget widget(const SaveToPlaylistRequest &request);

    QJsonValue entityId() const { return m_entityId; }
    QVariant entityIdValue() const { return m_entityId.toVariant(); }
    void setEntityId(const QVariant &id);
    QString entityType() const { return m_entityType; }
    void setEntityType(const QString &type);
    bool isFromOwnExistingPlaylist() const { return m_fromOwnPlaylist; }
    void setIsFromOwnExistingPlaylist(bool value);
    QString existingPlaylistName() const { return m_ownPlaylistName; }
    void setExistingPlaylistName(const QString &name);

    TextEditingController *nameController() const { return m_name; }
    bool loading() const { return m_loading; }
    bool createMode() const { return m_createMode; }
    QString selectedPlaylistName() const { return m_selected.value_or(QString()); }
    bool hasSelection() const { return m_selected.has_value(); }
    QStringList playlists() const;
    bool hasNoPlaylists() const;
    QString modeText() const;
    QString actionText() const;
    QString switchText() const;

    // The mode switch: keeps the typed name and the selection.
    Q_INVOKABLE void toggleMode();
    // Selects a row, or clears the selection when it is the selected one.
    Q_INVOKABLE void tapPlaylist(const QString &name);
    Q_INVOKABLE bool isSelected(const QString &name) const;

    // The playlist names of the user, then the create mode when there are none.
    QCoro::Task<void> loadPlaylists();
    // The action button. True when the songs were saved.
    QCoro::Task<bool> save();
    Q_INVOKABLE QCoro::QmlTask saveTask();

    // The ids of the songs to save, or why there are none to send.
    struct Songs {
        QJsonArray ids;
        // A failure to report (offline, or the platform's message): nothing is sent.
        std::optional<QVariant> failure;
    };
    static QCoro::Task<Songs> songIds(QString type, QJsonValue id);

Q_SIGNALS:
    void configurationChanged();
    void stateChanged();
    void playlistsChanged();

protected:
    void initState(QObject *context) override;

private:
    DropupRoute *sheet() const;
    bool mounted() const;
    // Sends the songs under `name`; `created` picks the success text.
    QCoro::Task<bool> saveUnder(QString name, bool created);
    void setLoading(bool loading);

    QJsonValue m_entityId;
    QString m_entityType;
    bool m_fromOwnPlaylist = false;
    QString m_ownPlaylistName;
    TextEditingController *m_name;
    bool m_loading = false;
    bool m_createMode = false;
    std::optional<QString> m_selected;
};
