#pragma once
// The rows of the profile page as typed values for its view: its music lists
// with their songs, its about entries, its social links and its section links.

#include <QVariantMap>
#include <QList>
#include <QObject>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct ProfileSongRow {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    // An address, or "" for the placeholder.
    Q_PROPERTY(QString artwork MEMBER artwork)
    // "m:ss", or "" without a length.
    Q_PROPERTY(QString lengthText MEMBER lengthText)
    // The viewer's own song: it may be renamed.
    Q_PROPERTY(bool own MEMBER own)
    // The song's listing, as the shared song row takes it.
    Q_PROPERTY(QVariantMap listing MEMBER listing)
    // Whether the row may show the song's cover image and video.
    Q_PROPERTY(bool showImage MEMBER showImage)
    Q_PROPERTY(bool showVideo MEMBER showVideo)
    QML_VALUE_TYPE(profileSongRow)

public:
    QString id;
    QString title;
    QString artwork;
    QString lengthText;
    bool own = false;
    QVariantMap listing;
    bool showImage = true;
    bool showVideo = true;

    bool operator==(const ProfileSongRow &) const = default;
};

struct ProfileMusicListRow {
    Q_GADGET
    Q_PROPERTY(int listIndex MEMBER listIndex)
    // "0" for the singles.
    Q_PROPERTY(QString albumId MEMBER albumId)
    // "singles", "album", or "albums" for the owner's empty albums list.
    Q_PROPERTY(QString header MEMBER header)
    // The first album list carries the "Albums" heading.
    Q_PROPERTY(bool albumsHeader MEMBER albumsHeader)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString trackLine MEMBER trackLine)
    Q_PROPERTY(QString year MEMBER year)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString cover MEMBER cover)
    Q_PROPERTY(QString coverVideo MEMBER coverVideo)
    Q_PROPERTY(bool coverDeletable MEMBER coverDeletable)
    // A play this head started is on its way.
    Q_PROPERTY(bool playLoading MEMBER playLoading)
    Q_PROPERTY(bool movable MEMBER movable)
    // The song rows' context: "profile" for the singles, "album" for an album.
    Q_PROPERTY(QString contextType MEMBER contextType)
    // What the list gives its song rows (its entity, its reload).
    Q_PROPERTY(QObject *holder MEMBER holder)
    Q_PROPERTY(QList<ProfileSongRow> songs MEMBER songs)
    QML_VALUE_TYPE(profileMusicListRow)

public:
    int listIndex = 0;
    QString albumId;
    QString header;
    bool albumsHeader = false;
    QString title;
    QString trackLine;
    QString year;
    QString description;
    QString cover;
    QString coverVideo;
    bool coverDeletable = false;
    bool playLoading = false;
    bool movable = false;
    QString contextType;
    QObject *holder = nullptr;
    QList<ProfileSongRow> songs;

    bool operator==(const ProfileMusicListRow &) const = default;
};

// One entry of the about section; the owner edits it in its sheet.
struct ProfileAboutEntry {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    // The key the profile update sends the text under.
    Q_PROPERTY(QString editKeyName MEMBER editKeyName)
    Q_PROPERTY(QString editTitle MEMBER editTitle)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(bool editable MEMBER editable)
    QML_VALUE_TYPE(profileAboutEntry)

public:
    QString title;
    QString editKeyName;
    QString editTitle;
    QString value;
    bool editable = false;

    bool operator==(const ProfileAboutEntry &) const = default;
};

// A section of the profile the page links to (title, the section's key).
struct ProfileLinkRow {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString target MEMBER target)
    QML_VALUE_TYPE(profileLinkRow)

public:
    QString title;
    QString target;

    bool operator==(const ProfileLinkRow &) const = default;
};

// One entry of the social links: the network's name as stored, and what the
// owner typed as styled text with its addresses, e-mail addresses and
// telephone numbers as links.
struct ProfileSocialLinkRow {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString html MEMBER html)
    QML_VALUE_TYPE(profileSocialLinkRow)

public:
    QString title;
    QString value;
    QString html;

    bool operator==(const ProfileSocialLinkRow &) const = default;
};

Q_DECLARE_METATYPE(ProfileSongRow)
Q_DECLARE_METATYPE(ProfileMusicListRow)
Q_DECLARE_METATYPE(ProfileAboutEntry)
Q_DECLARE_METATYPE(ProfileLinkRow)
Q_DECLARE_METATYPE(ProfileSocialLinkRow)
