#pragma once
// What the home page and the more-listings screen share about one home
// section: where its listings are requested, with which query, and the
// preference keys of the section list and of a section's listings.

#include "common/models/home_values.h"
#include "common/services/api_payload.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace HomeSectionRequest {

inline constexpr int kSectionPageSize = 12;

// `apiUrl` resolved against `origin`. None when the result leaves the
// origin's scheme, host or port (an absolute or scheme-relative address in a
// reply must never receive the user's token), or when `apiUrl` is empty or
// not a valid address.
std::optional<QString> resolveOnOrigin(const QString &apiUrl, const QString &origin);
// The listing request address of `section` on the platform origin.
std::optional<QString> listingsUrl(const HomeSection &section);
// A copy of the section's `args`, in their order, with `count` and `offset`
// set (replacing entries of the same names).
ApiMap listingsQuery(const HomeSection &section, int count, int offset);

// "homePageSectionListingsData-<apiUrl>-<JSON of args>": the listings of one
// section, by the section's own identity.
QString listingsCacheKey(const HomeSection &section);
// The same form for the section list of the signed-in profile.
QString sectionListCacheKey(const QString &profileKeyword);

// A cached value is usable when it is a list with at least one element.
bool isUsableList(const QJsonValue &value);

} // namespace HomeSectionRequest
