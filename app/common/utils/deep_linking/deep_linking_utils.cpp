/*
 * Turns a web address of the platform into an app page in three steps: the address is checked and
 * split, resolved against the pattern table and the session, then opened. Path segments keep their
 * percent escapes while query values are decoded, so resolve decodes just the pieces that need it.
 * Resolving changes no state and yields a target with optional discover or library data, which the
 * navigation step stores before it opens the page. Opening needs a logged-in user and either
 * switches to a shell page or goes through the router.
 */
#include "common/utils/deep_linking/deep_linking_utils.h"

#include "common/constants/constants.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/discover_state.h"
#include "common/notifiers/library_state.h"
#include "common/services/endpoints.h"
#include "common/utils/deep_linking/deep_link_path_helpers.h"
#include "ff/frame_scheduler.h"
#include "common/utils/session_utils.h"
#include "common/utils/sheet_presenter.h"
#include "ff/nav/app_router.h"
#include "ff/nav/navigation.h"
#include "ff/nav/navigation_shell_pages.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Query components: "+" is a blank; a stray "%" is kept as it stands.
QString decodeQueryComponent(QString text)
{
    // Blanks first, escapes second: "a%2Bb+c" becomes "a+b c", while the other order would turn
    // the escaped plus into a blank too.
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QString normalisedHost(QString host)
{
    // QUrl gives an IPv6 host without brackets but the authority text has them, so "[::1]" and
    // "::1" must come out alike.
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    return host.toLower();
}

const QString &platformHost()
{
    // Worked out once, at first use; a later change of the base address is not noticed.
    static const QString host = normalisedHost(QUrl(URLLinks::baseUrl()).host());
    return host;
}

// "@artistkw" → "artistkw"; "" stays "".
QString withoutFirstCharacter(const QString &text)
{
    return text.isEmpty() ? QString() : text.mid(1);
}

DiscoverFiltersModel songOrAlbumFilters(const QString &entityKeyword, const QString &entityType,
                                        const std::optional<QString> &ownerKeyword)
{
    DiscoverFiltersModel model;
    model.enforceHasMusic = true;
    model.requestInitiatedFromSelectingTab = true;
    // This flag and hasStandardAppLinkingDiscoverFilters are set the other way round in
    // discoverFiltersFromAddress, so a model built here is marked as one kind of filter or the
    // other.
    model.hasAppLinkingSongOrAlbumFilters = true;
    model.appLinkingEntityKeywordToLoad = entityKeyword;
    model.appLinkingEntityTypeForLoadedKeyword = entityType;
    model.appLinkingEntityOwnerProfileKeyword = ownerKeyword;
    model.hasStandardAppLinkingDiscoverFilters = false;
    return model;
}

DeepLinkTarget profileTarget(const DeepLinkPathModel &row, const QStringList &segments,
                             const DeepLinkSession &session)
{
    QString keyword;
    // A "my-account" address names no profile, so the keyword comes from the session; otherwise it
    // is the first segment without its "@".
    if (row.isOwnProfilePage) {
        if (!session.loggedIn)
            return DeepLinkTarget::home();
        keyword = session.profileKeyword;
    } else {
        keyword = withoutFirstCharacter(segments.value(0).trimmed());
    }
    if (keyword.isEmpty())
        return DeepLinkTarget::home();

    // "/@kw/album/x" opens discover with x as the album and kw as its owner, and
    // "/@kw/playlists/x" opens that playlist. When the part after the word is absent, the result
    // is nothing() and not the profile.
    const QString second = segments.value(1);
    if (segments.size() >= 2 && second == QLatin1String("album")) {
        if (segments.size() < 3)
            return DeepLinkTarget::nothing();
        DeepLinkTarget t = DeepLinkTarget::open(NavRequest::discover());
        t.discoverFilters = songOrAlbumFilters(segments.at(2), QStringLiteral("album"), keyword);
        return t;
    }
    if (segments.size() >= 2 && second == QLatin1String("playlists")) {
        if (segments.size() < 3)
            return DeepLinkTarget::nothing();
        return DeepLinkTarget::open(NavRequest::playlistByKeyword(segments.at(2), keyword));
    }
    return DeepLinkTarget::open(NavRequest::profile(keyword));
}

} // namespace

std::optional<QString> DeepLinkAddress::queryValue(const QString &name) const
{
    // The first of several equal names wins. A name present without a value gives an empty text,
    // unlike a missing name.
    for (const auto &pair : query) {
        if (pair.first == name)
            return pair.second;
    }
    return std::nullopt;
}

std::optional<QString> DeepLinkingUtils::decodeUriComponent(const QString &text)
{
    // Stricter than QUrl's decoding: a broken escape, or bytes that are not UTF-8, fail the whole
    // text instead of being kept or replaced.
    if (!text.contains(QLatin1Char('%')))
        return text;
    // Bytes are collected before decoding because one character can span several escapes, as é
    // does in "caf%C3%A9".
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('%')) {
            bytes.append(QString(c).toUtf8());
            continue;
        }
        // Two characters must follow the "%", so "50%" and "%4" fail here.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text.at(i + 1));
        const int low = hexValue(text.at(i + 2));
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

std::optional<DeepLinkAddress> DeepLinkingUtils::parsePlatformAddress(const QString &webUrl)
{
    const QString address = webUrl.trimmed();
    const qsizetype schemeEnd = address.indexOf(QLatin1String("://"));
    if (schemeEnd <= 0)
        return std::nullopt;
    const QString scheme = address.left(schemeEnd).toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;

    // The address is split by hand so that the path keeps its escapes exactly
    // as written; the authority is checked strictly for the same reason.
    const qsizetype authorityStart = schemeEnd + 3;
    qsizetype authorityEnd = address.size();
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = address.indexOf(stop, authorityStart);
        if (at >= 0 && at < authorityEnd)
            authorityEnd = at;
    }
    const QString authority = address.mid(authorityStart, authorityEnd - authorityStart);
    // Text before an "@" is user information, and some URL readers take a backslash for a slash;
    // either way the host could differ from the one that seems to be written.
    if (authority.isEmpty() || authority.contains(QLatin1Char('@')) || authority.contains(QLatin1Char('\\')))
        return std::nullopt;
    // QUrl's reading of the host and the one cut by hand below must both equal the platform's, so
    // an address the two read differently is refused. The port is not compared.
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || platformHost().isEmpty() || normalisedHost(url.host()) != platformHost())
        return std::nullopt;
    QString authorityHost = authority;
    // An IPv6 host has colons of its own, so its port is cut at the closing bracket: "[::1]:443"
    // gives "[::1]".
    if (!authorityHost.startsWith(QLatin1Char('['))) {
        const qsizetype colon = authorityHost.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0)
            authorityHost.truncate(colon);
    } else {
        authorityHost.truncate(authorityHost.indexOf(QLatin1Char(']')) + 1);
    }
    if (normalisedHost(authorityHost) != platformHost())
        return std::nullopt;

    qsizetype pathEnd = address.size();
    for (const QChar stop : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = address.indexOf(stop, authorityEnd);
        if (at >= 0 && at < pathEnd)
            pathEnd = at;
    }
    DeepLinkAddress parts;
    parts.path = address.mid(authorityEnd, pathEnd - authorityEnd).trimmed();
    // Dropping the leading slash avoids an empty first segment. Empty parts further on are kept,
    // so "/@kw/" gives "@kw" and "", while "/" gives no segments.
    QString toSplit = parts.path.startsWith(QLatin1Char('/')) ? parts.path.mid(1) : parts.path;
    if (!toSplit.isEmpty())
        parts.segments = toSplit.split(QLatin1Char('/'));

    // A "?" behind the "#" belongs to the fragment: in "/x#y?z" the path ends at "#" and there is
    // no query.
    if (pathEnd < address.size() && address.at(pathEnd) == QLatin1Char('?')) {
        qsizetype queryEnd = address.indexOf(QLatin1Char('#'), pathEnd);
        if (queryEnd < 0)
            queryEnd = address.size();
        const QString query = address.mid(pathEnd + 1, queryEnd - pathEnd - 1);
        for (const QString &pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            // Split at the first "=", so "a=b=c" is a with value "b=c", and a bare "a" has an
            // empty value.
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            const QString name = eq < 0 ? pair : pair.left(eq);
            const QString value = eq < 0 ? QString() : pair.mid(eq + 1);
            parts.query.append({decodeQueryComponent(name), decodeQueryComponent(value)});
        }
    }
    return parts;
}

DiscoverFiltersModel DeepLinkingUtils::discoverFiltersFromAddress(const DeepLinkAddress &address)
{
    const QStringList &segments = address.segments;
    const QStringList &tabs = discoverTabPathValues();
    const QString first = segments.value(0);
    const QString second = segments.value(1);

    std::optional<QString> tab;
    std::optional<QString> location;
    // A tab in front stands alone; behind another segment it makes that segment the location.
    // "/songs" gives tab songs, "/london/songs" adds location london, and "/top/playlists" gives
    // tab playlists without a location.
    if (tabs.contains(first)) {
        tab = first;
    } else if (segments.size() == 1) {
        // A single segment names no tab.
    } else if (second == QLatin1String("playlists")) {
        tab = QStringLiteral("playlists");
    } else if (segments.size() >= 2 && tabs.contains(second)) {
        tab = second;
        location = first;
    }

    std::optional<QString> subNoun;
    // Sub-nouns are looked for when no tab was found, in the encoded spelling the segments have:
    // "/london/sound%20engineers" gives location london and sub-noun "sound engineers".
    if (!tab) {
        const QStringList &plain = allDiscoverSubNouns();
        const QStringList &encoded = allEncodedDiscoverSubNouns();
        for (qsizetype i = 0; i < encoded.size(); ++i) {
            if (first == encoded.at(i)) {
                subNoun = plain.at(i);
                break;
            }
            if (segments.size() >= 2 && second == encoded.at(i)) {
                location = first;
                subNoun = plain.at(i);
            }
        }
    }

    std::optional<QString> searchTerm;
    // A q of blanks counts as no search, but a real term is kept untrimmed.
    if (const std::optional<QString> q = address.queryValue(QStringLiteral("q")); q && !q->trimmed().isEmpty())
        searchTerm = *q;

    std::optional<QString> genre;
    std::optional<QString> instrument;
    if (address.path.contains(QLatin1String("/inst/")) || address.path.contains(QLatin1String("/genre/"))) {
        // Takes the segment after each marker: "/london/songs/genre/rock/inst/guitar" gives genre
        // rock and instrument guitar. The loop bound keeps a marker at the end from reading past
        // the list, and a repeated marker overwrites the earlier value.
        for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
            if (segments.at(i) == QLatin1String("inst"))
                instrument = segments.at(i + 1);
            else if (segments.at(i) == QLatin1String("genre"))
                genre = segments.at(i + 1);
        }
    }

    // Stays Undefined when no filter carries the time "today".
    QJsonValue standardFilter = QJsonValue::Undefined;
    for (const QJsonValue &filter : DiscoverConstants::dropDownFilters()) {
        if (filter.toObject().value(QLatin1String("time")) == QJsonValue(QStringLiteral("today"))) {
            standardFilter = filter;
            break;
        }
    }

    DiscoverFiltersModel model;
    model.standardFilter = standardFilter;
    // Undefined, not an empty text, marks an address without a location; the tab below follows the
    // same rule.
    model.locationFilter = location ? QJsonValue(*location) : QJsonValue(QJsonValue::Undefined);
    model.genreFilter = genre;
    model.instrumentFilter = instrument;
    model.subNoun = subNoun;
    model.selectedAppLinkingDiscoverTab = tab ? QJsonValue(*tab) : QJsonValue(QJsonValue::Undefined);
    model.appLinkingDiscoverSearchTerm = searchTerm;
    model.enforceHasMusic = true;
    model.requestInitiatedFromSelectingTab = true;
    model.hasStandardAppLinkingDiscoverFilters = true;
    model.hasAppLinkingSongOrAlbumFilters = false;
    return model;
}

DeepLinkTarget DeepLinkingUtils::resolve(const DeepLinkAddress &address, const DeepLinkSession &session)
{
    const QStringList &segments = address.segments;
    if (address.path.isEmpty() || address.path == QLatin1String("/") || segments.isEmpty())
        return DeepLinkTarget::home();

    // The door scanner has no page on the site: its shared address is the
    // route's own path with both parameters, and nothing else opens it.
    const QString signature = address.queryValue(QStringLiteral("signature")).value_or(QString());
    const QString tokenId = address.queryValue(QStringLiteral("tokenId")).value_or(QString());
    // Built before the parameters are checked, since the route name to compare with comes from it.
    const NavRequest scanner = NavRequest::ticketScanner(signature, tokenId);
    if (segments.size() == 1 && segments.first() == scanner.routeName) {
        if (signature.isEmpty() || tokenId.isEmpty())
            return DeepLinkTarget::home();
        return DeepLinkTarget::open(scanner);
    }

    const DeepLinkPathModel *row = firstMatchingDeepLinkRow(address.path, segments.first());
    if (!row)
        return DeepLinkTarget::home();

    if (row->isProfilePage)
        return profileTarget(*row, segments, session);

    // "/nft/drop/a/b" calls drop with b first and a second; a shorter address names no complete
    // drop and gives nothing().
    if (row->isDropPage) {
        if (segments.size() < 4)
            return DeepLinkTarget::nothing();
        return DeepLinkTarget::open(NavRequest::drop(segments.at(3), segments.at(2)));
    }

    if (row->isNFTPage) {
        if (segments.size() < 3)
            return DeepLinkTarget::nothing();
        // value(3) is empty for a missing segment and for a trailing slash alike, so
        // "/nft/view/a/" opens collectible a, and "/nft/view/a/b" the minted collectible "a/b".
        if (!segments.value(3).isEmpty()) {
            return DeepLinkTarget::open(NavRequest::mintedCollectible(segments.at(2) + QLatin1Char('/') + segments.at(3)));
        }
        return DeepLinkTarget::open(NavRequest::collectible(segments.at(2)));
    }

    if (row->isSongPage) {
        if (segments.size() < 2)
            return DeepLinkTarget::nothing();
        DeepLinkTarget t = DeepLinkTarget::open(row->request);
        // A song address names no owner, unlike an album's, which stands below a profile.
        t.discoverFilters = songOrAlbumFilters(segments.at(1), QStringLiteral("song"), std::nullopt);
        return t;
    }

    if (row->isDiscoverPage) {
        DeepLinkTarget t = DeepLinkTarget::open(row->request);
        t.discoverFilters = discoverFiltersFromAddress(address);
        // "q=rock%2520roll" leaves the query decoding as "rock%20roll" and becomes "rock roll"
        // here. A term that arrives as "100%" fails this second pass and gives nothing().
        if (t.discoverFilters->appLinkingDiscoverSearchTerm) {
            // The query value is decoded once more, as the site writes it.
            const std::optional<QString> term = decodeUriComponent(*t.discoverFilters->appLinkingDiscoverSearchTerm);
            if (!term)
                return DeepLinkTarget::nothing();
            t.discoverFilters->appLinkingDiscoverSearchTerm = term;
        }
        return t;
    }

    if (row->isMapPage) {
        // The location stands before the fragment, as in "/london/artists-map"; "/artists-map"
        // alone gives home.
        if (segments.size() < 2)
            return DeepLinkTarget::home();
        return DeepLinkTarget::open(NavRequest::artistsMapOfLocation(segments.at(0)));
    }

    if (row->isMoreListingsPage) {
        if (segments.size() < 2)
            return DeepLinkTarget::home();
        // The title is decoded, as "new%20songs" to "new songs", while the keywords in other
        // branches keep their escapes.
        const std::optional<QString> title = decodeUriComponent(segments.at(1));
        if (!title)
            return DeepLinkTarget::nothing();
        return DeepLinkTarget::open(NavRequest::moreListingsTitled(*title));
    }

    if (row->isLibraryPage) {
        if (segments.size() < 3)
            return DeepLinkTarget::home();
        // "/@kw/library/songs" gives keyword kw and section songs; the segment between them is not
        // read.
        const QString keyword = withoutFirstCharacter(segments.at(0));
        const QString section = segments.at(2);
        if (keyword.isEmpty() || section.isEmpty())
            return DeepLinkTarget::home();
        DeepLinkTarget t = DeepLinkTarget::open(row->request);
        // The login flag is part of the ownership test, so a session keyword without a login does
        // not make the library the user's own.
        t.libraryPage = LibraryPageDataModel{
            .libraryProfileKeyword = keyword,
            .libraryIsOwn = session.loggedIn && keyword == session.profileKeyword,
            .selectedLibrarySection = section,
        };
        return t;
    }

    if (row->isGalleryPage) {
        if (segments.size() < 2)
            return DeepLinkTarget::home();
        QString keyword;
        // "/my-account/gallery" means the session's own profile and "/@kw/gallery" means kw, the
        // latter for logged-in users only. An empty keyword ends at home.
        if (segments.at(0) == QLatin1String("my-account"))
            keyword = session.profileKeyword;
        else if (session.loggedIn && !segments.at(0).isEmpty())
            keyword = withoutFirstCharacter(segments.at(0));
        if (keyword.isEmpty())
            return DeepLinkTarget::home();
        return DeepLinkTarget::open(NavRequest::gallery(keyword));
    }

    if (row->isSettingsPage) {
        if (segments.size() < 2)
            return DeepLinkTarget::home();
        // True for "/my-account/buy-sell-plim" and false for "/my-account/privacy", the row's
        // other address.
        const bool buySell = segments.at(1) == QLatin1String("buy-sell-plim");
        return DeepLinkTarget::open(NavRequest::settings(buySell));
    }

    // Reached by rows without a flag, such as the wallet, whose request is complete as it stands.
    return DeepLinkTarget::open(row->request);
}

QCoro::Task<DeepLinkSession> DeepLinkingUtils::currentSession()
{
    DeepLinkSession session;
    session.loggedIn = co_await Utils::userIsLoggedIn();
    session.profileKeyword = co_await Utils::getLoggedInUserProfileKeyword();
    co_return session;
}

QCoro::Task<void> DeepLinkingUtils::navigateToAppPageBasedOnWebUrl(QString webUrl, bool replaceSamePageIfShown)
{
    // webUrl is taken by value because the coroutine can suspend below, when a caller's own text
    // may be gone.
    const std::optional<DeepLinkAddress> address = parsePlatformAddress(webUrl);
    if (!address)
        co_return;

    const DeepLinkSession session = co_await currentSession();
    const DeepLinkTarget target = resolve(*address, session);
    // Stored before navigating, so the filters are in place by the time the page opens.
    if (target.discoverFilters)
        DiscoverState::instance().setAppLinkingDiscoverFiltersModel(target.discoverFilters);
    if (target.libraryPage)
        LibraryState::instance().setAppLinkingModel(target.libraryPage);
    if (!target.navigate)
        co_return;
    co_await navigateToAppPage(target.request, replaceSamePageIfShown);
}

QCoro::Task<void> DeepLinkingUtils::navigateToAppPage(NavRequest request, bool replaceSamePageIfShown)
{
    // Checked here as well because a direct call has read no session. Without a login nothing
    // opens, not even home, and open sheets stay.
    if (!co_await Utils::userIsLoggedIn())
        co_return;
    // A page opened by its address is not left under the sheets of the page before it.
    SheetPresenter::instance().closeAll();

    AppState &appState = AppState::instance();
    // Capturing by reference holds because the coroutine does not suspend again before the last
    // use.
    const auto shelled = [&](NavigationShellPages page) { appState.navigateToShelledPage(appState.shellPageIndex(page)); };
    // These three pages belong to the shell and are switched to, not pushed. Discover addresses
    // with filters end here too, since the filters travel through DiscoverState and not in the
    // request.
    if (request == NavRequest::home()) {
        shelled(NavigationShellPages::home);
        co_return;
    }
    if (request == NavRequest::discover()) {
        shelled(NavigationShellPages::discover);
        co_return;
    }
    if (request == NavRequest::wallet()) {
        shelled(NavigationShellPages::wallet);
        co_return;
    }

    // This can run after the coroutine has ended, hence the copies in the capture. The router is
    // looked up at that point, and when the root navigator is not shown or has no top page, the
    // request is dropped without another try.
    FrameScheduler::afterFrame([request, replaceSamePageIfShown] {
        AppRouter *router = AppRouter::current();
        if (!Navigation::instance().isShown(Navigation::kRootNavigator) || !router || !router->topPage())
            return;
        if (replaceSamePageIfShown)
            router->pushOrReplaceSame(request);
        else
            router->push(request);
    });
}
