#pragma once
// The page of one profile: the privacy check, then the profile and its about
// details side by side, then its music (the owner's own list, or the
// profile's). Replies of an earlier keyword or an earlier request of the
// same kind are dropped by generation. The music shows as drag-and-drop lists
// (singles, then each album); a move is sent at once and undone when the
// platform does not accept it.

#include "common/models/profile_values.h"
#include "components/shared/music/song_row_holder.h"
#include "pages/profile/profile_music_lists_model.h"
#include "pages/profile/profile_screen_rows.h"
#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

class ProfileScreenModel;

// What a music list gives its song rows: the profile (singles) or the album
// it belongs to, and the reload of the music.
class ProfileSongRowHolder : public SongRowHolder {
    Q_OBJECT
    QML_ANONYMOUS

public:
    ProfileSongRowHolder(ProfileScreenModel *screen, int listIndex);

    QJsonValue parentEntityId() const override;
    QJsonObject parentEntity() const override;
    QCoro::Task<void> refreshParent() override;

private:
    ProfileScreenModel *m_screen;
    int m_listIndex;
};

class ProfileScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString profileKeyword READ profileKeyword WRITE setProfileKeyword NOTIFY keywordChanged)
    Q_PROPERTY(QVariant profileJSON READ profileJSONValue WRITE setProfileJSON NOTIFY keywordChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY changed)
    Q_PROPERTY(bool profileLoading READ profileLoading NOTIFY changed)
    Q_PROPERTY(bool musicLoading READ musicLoading NOTIFY changed)
    // Private to the viewer: only the keyword shows.
    Q_PROPERTY(bool showsPrivate READ showsPrivate NOTIFY changed)
    Q_PROPERTY(bool isOwn READ isOwn NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString accountTypeText READ accountTypeText NOTIFY changed)
    Q_PROPERTY(QString locationText READ locationText NOTIFY changed)
    Q_PROPERTY(QString streamsText READ streamsText NOTIFY changed)
    Q_PROPERTY(QString pictureUrl READ pictureUrl NOTIFY changed)
    Q_PROPERTY(QString bannerUrl READ bannerUrl NOTIFY changed)
    Q_PROPERTY(bool featured READ featured NOTIFY changed)
    Q_PROPERTY(bool verified READ verified NOTIFY changed)
    Q_PROPERTY(bool isFan READ isFan NOTIFY changed)
    Q_PROPERTY(bool fanBusy READ fanBusy NOTIFY changed)
    Q_PROPERTY(bool canTip READ canTip NOTIFY changed)
    Q_PROPERTY(QString reviewCountText READ reviewCountText NOTIFY changed)
    Q_PROPERTY(bool hasSongs READ hasSongs NOTIFY changed)
    // The profile's songs are all in the user's queue; an empty list is not.
    Q_PROPERTY(bool isQueued READ isQueued NOTIFY queueChanged)
    Q_PROPERTY(bool queueBusy READ queueBusy NOTIFY changed)
    // The player plays this profile: the play control shows pause.
    Q_PROPERTY(bool profilePlaying READ profilePlaying NOTIFY playChanged)
    Q_PROPERTY(bool playBusy READ playBusy NOTIFY changed)
    Q_PROPERTY(bool saveBusy READ saveBusy NOTIFY changed)
    Q_PROPERTY(QList<ProfileMusicListRow> musicLists READ musicLists NOTIFY musicChanged)
    // The same lists for the view, changed in place as the music is read again.
    Q_PROPERTY(ProfileMusicListsModel *musicListModel READ musicListModel CONSTANT)
    Q_PROPERTY(QList<ProfileAboutEntry> aboutEntries READ aboutEntries NOTIFY changed)
    // Every stored entry in its stored order, empty ones too; none when the
    // about details hold no links object with an entry.
    Q_PROPERTY(QList<ProfileSocialLinkRow> socialLinks READ socialLinks NOTIFY changed)
    // The section's title and its key.
    Q_PROPERTY(QList<ProfileLinkRow> tabLinks READ tabLinks NOTIFY changed)
    Q_PROPERTY(bool showGallery READ showGallery NOTIFY changed)
    // The gallery blocks ("photos", "videos") whose first page came back empty.
    Q_PROPERTY(QStringList hiddenGalleryBlocks READ hiddenGalleryBlocks NOTIFY galleryBlocksChanged)
    // The own page's "Artist Agreement" link, with the about details.
    Q_PROPERTY(bool showArtistAgreementLink READ showArtistAgreementLink NOTIFY changed)
    // The about details are in: the about entries, links and tab links show.
    Q_PROPERTY(bool hasAbout READ hasAbout NOTIFY changed)
    Q_PROPERTY(QString galleryLinkTitle READ galleryLinkTitle NOTIFY changed)
    Q_PROPERTY(bool ownsCollectibles READ ownsCollectibles NOTIFY changed)
    // The profile map as the platform gave it, for the sections it is handed to.
    Q_PROPERTY(QVariant profileValue READ profileValue NOTIFY changed)
    // The owner's album creation request is running.
    Q_PROPERTY(bool creatingAlbum READ creatingAlbum NOTIFY changed)

public:
    explicit ProfileScreenModel(QObject *parent = nullptr);

    QString profileKeyword() const { return m_keyword; }
    void setProfileKeyword(const QString &keyword);
    QVariant profileJSONValue() const { return m_routeMap; }
    void setProfileJSON(const QVariant &json);

    const ProfilePage &profile() const { return m_profile; }
    const std::optional<AboutDetails> &about() const { return m_about; }
    bool hasProfile() const { return m_profile.isValid(); }
    bool profileLoading() const { return m_profileLoading > 0; }
    bool musicLoading() const { return m_musicLoading > 0; }
    bool isPrivate() const { return m_private; }
    bool showsPrivate() const { return m_private && !m_ownPrivate; }
    bool isOwn() const { return m_profile.isOwn(); }
    QString title() const { return m_profile.title; }
    QString accountTypeText() const;
    QString locationText() const { return m_profile.locationName; }
    QString streamsText() const;
    QString pictureUrl() const;
    QString bannerUrl() const;
    bool featured() const { return m_profile.featured.value_or(false); }
    bool verified() const { return m_profile.kycApproved.value_or(false); }
    bool isFan() const { return m_isFan; }
    bool fanBusy() const { return m_fanBusy; }
    bool canTip() const { return !isOwn() && !m_profile.hederaAccountId.isEmpty(); }
    QString reviewCountText() const;
    bool hasSongs() const { return m_profile.hasSongs; }
    bool isQueued() const;
    bool queueBusy() const { return m_queueBusy; }
    bool profilePlaying() const;
    bool playBusy() const { return m_playBusy; }
    bool saveBusy() const { return m_saveBusy; }
    QList<ProfileMusicListRow> musicLists() const;
    ProfileMusicListsModel *musicListModel() { return &m_musicListModel; }
    QList<ProfileAboutEntry> aboutEntries() const;
    QList<ProfileSocialLinkRow> socialLinks() const;
    QList<ProfileLinkRow> tabLinks() const;
    bool showArtistAgreementLink() const { return m_about && m_profile.isOwn(); }
    bool showGallery() const;
    bool hasAbout() const { return m_about.has_value() && m_profile.isValid(); }
    QString galleryLinkTitle() const;
    bool ownsCollectibles() const { return m_ownsCollectibles; }
    QVariant profileValue() const { return QVariant::fromValue(QJsonValue(m_profile.json)); }
    bool creatingAlbum() const { return m_creatingAlbum; }

    // The song ids of each list, in display order; the singles list is album 0.
    struct MusicList {
        QString albumId;
        // None for the singles and the owner's empty albums list.
        std::optional<ProfileAlbumListing> album;
        QList<ProfileSongListing> songs;
        bool movable = false;
        bool albumsHeader = false;
        // The owner's empty albums list: it takes no songs.
        bool acceptsSongs = true;
    };
    const QList<MusicList> &lists() const { return m_lists; }

    // Pull to refresh: the gallery blocks show again and the loads start
    // again; the indicator ends at once.
    Q_INVOKABLE void refresh();
    QStringList hiddenGalleryBlocks() const { return m_hiddenGalleryBlocks; }
    Q_INVOKABLE bool galleryBlockHidden(const QString &type) const { return m_hiddenGalleryBlocks.contains(type); }
    // A block's first page was empty: it stays away until the next start or refresh.
    Q_INVOKABLE void hideGalleryBlock(const QString &type);
    // Profile without music, then about details.
    // The profile without its music, then its about details.
    Q_INVOKABLE QCoro::QmlTask refreshProfile();
    Q_INVOKABLE QCoro::QmlTask refreshAbout();
    Q_INVOKABLE QCoro::QmlTask refreshMusic();
    // A song moved from one list to another (or within one).
    Q_INVOKABLE bool reorder(int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex);
    // From the keyboard: one place up (-1) or down (+1) in its list.
    Q_INVOKABLE bool moveSong(int listIndex, int itemIndex, int delta);
    Q_INVOKABLE QCoro::QmlTask toggleFan();
    Q_INVOKABLE void openTabLink(const QString &key);
    Q_INVOKABLE void openGallery();
    Q_INVOKABLE void openMessage();
    Q_INVOKABLE void openTip(QObject *context);
    Q_INVOKABLE void openReviews();
    Q_INVOKABLE void openShare(QObject *context);
    Q_INVOKABLE void openReport(QObject *context);
    // A tapped link of the social links: mail and telephone links to the
    // system, web addresses to the web-view window.
    Q_INVOKABLE void openSocialLink(QObject *context, const QString &link);
    Q_INVOKABLE void editAboutEntry(QObject *context, const QString &editKeyName);
    // The owner's details and social-link sheets; the page reads the profile
    // and its about details again once a sheet has closed.
    // Each sheet awaits the page's refresh once saved: the profile and its
    // about details, or (the links section's own edit icon) the about
    // details alone.
    Q_INVOKABLE void editDetails(QObject *context);
    Q_INVOKABLE void editLinks(QObject *context, bool fromSection = false);
    // The owner's album details; the music is read again after.
    Q_INVOKABLE void editAlbum(QObject *context, int listIndex);
    // The album head's more button, or a long press on it (`longPress`,
    // which is counted): the album's actions sheet; a like or a deletion
    // there reads the page's music again.
    Q_INVOKABLE void showAlbumActions(QObject *context, int listIndex, bool longPress);
    // The owner's delete of an album's cover image or cover video, after a
    // confirmation; the music is read again once it went through.
    Q_INVOKABLE void deleteAlbumCover(QObject *context, int listIndex, bool video);
    QCoro::Task<bool> deleteAlbumCoverNow(int listIndex, bool video);
    // The owner's "Upload Singles": the song upload sheet for singles once the
    // artist agreement is signed (else the agreement sheet); the music is
    // read again when it closes.
    Q_INVOKABLE void uploadSingles(QObject *context);
    // The owner's "New Album": a new empty album on the platform (the
    // agreement first when unsigned), then the music again and the
    // platform's message. Ignored while one is being made.
    Q_INVOKABLE QCoro::QmlTask createNewAlbum(QObject *context);
    QCoro::Task<bool> createNewAlbumTask(QPointer<QObject> context);
    // The album head's "Change Cover": the cover sheet for the album; the
    // music is read again after an upload.
    Q_INVOKABLE void changeAlbumCover(QObject *context, int listIndex);
    // The album head's "Upload tracks to album": the song upload sheet for
    // the album once the agreement is signed (else the agreement sheet); the
    // music is read again when it closes.
    Q_INVOKABLE void uploadTracksToAlbum(QObject *context, int listIndex);
    // The artist agreement sheet; a save reads the profile again.
    Q_INVOKABLE void showArtistAgreementDropup(QObject *context);
    Q_INVOKABLE void playProfile();
    // The play control: pauses or resumes the profile when it is the
    // player's, else plays it (busy until the play has started).
    Q_INVOKABLE QCoro::QmlTask togglePlay();
    QCoro::Task<void> togglePlayTask();
    // The album the player plays already: play or pause; else the album
    // from its start, the head's spinner meanwhile.
    Q_INVOKABLE void playAlbum(int listIndex);
    // The track line: "12 tracks, 1 hr, 5 mins".
    static QString albumTrackLine(const QJsonArray &songs);
    // Adds the profile's songs to the queue, or takes them out when all are in.
    Q_INVOKABLE QCoro::QmlTask toggleQueue();
    Q_INVOKABLE QCoro::QmlTask saveToPlaylist();

    QCoro::Task<void> loadProfile(bool loadMusic);
    QCoro::Task<void> loadAbout();
    QCoro::Task<void> loadMusic();
    QCoro::Task<bool> sendReorder(QString songId, QString albumId, int position);

Q_SIGNALS:
    // Only the hidden gallery blocks: the rest of the page is not read again.
    void galleryBlocksChanged();
    void changed();
    void musicChanged();
    void keywordChanged();
    void queueChanged();
    void playChanged();

protected:
    void initState(QObject *) override;

    friend class ProfileSongRowHolder;

private:
    void start();
    void showGalleryBlocks();
    // What the page reads again once a sheet has closed.
    enum class AfterSheet { Nothing, Music, About, Profile };
    void openEditSheet(QObject *context, const DropupWidget &widget, double heightFraction, AfterSheet after);
    QVariant savedRefresh(bool aboutOnly);
    QCoro::Task<void> profileRefresh();
    QCoro::Task<void> initProfileData(quint64 generation);
    QCoro::Task<bool> checkPrivate(quint64 generation);
    QCoro::Task<void> confirmCollectibles(quint64 generation);
    QCoro::Task<void> setMusic(QJsonObject reply);
    bool isPlayEntity() const;
    bool mayLoad() const { return !m_private || m_ownPrivate; }
    bool live(quint64 generation) const { return !isDisposed() && generation == m_generation; }
    void populateMusicLists(const ProfileMusic &music);
    int findList(int listIndex) const;
    void moveInLists(int fromList, int fromItem, int toList, int toItem);

    QString m_keyword;
    QVariant m_routeMap;
    ProfilePage m_profile;
    std::optional<AboutDetails> m_about;
    int m_profileLoading = 0;
    int m_musicLoading = 0;
    bool m_private = false;
    bool m_ownPrivate = false;
    bool m_ownsCollectibles = false;
    QStringList m_hiddenGalleryBlocks;
    bool m_isFan = false;
    bool m_fanBusy = false;
    bool m_queueBusy = false;
    bool m_playBusy = false;
    bool m_saveBusy = false;
    bool m_creatingAlbum = false;
    bool m_started = false;
    // A keyword change or a refresh starts a new generation.
    quint64 m_generation = 0;
    // The latest request of each kind; an earlier one's reply is dropped.
    quint64 m_profileTicket = 0;
    quint64 m_aboutTicket = 0;
    quint64 m_musicTicket = 0;
    // Bumped whenever the lists are rebuilt from a reply.
    quint64 m_musicRevision = 0;
    QList<MusicList> m_lists;
    // The albums whose play this page started and is waiting for.
    QSet<QString> m_albumsStarting;
    // One holder per list place, kept while the place is.
    QList<ProfileSongRowHolder *> m_holders;
    ProfileMusicListsModel m_musicListModel{this};
};
