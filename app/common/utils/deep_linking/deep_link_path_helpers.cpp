/*
 * Holds the pattern table and its word lists as function-local statics and searches the table from
 * the top, the first matching row deciding. Patterns are plain, case-sensitive substrings, so a
 * short one can also occur in addresses meant for a longer one; the order of the rows separates
 * them. Rows carry a default request plus flags, by which the resolver picks the parts of the
 * address to read.
 */
#include "common/utils/deep_linking/deep_link_path_helpers.h"

#include <QUrl>

#include <functional>

namespace {

DeepLinkPathModel row(NavRequest request, QStringList fragments,
                      const std::function<void(DeepLinkPathModel &)> &flags = {})
{
    DeepLinkPathModel r;
    r.request = std::move(request);
    r.pathFragments = std::move(fragments);
    if (flags)
        flags(r);
    return r;
}

// encodeURIComponent: everything but A-Z a-z 0-9 - _ . ! ~ * ' ( ) is escaped.
QString encodeUriComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!~*'()")));
}

} // namespace

bool DeepLinkPathModel::matches(const QString &path, const QString &firstSegment) const
{
    for (const QString &fragment : pathFragments) {
        // The path is searched with its escapes in place, so a fragment with blanks needs its
        // encoded form.
        if (matchFirstSegmentOnly ? firstSegment.startsWith(fragment) : path.contains(fragment))
            return true;
    }
    return false;
}

const QStringList &allDiscoverSubNouns()
{
    static const QStringList nouns = {
        QStringLiteral("bands"),         QStringLiteral("musicians"),   QStringLiteral("fans"),
        QStringLiteral("producers"),     QStringLiteral("venues"),      QStringLiteral("songwriters"),
        QStringLiteral("djs"),           QStringLiteral("sound engineers"), QStringLiteral("teachers"),
        QStringLiteral("labels"),        QStringLiteral("looking for a band"), QStringLiteral("down to plim"),
    };
    return nouns;
}

const QStringList &allEncodedDiscoverSubNouns()
{
    // Keeps the order of the plain list: discoverFiltersFromAddress finds a segment here and takes
    // the plain text at the same index.
    static const QStringList encoded = [] {
        QStringList list;
        for (const QString &noun : allDiscoverSubNouns())
            list.append(encodeUriComponent(noun));
        return list;
    }();
    return encoded;
}

const QStringList &discoverTabPathValues()
{
    // Compared with whole segments, unlike the table's fragments.
    static const QStringList tabs = {
        QStringLiteral("artists-albums-songs-videos-drops"), QStringLiteral("artists"), QStringLiteral("albums"),
        QStringLiteral("songs"), QStringLiteral("drops"),
    };
    return tabs;
}

const QList<DeepLinkPathModel> &deepLinkWebPagesToMatch()
{
    // A row must stay above those whose fragments also occur in its addresses.
    // "/@kw/library/songs" holds "library/", "@" and "songs" and must stop at the library row;
    // "/artists-map" also contains "artists"; "songs" and "songwriters" contain "song", so the
    // song row comes last.
    static const QList<DeepLinkPathModel> table = {
        row(NavRequest::profileLibrary(), {"library/"}, [](auto &r) { r.isLibraryPage = true; }),
        row(NavRequest::gallery(QString()), {"/gallery"}, [](auto &r) { r.isGalleryPage = true; }),
        row(NavRequest::profile(QString()), {"@"}, [](auto &r) {
            // An "@" deeper in a path, as in "/nft/drop/@kw/x", would otherwise match here before
            // the drop row is reached.
            r.matchFirstSegmentOnly = true;
            r.isProfilePage = true;
        }),
        row(NavRequest::profile(QString()), {"my-account/profile", "my-account/music"}, [](auto &r) {
            r.isProfilePage = true;
            r.isOwnProfilePage = true;
        }),
        row(NavRequest::moreListingsTitled(QString()), {"more/"}, [](auto &r) { r.isMoreListingsPage = true; }),
        row(NavRequest::wallet(), {"my-account/wallet"}),
        row(NavRequest::settings(), {"my-account/privacy", "my-account/buy-sell-plim"},
            [](auto &r) { r.isSettingsPage = true; }),
        row(NavRequest::kycLevelSelection(), {"my-account/kyc"}),
        row(NavRequest::pages(), {"my-account/pages"}),
        row(NavRequest::fanmail(), {"mail/inbox"}),
        row(NavRequest::mintDrop(), {"create-drop-page"}),
        row(NavRequest::drop(QString(), QString()), {"nft/drop"}, [](auto &r) { r.isDropPage = true; }),
        row(NavRequest::collectible(QString()), {"nft/view"}, [](auto &r) { r.isNFTPage = true; }),
        row(NavRequest::artistsMap(), {"artists-map"}, [](auto &r) { r.isMapPage = true; }),
        row(NavRequest::discover(), {"artists", "songs", "albums", "drops", "top/playlists"},
            [](auto &r) { r.isDiscoverPage = true; }),
        row(NavRequest::discover(), allEncodedDiscoverSubNouns(), [](auto &r) { r.isDiscoverPage = true; }),
        row(NavRequest::discover(), {"song"}, [](auto &r) { r.isSongPage = true; }),
    };
    return table;
}

const DeepLinkPathModel *firstMatchingDeepLinkRow(const QString &path, const QString &firstSegment)
{
    for (const DeepLinkPathModel &r : deepLinkWebPagesToMatch()) {
        // The pointer leads into the static table, so it stays valid after the call.
        if (r.matches(path, firstSegment))
            return &r;
    }
    return nullptr;
}
