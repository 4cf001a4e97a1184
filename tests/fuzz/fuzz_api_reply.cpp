// Platform replies: any body under any of the content types the client
// meets, decoded and read as one reply value. JSON keeps its value through a
// second decoding of its own text, and the reply's verdict follows its map.

#include "fuzz_check.h"

#include "common/services/api_body.h"
#include "common/services/api_reply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <iterator>

namespace {

const QByteArray kContentTypes[] = {
    "application/json",
    "application/json; charset=utf-8",
    "Application/Problem+JSON",
    "text/json",
    "text/html; charset=utf-8",
    "text/plain",
    "",
    "application/octet-stream",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray &type = kContentTypes[data[0] % std::size(kContentTypes)];
    const QByteArray body(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QJsonValue decoded = ApiBody::decode(type, body);

    // Only the first four types are JSON; other bodies stay text as they came.
    const bool json = (data[0] % std::size(kContentTypes)) < 4;
    if (body.isEmpty() || (json && body.trimmed().isEmpty()))
        FUZZ_CHECK(decoded.isUndefined());
    else if (!json)
        FUZZ_CHECK(decoded == QJsonValue(QString::fromUtf8(body)));
    else
        FUZZ_CHECK(!decoded.isUndefined());
    if (decoded.isObject() || decoded.isArray()) {
        const QByteArray again = decoded.isObject() ? QJsonDocument(decoded.toObject()).toJson(QJsonDocument::Compact)
                                                    : QJsonDocument(decoded.toArray()).toJson(QJsonDocument::Compact);
        FUZZ_CHECK(ApiBody::decode("application/json", again) == decoded);
    }

    const ApiReply reply(decoded);
    FUZZ_CHECK(reply.raw() == decoded);
    // Success is a map whose "success" is exactly true.
    FUZZ_CHECK(reply.success() == (decoded.isObject() && decoded.toObject().value(QLatin1String("success")) == QJsonValue(true)));
    if (!decoded.isObject()) {
        FUZZ_CHECK(reply.map().isEmpty());
        FUZZ_CHECK(!reply.logoutUser());
    }
    if (reply.hasData())
        FUZZ_CHECK(!reply.data().isUndefined());
    return 0;
}
