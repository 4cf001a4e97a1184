#pragma once
// The small replies of single requests, read once where the reply lands: a
// flag the platform now holds, a path or id it made. A field the reply
// leaves out (or sends as another type) is none.

#include "common/models/player_values.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// A like or unlike: whether the item is liked now.
struct LikeReply {
    std::optional<bool> isLiked;

    static LikeReply fromJson(const QJsonObject &reply);
};

// A privacy toggle: whether the item is private now.
struct PrivacyReply {
    std::optional<bool> isPrivate;

    static PrivacyReply fromJson(const QJsonObject &reply);
};

// An upload the platform stored: the stored file's path.
struct UploadedPathReply {
    std::optional<QString> path;

    static UploadedPathReply fromJson(const QJsonObject &reply);
};

// A playlist page's details and the context an app link opens it by.
struct PlaylistDetailsReply {
    // The record, a listing, kept as it came: it goes back to the platform.
    std::optional<QJsonObject> playlist;
    // The id an app link's keywords name.
    std::optional<QString> playlistId;

    static PlaylistDetailsReply fromJson(const QJsonObject &reply);
};

// A page of discover's listings: the listings as they came (the list shows
// and plays them) and the sub nouns the page's counts name, in key order.
struct DiscoverListingsReply {
    // None when the reply holds no list.
    std::optional<QJsonArray> listings;
    QStringList subNouns;

    static DiscoverListingsReply fromJson(const QJsonObject &reply);
};

// The songs a page plays (discover, a library section), read once into the
// typed page; none without a list.
struct PlayableEntitiesReply {
    std::optional<PlayPage> entities;

    static PlayableEntitiesReply fromJson(const QJsonObject &reply);
};

// The discover path a set of filters names, without its outer slashes; none
// when the reply names none.
struct DiscoverPathReply {
    std::optional<QString> path;

    static DiscoverPathReply fromJson(const QJsonObject &reply);
};

// A library's tabs reply: the tabs map as it came (the library keeps it)
// and what the library's first load reads of it.
struct LibraryTabsReply {
    // None when the reply holds no map.
    std::optional<QJsonObject> tabs;
    // The section a visitor opens first; none when the tabs name none.
    std::optional<QString> defaultSection;
    // The tabs say, exactly, that the library is empty.
    bool libraryEmpty = false;

    static LibraryTabsReply fromJson(const QJsonObject &reply);
};

// A page of a library section: its list, under the key of its kind, as it
// came; and whether more follow, when the reply says.
struct LibraryListReply {
    std::optional<QJsonArray> list;
    std::optional<bool> hasMoreData;

    static LibraryListReply fromJson(const QJsonObject &reply, const QString &listKey);
};
