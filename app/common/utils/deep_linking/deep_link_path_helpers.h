#pragma once
// The ordered table of platform web-address patterns that deep links are
// matched against, and the discover sub-nouns and tabs that addresses name.

#include "ff/nav/nav_request.h"

#include <QList>
#include <QString>
#include <QStringList>

// One row of the pattern table.
struct DeepLinkPathModel {
    // The page the row opens when the address adds nothing to it.
    NavRequest request;
    // The row matches when one of these occurs in the address (see matchFirstSegmentOnly).
    QStringList pathFragments;
    // True: a fragment must begin the first path segment; false: it may occur
    // anywhere in the path.
    bool matchFirstSegmentOnly = false;
    // True on every row; matching does not read it.
    bool isAppPage = true;
    bool isProfilePage = false;
    bool isOwnProfilePage = false;
    bool isGalleryPage = false;
    bool isDiscoverPage = false;
    bool isMapPage = false;
    bool isMoreListingsPage = false;
    bool isLibraryPage = false;
    bool isDropPage = false;
    bool isNFTPage = false;
    bool isSongPage = false;
    bool isSettingsPage = false;

    // `path` is the address's path as it stands (percent-encoded); `firstSegment`
    // its first segment.
    bool matches(const QString &path, const QString &firstSegment) const;
};

// The 17 rows in the order they are tried; made once.
const QList<DeepLinkPathModel> &deepLinkWebPagesToMatch();
// The first row that matches, or none.
const DeepLinkPathModel *firstMatchingDeepLinkRow(const QString &path, const QString &firstSegment);

// The twelve discover sub-nouns as plain text, in order.
const QStringList &allDiscoverSubNouns();
// The same, percent-encoded as URI components ("sound%20engineers").
const QStringList &allEncodedDiscoverSubNouns();
// The discover tab values an address may begin with.
const QStringList &discoverTabPathValues();
