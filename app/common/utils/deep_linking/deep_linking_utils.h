#pragma once
// Opens the screen that a web address of the platform's own site names: the
// address is matched against the ordered pattern table (deep_link_path_helpers),
// turned into a route name with text parameters, and, for discover and
// library addresses, into a filter or page model stored in the discover or
// library state. Addresses of any other host or scheme are ignored.

#include "common/models/discover_filters_model.h"
#include "common/models/library_page_data_model.h"
#include "ff/nav/nav.h"
#include "ff/nav/nav_request.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

// A platform web address taken apart.
struct DeepLinkAddress {
    // The path with surrounding blanks removed, percent-encoding as in the address.
    QString path;
    // Its segments as they stand (not decoded); the first follows the leading
    // slash. "/" and "" have none; a trailing slash gives an empty last segment.
    QStringList segments;
    // Query parameters in order, names and values decoded ("+" reads as a blank).
    QList<QPair<QString, QString>> query;

    // The first value of `name`; none when absent.
    std::optional<QString> queryValue(const QString &name) const;
};

// What deep links need to know of the session.
struct DeepLinkSession {
    bool loggedIn = false;
    // The stored profile keyword ("null" when none is stored).
    QString profileKeyword;
};

// What an address asks for.
struct DeepLinkTarget {
    // False: the address ends without navigation.
    bool navigate = false;
    NavRequest request;
    // Stored in the discover or library state before navigating.
    std::optional<DiscoverFiltersModel> discoverFilters;
    std::optional<LibraryPageDataModel> libraryPage;

    static DeepLinkTarget nothing() { return {}; }
    static DeepLinkTarget home() { return open(NavRequest::home()); }
    static DeepLinkTarget open(NavRequest request)
    {
        DeepLinkTarget t;
        t.navigate = true;
        t.request = std::move(request);
        return t;
    }
};

class DeepLinkingUtils {
public:
    DeepLinkingUtils() = delete;

    // Opens the screen for a platform web address (see the class comment).
    // Every failure ends it silently; a user who is not logged in is not
    // navigated, though a discover or library model is still stored.
    static QCoro::Task<void> navigateToAppPageBasedOnWebUrl(QString webUrl,
                                                            bool replaceSamePageIfShown = true);

    // Shows the request's page for a logged-in user: home, discover and
    // wallet switch the shell's branch at once; any other page is pushed
    // after the current frame, or replaces the top page when that page is the
    // same route and `replaceSamePageIfShown` is set. Nothing happens
    // while the root navigator is not registered or has no page.
    static QCoro::Task<void> navigateToAppPage(NavRequest request, bool replaceSamePageIfShown);

    // ---- the steps, for callers that only need part of them ----

    // The address split up when it is an http(s) address of the platform's
    // own host (the host of URLLinks::baseUrl, compared without case); none
    // for anything else, and for an address with user information.
    static std::optional<DeepLinkAddress> parsePlatformAddress(const QString &webUrl);
    // The route, parameters and stored model an address asks for.
    static DeepLinkTarget resolve(const DeepLinkAddress &address, const DeepLinkSession &session);
    // The filter model of a discover address.
    static DiscoverFiltersModel discoverFiltersFromAddress(const DeepLinkAddress &address);
    // Percent-decodes a URI component ("+" stays); none for a malformed escape
    // or bytes that are not UTF-8.
    static std::optional<QString> decodeUriComponent(const QString &text);

    // The login state and keyword from the stores.
    static QCoro::Task<DeepLinkSession> currentSession();
};
