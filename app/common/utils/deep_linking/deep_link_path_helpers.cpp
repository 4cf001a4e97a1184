#include "common/utils/deep_linking/deep_link_path_helpers.h"

#include <QUrl>

#include <functional>

namespace {

DeepLinkPathModel row(const char *routeName, QStringList fragments,
                      const std::function<void(DeepLinkPathModel &)> &flags = {})
{
    DeepLinkPathModel r;
    r.routeName = QString::fromLatin1(routeName);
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
    static const QStringList tabs = {
        QStringLiteral("artists-albums-songs-videos-drops"), QStringLiteral("artists"), QStringLiteral("albums"),
        QStringLiteral("songs"), QStringLiteral("drops"),
    };
    return tabs;
}

const QList<DeepLinkPathModel> &deepLinkWebPagesToMatch()
{
    static const QList<DeepLinkPathModel> table = {
        row("ProfileLibraryScreen", {"library/"}, [](auto &r) { r.isLibraryPage = true; }),
        row("GalleryScreen", {"/gallery"}, [](auto &r) { r.isGalleryPage = true; }),
        row("ProfileScreen", {"@"}, [](auto &r) {
            r.matchFirstSegmentOnly = true;
            r.isProfilePage = true;
        }),
        row("ProfileScreen", {"my-account/profile", "my-account/music"}, [](auto &r) {
            r.isProfilePage = true;
            r.isOwnProfilePage = true;
        }),
        row("MoreListingsScreen", {"more/"}, [](auto &r) { r.isMoreListingsPage = true; }),
        row("WalletScreen", {"my-account/wallet"}),
        row("SettingsScreen", {"my-account/privacy", "my-account/buy-sell-plim"},
            [](auto &r) { r.isSettingsPage = true; }),
        row("KYCLevelSelectionScreen", {"my-account/kyc"}),
        row("PagesScreen", {"my-account/pages"}),
        row("FanmailChatHistoryScreen", {"mail/inbox"}),
        row("MintNFTScreen", {"create-drop-page"}),
        row("ViewDropScreen", {"nft/drop"}, [](auto &r) { r.isDropPage = true; }),
        row("ViewNFTScreen", {"nft/view"}, [](auto &r) { r.isNFTPage = true; }),
        row("VectorMapScreen", {"artists-map"}, [](auto &r) { r.isMapPage = true; }),
        row("DiscoverScreen", {"artists", "songs", "albums", "drops", "top/playlists"},
            [](auto &r) { r.isDiscoverPage = true; }),
        row("DiscoverScreen", allEncodedDiscoverSubNouns(), [](auto &r) { r.isDiscoverPage = true; }),
        row("DiscoverScreen", {"song"}, [](auto &r) { r.isSongPage = true; }),
    };
    return table;
}

const DeepLinkPathModel *firstMatchingDeepLinkRow(const QString &path, const QString &firstSegment)
{
    for (const DeepLinkPathModel &r : deepLinkWebPagesToMatch()) {
        if (r.matches(path, firstSegment))
            return &r;
    }
    return nullptr;
}
