// Deep links and route parameters: any text as an address opened from
// outside. The pattern rows and the route table take any path; every query
// value read as the parameter its route names gives a value whose text is a
// fixed point (written, read and written again, it stays the same).

#include "fuzz_check.h"

#include "common/utils/deep_linking/deep_link_path_helpers.h"
#include "ff/nav/route_table.h"
#include "ff/nav/serialization_util.h"

#include <QLoggingCategory>
#include <QUrl>
#include <QUrlQuery>

#include <cstdint>
#include <iterator>

namespace {

constexpr ParamType kAllTypes[] = {ParamType::Int,     ParamType::Double,   ParamType::String,
                                   ParamType::Bool,    ParamType::DateTime, ParamType::DateTimeRange,
                                   ParamType::LatLng,  ParamType::Color,    ParamType::FFPlace,
                                   ParamType::FFUploadedFile, ParamType::JSON};

void checkParam(const QString &text, ParamType type)
{
    const QVariant value = deserializeParam(text, type);
    if (!value.isValid())
        return;
    const std::optional<QString> written = serializeParam(value, type);
    FUZZ_CHECK(written.has_value());
    const QVariant again = deserializeParam(*written, type);
    FUZZ_CHECK(again.isValid());
    FUZZ_CHECK(serializeParam(again, type) == written);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Unreadable parameters are worth a console line in the program, not here.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QUrl url(text, QUrl::TolerantMode);
    const QString path = url.path(QUrl::FullyEncoded);
    const QString firstSegment = path.section(QLatin1Char('/'), 1, 1);

    const DeepLinkPathModel *row = firstMatchingDeepLinkRow(path, firstSegment);
    if (row) {
        FUZZ_CHECK(row->matches(path, firstSegment));
        FUZZ_CHECK(row->request.isValid());
    }

    const QUrlQuery query(url);
    if (const FFRoute *route = RouteTable::findByPath(url.path())) {
        FUZZ_CHECK(RouteTable::find(route->name) == route);
        for (const RouteParam &param : route->params) {
            if (query.hasQueryItem(param.name))
                checkParam(query.queryItemValue(param.name, QUrl::FullyDecoded), param.type);
        }
    }
    // The raw text as every kind of parameter.
    const ParamType type = kAllTypes[size % std::size(kAllTypes)];
    checkParam(text, type);
    return 0;
}
