// The HLS playlist reader: attribute lists, the media playlists of a master
// playlist and the one that holds the audio, and the segments of a media
// playlist with their ranges, initialisation sections and keys.

#include "support/test_registry.h"
#include "common/caching/player_caching/hls_playlist.h"

#include <QtTest>

#include <limits>

using Urls = QList<std::optional<QString>>;
// Registers the type with Qt's meta-type system, through which addColumn() and QFETCH carry the
// audio column. It has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// The base carries a query and the addresses built from kDir do not: a relative name replaces
// master.m3u8 together with the query. kDir has to stay the folder of this address.
const QString kBase = QStringLiteral("https://cdn.test/songs/7/master.m3u8?token=abc");
const QString kDir = QStringLiteral("https://cdn.test/songs/7/");
} // namespace

// The slots hand text straight to the parser, with no network, files or shared state. A slot
// ending in _data fills the rows for the slot of the same name; QFETCH finds columns by name, so a
// column has to be renamed in both.
class TestHlsPlaylist : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void attributeLists()
    {
        const auto attributes = HlsPlaylistParser::parseAttributes(
            QStringLiteral("BANDWIDTH=128000,CODECS=\"mp4a.40.2,avc1.4d401e\",NAME=\"Main, live\",DEFAULT=YES"));
        // The text has five commas, but two are inside quotes and belong to their values. The
        // three others separate four attributes, where a split at each comma would give six.
        QCOMPARE(attributes.size(), 4);
        QCOMPARE(attributes.at(0), std::make_pair(QStringLiteral("BANDWIDTH"), QStringLiteral("128000")));
        QCOMPARE(attributes.at(1).second, QStringLiteral("mp4a.40.2,avc1.4d401e"));
        QCOMPARE(attributes.at(2).second, QStringLiteral("Main, live"));
        QCOMPARE(attributes.at(3), std::make_pair(QStringLiteral("DEFAULT"), QStringLiteral("YES")));
    }

    void masterPlaylists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Urls>("urls");
        QTest::addColumn<std::optional<QString>>("audio");

        // Subtitles come first in the text but last in the expected list, after audio and video.
        // The in-band rendition has no URI and still takes a place, as std::nullopt; the video
        // rendition repeats low.m3u8 and is left out. The audio address comes from the entry of
        // group "a" that has one.
        QTest::newRow("variants, then renditions by kind, each once")
            << QStringLiteral("#EXTM3U\n"
                              "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"s\",NAME=\"en\",URI=\"subs/en.m3u8\"\n"
                              "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"in-band\"\n"
                              "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"main\",URI=\"a/main.m3u8\"\n"
                              "#EXT-X-MEDIA:TYPE=VIDEO,GROUP-ID=\"v\",NAME=\"cam\",URI=\"low.m3u8\"\n"
                              "#EXT-X-STREAM-INF:BANDWIDTH=500000,CODECS=\"avc1.4d401e,mp4a.40.2\",AUDIO=\"a\"\n"
                              "low.m3u8\n"
                              "#EXT-X-STREAM-INF:BANDWIDTH=900000,AUDIO=\"a\"\n"
                              "/abs/high.m3u8\n")
            << Urls{kDir + "low.m3u8", QStringLiteral("https://cdn.test/abs/high.m3u8"), std::nullopt,
                    kDir + "a/main.m3u8", kDir + "subs/en.m3u8"}
            << std::optional<QString>(kDir + "a/main.m3u8");
        // The 300000 variant wins over the 100000 one, so group "hi" is searched and not "lo",
        // although that has a default too. In "hi" the DEFAULT=YES entry wins over the one listed
        // before it.
        QTest::newRow("audio group of the best variant, its default rendition")
            << QStringLiteral("#EXTM3U\n"
                              "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"lo\",NAME=\"x\",DEFAULT=YES,URI=\"lo.m3u8\"\n"
                              "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"hi\",NAME=\"alt\",URI=\"hi-alt.m3u8\"\n"
                              "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"hi\",NAME=\"main\",DEFAULT=YES,URI=\"hi.m3u8\"\n"
                              "#EXT-X-STREAM-INF:BANDWIDTH=100000,AUDIO=\"lo\"\nv1.m3u8\n"
                              "#EXT-X-STREAM-INF:BANDWIDTH=300000,AUDIO=\"hi\"\nv2.m3u8\n")
            << Urls{kDir + "v1.m3u8", kDir + "v2.m3u8", kDir + "lo.m3u8", kDir + "hi-alt.m3u8", kDir + "hi.m3u8"}
            << std::optional<QString>(kDir + "hi.m3u8");
        // The text starts with a byte order mark and ends its lines with CRLF; neither may reach
        // the tags or addresses. The 2000000 variant also lists a video codec, so the choice is
        // between 64000 and 192000.
        QTest::newRow("no rendition: audio-only variant of the highest bandwidth")
            << QStringLiteral("\xFEFF#EXTM3U\r\n"
                              "#EXT-X-STREAM-INF:BANDWIDTH=2000000,CODECS=\"avc1.64001f,mp4a.40.2\"\r\nv.m3u8\r\n"
                              "#EXT-X-STREAM-INF:BANDWIDTH=64000,CODECS=\"mp4a.40.5\"\r\n64.m3u8\r\n"
                              "#EXT-X-STREAM-INF:BANDWIDTH=192000,CODECS=\"mp4a.40.2\"\r\n192.m3u8\r\n")
            << Urls{kDir + "v.m3u8", kDir + "64.m3u8", kDir + "192.m3u8"}
            << std::optional<QString>(kDir + "192.m3u8");
        QTest::newRow("codecs unknown: the highest bandwidth")
            << QStringLiteral("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nlow.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=9\n"
                              "high.m3u8\n")
            << Urls{kDir + "low.m3u8", kDir + "high.m3u8"} << std::optional<QString>(kDir + "high.m3u8");
        // A header without variants is still a master playlist, with an empty list and no audio
        // address.
        QTest::newRow("empty master") << QStringLiteral("#EXTM3U\n#EXT-X-VERSION:3\n") << Urls{}
                                      << std::optional<QString>();
    }
    void masterPlaylists()
    {
        QFETCH(QString, text);
        QFETCH(Urls, urls);
        QFETCH(std::optional<QString>, audio);
        const auto master = HlsPlaylistParser::parseMaster(text, kBase);
        QVERIFY(master);
        QCOMPARE(master->mediaPlaylistUrls(), urls);
        QCOMPARE(master->audioPlaylistUrl(), audio);
        QVERIFY(!master->isEncrypted());
        // A text with variants must not pass as a media playlist too. The "empty master" row is
        // exempt: with no variants in it, either reader may accept it.
        QVERIFY(!HlsPlaylistParser::parseMedia(text, kBase) || master->variants.isEmpty());
    }

    void notPlaylistsOfTheirKind()
    {
        const QString media = QStringLiteral("#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4,\na.aac\n");
        const QString master = QStringLiteral("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nv.m3u8\n");
        QVERIFY(!HlsPlaylistParser::parseMaster(media, kBase));
        QVERIFY(!HlsPlaylistParser::parseMedia(master, kBase));
        // The header tag counts at the start of the text, not somewhere inside a web page.
        QVERIFY(!HlsPlaylistParser::parseMaster(QStringLiteral("<html>#EXTM3U</html>"), kBase));
        QVERIFY(!HlsPlaylistParser::parseMedia(QStringLiteral("#EXTINF:4,\na.aac\n"), kBase));
        QVERIFY(!HlsPlaylistParser::parseMedia(QString(), kBase));
    }

    void mediaSegments()
    {
        const auto media = HlsPlaylistParser::parseMedia(
            QStringLiteral("#EXTM3U\n#EXT-X-VERSION:7\n#EXT-X-TARGETDURATION:6\n#EXT-X-MEDIA-SEQUENCE:3\n"
                           "#EXT-X-KEY:METHOD=NONE\n"
                           "#EXT-X-MAP:URI=\"init-1.mp4\"\n"
                           "#EXTINF:5.5,first part\n"
                           "#EXT-X-BYTERANGE:1000@200\n"
                           "media.mp4\n"
                           "#EXTINF:6,\n"
                           "#EXT-X-BYTERANGE:500\n"
                           "media.mp4\n"
                           "# a comment\n"
                           "#EXT-X-DISCONTINUITY\n"
                           "#EXT-X-MAP:URI=\"init-2.mp4\",BYTERANGE=\"64@16\"\n"
                           "#EXTINF:2.25,\n"
                           "https://other.test/x/last.m4s?sig=1\n"
                           "#EXT-X-ENDLIST\n"),
            kBase);
        QVERIFY(media);
        // The text does have a key tag, but METHOD=NONE means clear segments.
        QVERIFY(!media->isEncrypted());
        QVERIFY(media->hasEndList);
        QCOMPARE(media->segments.size(), 3);
        const HlsSegment &a = media->segments.at(0);
        QCOMPARE(a.uri, std::optional<QString>(kDir + "media.mp4"));
        QCOMPARE(a.durationSeconds, 5.5);
        // The pair is length, then offset: 1000@200 covers the bytes 200 to 1199, so the next
        // range of media.mp4 starts at 1200.
        QCOMPARE(a.byteRange, std::optional<HlsByteRange>(HlsByteRange{1000, 200}));
        QCOMPARE(a.initSection->uri, kDir + "init-1.mp4");
        // A range without an offset follows the previous one of the same file.
        QCOMPARE(media->segments.at(1).byteRange, std::optional<HlsByteRange>(HlsByteRange{500, 1200}));
        // An initialisation section holds for the segments after it until another EXT-X-MAP
        // replaces it.
        QCOMPARE(media->segments.at(1).initSection, a.initSection);
        const HlsSegment &c = media->segments.at(2);
        QCOMPARE(c.uri, std::optional<QString>(QStringLiteral("https://other.test/x/last.m4s?sig=1")));
        // A segment without a range tag is the whole file; the range before it is not carried on.
        QCOMPARE(c.byteRange, std::optional<HlsByteRange>());
        QCOMPARE(c.initSection, std::optional<HlsInitSection>(HlsInitSection{kDir + "init-2.mp4", HlsByteRange{64, 16}}));
    }

    // Ranges whose end lies past 64 bits are not read: no wrapped offset
    // reaches the Range header or the cut of a whole answer.
    void byteRangesAtTheLimit_data()
    {
        QTest::addColumn<QString>("ranges");
        QTest::addColumn<QList<std::optional<HlsByteRange>>>("read");
        const qint64 max = std::numeric_limits<qint64>::max();
        using Ranges = QList<std::optional<HlsByteRange>>;
        // Both numbers fit a qint64 by themselves, but their sum does not. The segment stays in
        // the list and loses just its range, hence one empty entry.
        QTest::newRow("offset and length past the limit")
            << "#EXT-X-BYTERANGE:9223372036854775807@9223372036854775807\n" << Ranges{std::nullopt};
        // 9223372036854775806 + 1 is the largest qint64, which is still a valid end.
        QTest::newRow("ending exactly at the limit")
            << "#EXT-X-BYTERANGE:9223372036854775806@1\n" << Ranges{HlsByteRange{max - 1, 1}};
        // This text closes its first segment itself, and the slot adds the address of the second.
        // The second range has no offset, so it would start at the largest qint64 and end one past
        // it.
        QTest::newRow("following one that ends at the limit")
            << "#EXT-X-BYTERANGE:9223372036854775806@1\n#EXTINF:1,\nmedia.mp4\n#EXTINF:1,\n#EXT-X-BYTERANGE:1\n"
            << Ranges{HlsByteRange{max - 1, 1}, std::nullopt};
        // The length is one more than the largest qint64, so the number itself cannot be read.
        QTest::newRow("length past 64 bits") << "#EXT-X-BYTERANGE:9223372036854775808\n" << Ranges{std::nullopt};
    }
    void byteRangesAtTheLimit()
    {
        QFETCH(QString, ranges);
        QFETCH(QList<std::optional<HlsByteRange>>, read);
        // The first range follows an EXTINF; every segment has the same address.
        QString text = QStringLiteral("#EXTM3U\n#EXTINF:1,\n") + ranges + QStringLiteral("media.mp4\n");
        const auto media = HlsPlaylistParser::parseMedia(text, kBase);
        QVERIFY(media);
        QCOMPARE(media->segments.size(), read.size());
        for (qsizetype i = 0; i < read.size(); ++i)
            QCOMPARE(media->segments.at(i).byteRange, read.at(i));
        // The range of an initialisation section is held to the same limit. This text does not
        // depend on the row.
        const auto map = HlsPlaylistParser::parseMedia(
            QStringLiteral("#EXTM3U\n#EXT-X-MAP:URI=\"i.mp4\",BYTERANGE=\"9223372036854775807@9223372036854775807\"\n"
                           "#EXTINF:1,\na.mp4\n"),
            kBase);
        QVERIFY(map);
        QCOMPARE(map->segments.at(0).initSection->byteRange, std::optional<HlsByteRange>());
    }

    void rangeEnds_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<qint64>("end");
        const qint64 max = std::numeric_limits<qint64>::max();
        // The end is the first byte after the range: 1200 + 500 = 1700, the last byte being 1699.
        QTest::newRow("plain") << qint64(500) << qint64(1200) << true << qint64(1700);
        QTest::newRow("at the limit") << max << qint64(0) << true << max;
        QTest::newRow("past the limit") << max << max << false << qint64(0);
        // 0 + 10 would fit, but a range of no bytes has no end.
        QTest::newRow("empty") << qint64(0) << qint64(10) << false << qint64(0);
        QTest::newRow("negative offset") << qint64(10) << qint64(-20) << false << qint64(0);
    }
    void rangeEnds()
    {
        QFETCH(qint64, length);
        QFETCH(qint64, offset);
        QFETCH(bool, fits);
        QFETCH(qint64, end);
        const std::optional<qint64> read = HlsByteRange{length, offset}.end();
        QCOMPARE(read.has_value(), fits);
        // In rows that do not fit, the optional is empty and must not be dereferenced; their 0 in
        // the end column is a filler.
        if (fits)
            QCOMPARE(*read, end);
    }

    void keysAndCutOffPlaylists()
    {
        // Clear, encrypted, clear: one key with a method other than NONE marks the whole playlist,
        // and the later METHOD=NONE does not take that back.
        const auto clearThenKey = HlsPlaylistParser::parseMedia(
            QStringLiteral("#EXTM3U\n#EXTINF:1,\na.ts\n#EXT-X-KEY:METHOD=AES-128,URI=\"k\"\n#EXTINF:1,\nb.ts\n"
                           "#EXT-X-KEY:METHOD=NONE\n#EXTINF:1,\nc.ts\n"),
            kBase);
        QVERIFY(clearThenKey);
        QVERIFY(clearThenKey->isEncrypted());
        QVERIFY(!clearThenKey->hasEndList);

        const auto master = HlsPlaylistParser::parseMaster(
            QStringLiteral("#EXTM3U\n#EXT-X-SESSION-KEY:METHOD=SAMPLE-AES,URI=\"k\"\n#EXT-X-STREAM-INF:BANDWIDTH=1\n"
                           "v.m3u8\n"),
            kBase);
        // The session key is enough by itself: the encryption is known before a media playlist is
        // read.
        QVERIFY(master && master->isEncrypted());

        const auto cut = HlsPlaylistParser::parseMedia(QStringLiteral("#EXTM3U\n#EXTINF:1,\na.ts\n#EXTINF:1,\n"),
                                                       kBase);
        QVERIFY(cut);
        // An EXTINF with no address after it still gives a segment, with an empty uri, so a
        // playlist cut off there can be told from a complete one.
        QCOMPARE(cut->segments.size(), 2);
        QCOMPARE(cut->segments.at(1).uri, std::optional<QString>());
    }
};

// The .moc include has to follow the class, because a Q_OBJECT class declared in a .cpp file gets
// its meta-object code from there.
ONDRIX_TEST_GUILESS_MAIN(TestHlsPlaylist)
#include "tst_hls_playlist.moc"
