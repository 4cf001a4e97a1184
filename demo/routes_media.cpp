// Generated audio for the demo songs, with byte ranges for seeking players,
// the HLS sets of the songs media.json lists under "hls", made at start
// from their generated audio (demo_hls.h), and the gallery videos' clips
// ("videos/<name>.avi", demo_video.h).
#include "demo/demo_audio.h"
#include "demo/demo_hls.h"
#include "demo/demo_video.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

#include <QHash>
#include <QJsonObject>
#include <QRegularExpression>

#include <array>
#include <memory>

namespace {

// Answers GET requests under one path prefix with generated media, choosing the kind by the rest
// of the path. The parts of the HLS sets are all built when the routes are registered, while the
// video clip and each WAV file are made by the first request that needs them and then kept. WAV
// and video bytes go out through serveRange, which honours one byte range; HLS parts are sent
// whole. Both the WAV files and the HLS sets take their tone from toneFor.
const QString mediaPrefix = QStringLiteral("/media/demo/");

// The name's hash modulo 6 picks the root, so a hash of 20 gives index 2, 246.94 Hz, and the same
// name keeps its pitch through the run.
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

// Header text that is no single range gets the whole file with 200; a range that cannot be parsed
// or met gets 416. With 1000 bytes, "bytes=900-2000" is cut to 900-999 and sends 100 bytes with
// 206.
ScriptedReply serveRange(const QByteArray &audio, const QByteArray &range, const QByteArray &type = "audio/wav")
{
    const qint64 total = audio.size();
    ScriptedReply whole = ScriptedReply::text(audio, 200, type);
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
    // With no first number the last one counts bytes from the end: of 1000 bytes, "bytes=-200"
    // starts at 800 and "bytes=-5000" at 0. A bare "-" fails to parse and ends in the 416 below.
    if (first.isEmpty()) {
        const qint64 suffix = last.toLongLong(&lastOk);
        start = std::max<qint64>(0, total - suffix);
        lastOk = lastOk && suffix > 0;
    } else {
        start = first.toLongLong(&firstOk);
        if (!last.isEmpty())
            end = std::min(total - 1, last.toLongLong(&lastOk));
    }
    // An empty file ends here too for any parsed range, because start is then never below total.
    if (!firstOk || !lastOk || start < 0 || start >= total || start > end) {
        ScriptedReply refused = ScriptedReply::text({}, 416, type);
        refused.withHeader("Content-Range", "bytes */" + QByteArray::number(total));
        return refused;
    }
    // Both ends are inclusive, hence the + 1: 900 to 999 is 100 bytes.
    ScriptedReply part = ScriptedReply::text(audio.mid(start, end - start + 1), 206, type);
    part.withHeader("Accept-Ranges", "bytes");
    part.withHeader("Content-Range", "bytes " + QByteArray::number(start) + '-' + QByteArray::number(end) + '/'
                                         + QByteArray::number(total));
    return part;
}

// Every part of every HLS set, by its path under the media prefix
// ("hls/<set>/master.m3u8", ...), with its content type.
struct DemoHlsPart {
    QByteArray bytes;
    QByteArray contentType;
};

// The keys are built exactly as the request path reads after the media prefix, so the handler can
// look a path up without taking it apart.
QHash<QString, DemoHlsPart> makeHlsParts(const DemoData &data)
{
    QHash<QString, DemoHlsPart> parts;
    const QJsonObject sets = data.object("media").value("hls").toObject();
    for (auto it = sets.begin(); it != sets.end(); ++it) {
        const QJsonObject fixed = it.value().toObject();
        // Adding ".wav" gives the set the root of the plain file with the same name unless its own
        // entry sets root_hz. The length does not follow that file: without "seconds" it is 12.
        DemoAudio::Tone tone = toneFor(data, it.key() + QStringLiteral(".wav"));
        tone.rootHz = fixed.value("root_hz").toDouble(tone.rootHz);
        tone.seconds = fixed.value("seconds").toDouble(12);
        const DemoHls::Set set = DemoHls::makeSet(tone, fixed.value("segment_seconds").toDouble(3));
        const QString folder = QStringLiteral("hls/") + it.key() + u'/';
        const QByteArray playlistType = "application/vnd.apple.mpegurl";
        parts.insert(folder + QLatin1String(DemoHls::kMasterName), {set.masterPlaylist, playlistType});
        parts.insert(folder + QLatin1String(DemoHls::kMediaName), {set.mediaPlaylist, playlistType});
        parts.insert(folder + QLatin1String(DemoHls::kInitName), {set.initSection, "audio/wav"});
        // The segments are headerless samples, so their type has to state the rate and channel
        // count; the rate is read from the tone the set was made with.
        for (int i = 0; i < set.segments.size(); ++i)
            parts.insert(folder + DemoHls::segmentName(i),
                         {set.segments.at(i), "audio/L16;rate=" + QByteArray::number(tone.sampleRate) + ";channels=1"});
    }
    return parts;
}

void registerMediaRoutes(FakePlatform &platform, DemoData &data)
{
    // Shared pointers let the handler fill the cache, as a lambda's own captures are const, and
    // keep both tables alive after this function returns. The data set is captured by reference
    // and must outlive the routes.
    auto cache = std::make_shared<QHash<QString, QByteArray>>();
    auto hls = std::make_shared<const QHash<QString, DemoHlsPart>>(makeHlsParts(data));
    platform.onPrefix("GET", mediaPrefix, [&data, cache, hls](const RecordedRequest &request) {
        static const QRegularExpression fileName(QStringLiteral("^[A-Za-z0-9_-]{1,100}\\.wav$"));
        const QString name = request.path.mid(mediaPrefix.size());
        // The folders are tested before the WAV pattern, which allows no slash and would turn them
        // away.
        if (name.startsWith(QLatin1String("videos/"))) {
            static const QRegularExpression clipName(QStringLiteral("^videos/[A-Za-z0-9_-]{1,100}\\.avi$"));
            if (!clipName.match(name).hasMatch())
                return ScriptedReply::json(QJsonObject{{"detail", "Not found."}}, 404);
            // Built once, on the first well-formed clip request; every clip name gets these same
            // bytes.
            static const QByteArray clip = DemoVideo::makeAvi(DemoVideo::Clip{});
            return serveRange(clip, request.header("range"), "video/x-msvideo");
        }
        if (name.startsWith(QLatin1String("hls/"))) {
            const auto part = hls->constFind(name);
            if (part == hls->constEnd())
                return ScriptedReply::json(QJsonObject{{"detail", "Not found."}}, 404);
            return ScriptedReply::text(part->bytes, 200, part->contentType);
        }
        if (!fileName.match(name).hasMatch())
            return ScriptedReply::json(QJsonObject{{"detail", "Not found."}}, 404);
        // A seeking player asks for the same file many times, so the audio is generated once per
        // name and later ranges are cut from the kept copy.
        auto it = cache->find(name);
        if (it == cache->end())
            it = cache->insert(name, DemoAudio::makeWav(toneFor(data, name)));
        return serveRange(*it, request.header("range"));
    });
}

const DemoRouteArea mediaArea("media", registerMediaRoutes);

} // namespace
