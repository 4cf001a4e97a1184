/*
 * Supplies fixed tables for the discover page, file types and profile library as JSON arrays and
 * string lists. Small helpers turn literals into JSON objects or split a spaced string into words.
 * Each call builds a new value and nothing is shared, so callers may change what they get. Array
 * order is the order written here.
 */
#include "common/constants/constants.h"

#include <QJsonObject>
#include <QJsonValue>

namespace {

// A null pointer becomes JSON null rather than an empty string, so the key stays in the object and
// a reader can tell "not set" from text.
QJsonValue textOrNull(const char *s) { return s ? QJsonValue(QString::fromLatin1(s)) : QJsonValue(QJsonValue::Null); }

// `time` and `ranking` are present even when null, but `subTitle` is left out altogether when not
// given, so readers must allow for a missing key.
QJsonObject filter(const char *title, const char *time, const char *ranking, bool nft, bool promoted, bool free,
                   const char *subTitle = nullptr)
{
    QJsonObject o{
        {QStringLiteral("title"), QString::fromLatin1(title)},
        {QStringLiteral("time"), textOrNull(time)},
        {QStringLiteral("ranking"), textOrNull(ranking)},
        {QStringLiteral("includeNFTSongs"), nft},
        {QStringLiteral("includePromotedSongs"), promoted},
        {QStringLiteral("includeFreeSongs"), free},
    };
    if (subTitle)
        o.insert(QStringLiteral("subTitle"), QString::fromLatin1(subTitle));
    return o;
}

QJsonObject tab(const char *title, const char *pathValue, bool standard)
{
    return QJsonObject{
        {QStringLiteral("title"), QString::fromLatin1(title)},
        {QStringLiteral("pathValue"), QString::fromLatin1(pathValue)},
        {QStringLiteral("isStandardDiscoverTab"), standard},
    };
}

// Words are parted by spaces alone. In lists that run over several literals, each literal but the
// last must end with a space: without it "jpg" and "jfif" would join into "jpgjfif".
QStringList split(const char *words) { return QString::fromLatin1(words).split(u' ', Qt::SkipEmptyParts); }

} // namespace

// Filters set either a ranking or one of the three flags; only the "hottest" ones carry a time.
QJsonArray DiscoverConstants::dropDownFilters()
{
    return QJsonArray{
        filter("Hottest Today", "today", "hottest", false, false, false),
        filter("Hottest This Week", "week", "hottest", false, false, false),
        filter("Hottest This Month", "month", "hottest", false, false, false),
        filter("Hottest This Year", "year", "hottest", false, false, false, "Hottest"),
        filter("Hottest All Time", "all", "hottest", false, false, false),
        filter("Newest", nullptr, "newest", false, false, false),
        filter("Collectibles", nullptr, nullptr, true, false, false),
        filter("Promoted", nullptr, nullptr, false, true, false),
        filter("Free", nullptr, nullptr, false, false, true),
    };
}

QJsonArray DiscoverConstants::allTabs()
{
    return QJsonArray{
        tab("Artists", "artists", true),
        tab("Songs", "songs", true),
        tab("Albums", "albums", true),
        tab("Collectible Drops", "drops", true),
        tab("Videos", "videos", true),
        tab("Playlists", "playlists_tab", false),
        tab("Favorites Feed", "favorites_feed_tab", false),
    };
}

// Repeats and letter case are kept: "iff" appears twice and "PI1" is upper case, so the size is
// not a count of distinct extensions and comparisons depend on case.
QStringList FileExtensions::allImageExtensions()
{
    return split("ase art bmp blp cd5 cit cpt cr2 cut dds dib djvu egt exif gif gpl grf icns ico iff jng jpeg jpg "
                 "jfif jp2 jps lbm max miff mng msp nef nitf ota pbm pc1 pc2 pc3 pcf pcx pdn pgm PI1 PI2 PI3 pict "
                 "pct pnm pns ppm psb psd pdd psp px pxm pxr qfx raw rle sct sgi rgb int bw tga tiff tif vtf xbm "
                 "xcf xpm 3dv amf ai awg cgm cdr cmx dxf e2d egt eps fs gbr odg svg stl vrml x3d sxd v2d vnd wmf "
                 "emf art xar png webp jxr hdp wdp cur ecw iff lbm liff nrrd pam pcx pgf sgi rgb rgba bw int inta "
                 "sid ras sun tga heic heif");
}

// "mng" is in the image list too, so for such a file the answer depends on which list is asked
// first.
QStringList FileExtensions::allVideoExtensions()
{
    return split("webm mkv flv vob ogv ogg rrc gifv mng mov avi qt wmv yuv rm asf amv mp4 m4p m4v mpg mp2 mpeg "
                 "mpe mpv m4v svi 3gp 3g2 mxf roq nsv flv f4v f4p f4a f4b mod");
}

QStringList ProfileLibraryTabs::allTabs()
{
    return split("saved_playlists artists albums songs videos owned_collectibles bands fans labels venues");
}
