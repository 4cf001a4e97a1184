// Generated audio for the demo songs, with byte ranges for seeking players.
#include "demo/demo_audio.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

#include <QHash>
#include <QJsonObject>
#include <QRegularExpression>

#include <array>
#include <memory>

namespace {

const QString mediaPrefix = QStringLiteral("/media/demo/");

DemoAudio::Tone toneFor(const DemoData &data, const QString &name)
{
    // media.json may fix a file's root note and length; others get a root from their name.
    constexpr std::array<double, 6> roots{196.0, 220.0, 246.94, 261.63, 293.66, 329.63};
    DemoAudio::Tone tone;
    tone.rootHz = roots[qHash(name) % roots.size()];
    const QJsonObject fixed = data.object("media").value("tones").toObject().value(name).toObject();
    tone.rootHz = fixed.value("root_hz").toDouble(tone.rootHz);
    tone.seconds = fixed.value("seconds").toDouble(tone.seconds);
    return tone;
}

ScriptedReply serveRange(const QByteArray &audio, const QByteArray &range)
{
    const qint64 total = audio.size();
    ScriptedReply whole = ScriptedReply::text(audio, 200, "audio/wav");
    whole.withHeader("Accept-Ranges", "bytes");
    // One range only; anything else gets the whole file, as a server may.
    if (!range.startsWith("bytes=") || range.contains(','))
        return whole;
    const QByteArray rangeText = range.mid(6).trimmed();
    const qsizetype dash = rangeText.indexOf('-');
    if (dash < 0)
        return whole;
    const QByteArray first = rangeText.left(dash).trimmed();
    const QByteArray last = rangeText.mid(dash + 1).trimmed();
    bool firstOk = true;
    bool lastOk = true;
    qint64 start = 0;
    qint64 end = total - 1;
    if (first.isEmpty()) {
        const qint64 suffix = last.toLongLong(&lastOk);
        start = std::max<qint64>(0, total - suffix);
        lastOk = lastOk && suffix > 0;
    } else {
        start = first.toLongLong(&firstOk);
        if (!last.isEmpty())
            end = std::min(total - 1, last.toLongLong(&lastOk));
    }
    if (!firstOk || !lastOk || start < 0 || start >= total || start > end) {
        ScriptedReply refused = ScriptedReply::text({}, 416, "audio/wav");
        refused.withHeader("Content-Range", "bytes */" + QByteArray::number(total));
        return refused;
    }
    ScriptedReply part = ScriptedReply::text(audio.mid(start, end - start + 1), 206, "audio/wav");
    part.withHeader("Accept-Ranges", "bytes");
    part.withHeader("Content-Range", "bytes " + QByteArray::number(start) + '-' + QByteArray::number(end) + '/'
                                         + QByteArray::number(total));
    return part;
}

void registerMediaRoutes(FakePlatform &platform, DemoData &data)
{
    auto cache = std::make_shared<QHash<QString, QByteArray>>();
    platform.onPrefix("GET", mediaPrefix, [&data, cache](const RecordedRequest &request) {
        static const QRegularExpression fileName(QStringLiteral("^[A-Za-z0-9_-]{1,100}\\.wav$"));
        const QString name = request.path.mid(mediaPrefix.size());
        if (!fileName.match(name).hasMatch())
            return ScriptedReply::json(QJsonObject{{"detail", "Not found."}}, 404);
        auto it = cache->find(name);
        if (it == cache->end())
            it = cache->insert(name, DemoAudio::makeWav(toneFor(data, name)));
        return serveRange(*it, request.header("range"));
    });
}

const DemoRouteArea mediaArea("media", registerMediaRoutes);

} // namespace
