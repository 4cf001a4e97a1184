/*
 * Builds the request address, query and cache keys for home sections. listingsUrl() resolves the
 * section's address against the platform origin and gives nothing when the result points
 * elsewhere, so callers must handle an empty result.
 */
#include "components/home/home_section_request.h"

#include "common/services/endpoints.h"
#include "common/services/platform_config.h"
#include "common/services/shared_preference_utils.h"

#include <QJsonArray>
#include <QUrl>

namespace HomeSectionRequest {

namespace {

int homeSectionDefaultPort(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

std::optional<QString> resolveOnOrigin(const QString &apiUrl, const QString &origin)
{
    if (apiUrl.trimmed().isEmpty())
        return std::nullopt;
    const QUrl base(origin.endsWith(QLatin1Char('/')) ? origin : origin + QLatin1Char('/'));
    const QUrl relative(apiUrl, QUrl::StrictMode);
    if (!base.isValid() || !relative.isValid())
        return std::nullopt;
    const QUrl resolved = base.resolved(relative);
    if (!resolved.isValid() || !resolved.userInfo().isEmpty())
        return std::nullopt;
    // Checked after resolving, since "//other/x" looks relative yet takes over the host.
    if (resolved.scheme().compare(base.scheme(), Qt::CaseInsensitive) != 0
        || resolved.host().compare(base.host(), Qt::CaseInsensitive) != 0
        || homeSectionDefaultPort(resolved) != homeSectionDefaultPort(base))
        return std::nullopt;
    return resolved.toString(QUrl::FullyEncoded);
}

std::optional<QString> listingsUrl(const HomeSection &section)
{
    return resolveOnOrigin(section.apiUrl, PlatformConfig::origin());
}

ApiMap listingsQuery(const HomeSection &section, int count, int offset)
{
    // Paging wins over the section's own args: a count of 50 there becomes 12 when 12 is asked.
    ApiMap query = ApiMap::fromJsonObject(section.args);
    query.set(QStringLiteral("count"), count);
    query.set(QStringLiteral("offset"), offset);
    return query;
}

QString listingsCacheKey(const HomeSection &section)
{
    return SharedPreferenceUtils::getHomeSectionDataSharedPreferencesKey(section.args, section.apiUrl);
}

QString sectionListCacheKey(const QString &profileKeyword)
{
    return SharedPreferenceUtils::getHomeSectionDataSharedPreferencesKey(
        QJsonObject{{QStringLiteral("ownProfileKeyword"), profileKeyword}}, HomeEndpoints::getHomeSections());
}

bool isUsableList(const QJsonValue &value) { return value.isArray() && !value.toArray().isEmpty(); }

} // namespace HomeSectionRequest
