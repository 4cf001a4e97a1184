/*
 * Maps icon names to a font family and a character to draw. A constant array is the single source:
 * names() walks it in order, while lookup() goes through a hash built from it on first use.
 * glyph() and family() each do their own lookup, and a view needs both results together, since a
 * code point means a given picture only in its own font. The shared instance also sees to it that
 * the fonts are loaded, which the static functions do not.
 */
#include "ff/icons.h"

#include "ff/ff_theme.h"

#include <QHash>
#include <QJSEngine>

namespace {

// One row of the catalogue. It holds plain pointers to literals, so the whole array can be
// constexpr and needs no construction at start-up; the QString copies are made later, in table()
// and names().
struct Entry {
    // The key callers pass to lookup(). It has to be unique in the array and plain Latin-1, as it
    // is converted with fromLatin1.
    const char *name;
    // The family name the font is requested by, so it must match the name the font file registers,
    // not the prefix of the icon name.
    const char *family;
    char32_t codePoint;
};

// Code points as the fonts' own style sheets give them.
constexpr Entry kEntries[] = {
    {"ri-arrow-left-line", Icons::kRemixFamily, 0xEA60},
    {"ri-arrow-right-s-line", Icons::kRemixFamily, 0xEA6E},
    {"ri-arrow-down-s-line", Icons::kRemixFamily, 0xEA4E},
    {"ri-arrow-up-s-line", Icons::kRemixFamily, 0xEA78},
    {"ri-close-line", Icons::kRemixFamily, 0xEB99},
    {"ri-check-line", Icons::kRemixFamily, 0xEB7B},
    {"ri-search-line", Icons::kRemixFamily, 0xF0D1},
    {"ri-image-line", Icons::kRemixFamily, 0xEE4B},
    {"ri-arrow-left-s-line", Icons::kRemixFamily, 0xEA64},
    {"ri-home-5-line", Icons::kRemixFamily, 0xEE1F},
    {"ri-album-line", Icons::kRemixFamily, 0xEA1F},
    {"ri-wallet-3-line", Icons::kRemixFamily, 0xF2AC},
    {"ri-settings-3-line", Icons::kRemixFamily, 0xF0E6},
    {"ri-mail-line", Icons::kRemixFamily, 0xEEF6},
    {"ri-delete-bin-6-line", Icons::kRemixFamily, 0xEC26},
    {"ri-close-circle-fill", Icons::kRemixFamily, 0xEB96},
    {"ri-user-3-line", Icons::kRemixFamily, 0xF256},
    {"ri-exchange-dollar-line", Icons::kRemixFamily, 0xECA9},
    {"ri-shield-check-line", Icons::kRemixFamily, 0xF100},
    {"ri-pages-line", Icons::kRemixFamily, 0xEFBF},
    {"ri-logout-box-r-line", Icons::kRemixFamily, 0xEEDA},
    // Media actions and reviews.
    {"ri-play-fill", Icons::kRemixFamily, 0xF00A},
    {"ri-pause-fill", Icons::kRemixFamily, 0xEFD7},
    {"ri-pause-line", Icons::kRemixFamily, 0xEFD8},
    {"ri-heart-fill", Icons::kRemixFamily, 0xEE0E},
    {"ri-heart-line", Icons::kRemixFamily, 0xEE0F},
    {"ri-chat-quote-line", Icons::kRemixFamily, 0xEB6B},
    {"ri-play-list-add-line", Icons::kRemixFamily, 0xF00F},
    {"ri-add-circle-line", Icons::kRemixFamily, 0xEA11},
    {"ri-indeterminate-circle-line", Icons::kRemixFamily, 0xEE57},
    {"ri-bar-chart-line", Icons::kRemixFamily, 0xEA9E},
    {"ri-exchange-line", Icons::kRemixFamily, 0xECAD},
    {"ri-pie-chart-line", Icons::kRemixFamily, 0xEFFA},
    {"ri-palette-line", Icons::kRemixFamily, 0xEFC5},
    {"ri-file-info-line", Icons::kRemixFamily, 0xECEA},
    {"ri-lock-unlock-line", Icons::kRemixFamily, 0xEED2},
    {"ri-lock-line", Icons::kRemixFamily, 0xEECE},
    {"ri-links-line", Icons::kRemixFamily, 0xEEB8},
    {"ri-share-line", Icons::kRemixFamily, 0xF0FE},
    {"ri-file-upload-line", Icons::kRemixFamily, 0xED15},
    {"ri-flag-line", Icons::kRemixFamily, 0xED3B},
    {"ri-star-fill", Icons::kRemixFamily, 0xF186},
    {"ri-checkbox-circle-fill", Icons::kRemixFamily, 0xEB80},
    {"ri-edit-line", Icons::kRemixFamily, 0xEC86},
    {"ri-calendar-line", Icons::kRemixFamily, 0xEB27},
    {"ion-ios-arrow-back", Icons::kIoniconsFamily, 0xF3CF},
    {"ion-ios-arrow-forward", Icons::kIoniconsFamily, 0xF3D1},
    {"ion-ios-arrow-down", Icons::kIoniconsFamily, 0xF3D0},
    {"ion-ios-close", Icons::kIoniconsFamily, 0xF406},
    {"ion-ios-search", Icons::kIoniconsFamily, 0xF4A5},
    {"ion-ios-checkmark", Icons::kIoniconsFamily, 0xF3FF},
    {"ion-md-close", Icons::kIoniconsFamily, 0xF2C0},
    // The players.
    {"ion-ios-skip-backward", Icons::kIoniconsFamily, 0xF215},
    {"ion-ios-skip-forward", Icons::kIoniconsFamily, 0xF217},
    {"ion-ios-shuffle", Icons::kIoniconsFamily, 0xF4A9},
    {"ion-ios-repeat", Icons::kIoniconsFamily, 0xF1FE},
    {"ion-ios-volume-off", Icons::kIoniconsFamily, 0xF264},
    {"ion-ios-volume-mute", Icons::kIoniconsFamily, 0xF263},
    {"ion-ios-volume-low", Icons::kIoniconsFamily, 0xF11E},
    {"ion-ios-volume-high", Icons::kIoniconsFamily, 0xF11C},
    {"ion-ios-wallet", Icons::kIoniconsFamily, 0xF18B},
    {"ri-play-list-line", Icons::kRemixFamily, 0xF011},
    {"ri-chat-1-line", Icons::kRemixFamily, 0xEB4D},
    {"ri-more-2-fill", Icons::kRemixFamily, 0xEF76},
    {"ri-headphone-line", Icons::kRemixFamily, 0xEE05},
    {"ri-equalizer-line", Icons::kRemixFamily, 0xEC9D},
    {"ion-md-arrow-dropdown", Icons::kIoniconsFamily, 0xF280},
    {"material-close", Icons::kMaterialFamily, 0xE5CD},
    {"material-check", Icons::kMaterialFamily, 0xE5CA},
    {"material-add", Icons::kMaterialFamily, 0xE145},
    {"material-remove", Icons::kMaterialFamily, 0xE15B},
    {"material-map", Icons::kMaterialFamily, 0xE55B},
    {"material-tune", Icons::kMaterialFamily, 0xE429},
    {"material-arrow-drop-down", Icons::kMaterialFamily, 0xE5C5},
    {"material-keyboard-arrow-down", Icons::kMaterialFamily, 0xE313},
    {"material-expand-more", Icons::kMaterialFamily, 0xE5CF},
    {"material-chevron-right", Icons::kMaterialFamily, 0xE5CC},
    {"material-delete", Icons::kMaterialFamily, 0xE872},
    {"material-edit", Icons::kMaterialFamily, 0xE3C9},
    {"material-favorite", Icons::kMaterialFamily, 0xE87D},
    {"material-favorite-border", Icons::kMaterialFamily, 0xE87E},
    {"material-file-download", Icons::kMaterialFamily, 0xE2C4},
    {"material-gavel", Icons::kMaterialFamily, 0xE90E},
    {"material-library-music", Icons::kMaterialFamily, 0xE030},
    {"material-lock", Icons::kMaterialFamily, 0xE897},
    {"material-lock-open", Icons::kMaterialFamily, 0xE898},
    {"material-more-vert", Icons::kMaterialFamily, 0xE5D4},
    {"material-open-in-new", Icons::kMaterialFamily, 0xE89E},
    {"material-pause", Icons::kMaterialFamily, 0xE034},
    {"material-play-arrow", Icons::kMaterialFamily, 0xE037},
    {"material-playlist-add", Icons::kMaterialFamily, 0xE03B},
    {"material-playlist-add-check", Icons::kMaterialFamily, 0xE065},
    {"material-playlist-play", Icons::kMaterialFamily, 0xE05F},
    {"material-queue-music", Icons::kMaterialFamily, 0xE03D},
    {"material-refresh", Icons::kMaterialFamily, 0xE5D5},
    {"material-share", Icons::kMaterialFamily, 0xE80D},
    {"material-shopping-cart", Icons::kMaterialFamily, 0xE8CC},
    {"material-star", Icons::kMaterialFamily, 0xE838},
    {"material-stars", Icons::kMaterialFamily, 0xE8D0},
    {"material-verified-user", Icons::kMaterialFamily, 0xE8E8},
    {"material-visibility", Icons::kMaterialFamily, 0xE8F4},
    {"material-visibility-off", Icons::kMaterialFamily, 0xE8F5},
    {"ion-md-link", Icons::kIoniconsFamily, 0xF22E},
    {"material-arrow-back-ios", Icons::kMaterialFamily, 0xE5E0},
    {"ri-more-2-line", Icons::kRemixFamily, 0xEF77},
    {"material-content-copy", Icons::kMaterialFamily, 0xE14D},
    {"ri-share-circle-line", Icons::kRemixFamily, 0xF0F6},
    {"ri-share-fill", Icons::kRemixFamily, 0xF0F7},
    {"ri-skip-right-line", Icons::kRemixFamily, 0xF365},
    {"ri-external-link-line", Icons::kRemixFamily, 0xECAF},
    {"ri-movie-2-line", Icons::kRemixFamily, 0xEF7F},
    {"material-cancel", Icons::kMaterialFamily, 0xE5C9},
    {"material-check-circle", Icons::kMaterialFamily, 0xE86C},
    // The trading screens' bars.
    {"material-call-received", Icons::kMaterialFamily, 0xE0B5},
    {"material-call-made", Icons::kMaterialFamily, 0xE0B2},
    {"material-swap-horiz", Icons::kMaterialFamily, 0xE8D4},
    {"ri-more-fill", Icons::kRemixFamily, 0xEF78},
    // Fan mail.
    {"ri-send-plane-fill", Icons::kRemixFamily, 0xF0D9},
    {"ri-chat-new-line", Icons::kRemixFamily, 0xEB63},
    {"ri-check-double-line", Icons::kRemixFamily, 0xEB79},
    {"ri-arrow-right-line", Icons::kRemixFamily, 0xEA6C},
    {"ri-refresh-line", Icons::kRemixFamily, 0xF064},
    // The wallet.
    {"ri-arrow-right-up-line", Icons::kRemixFamily, 0xEA70},
    {"ri-arrow-left-down-line", Icons::kRemixFamily, 0xEA5E},
    {"ri-arrow-up-down-line", Icons::kRemixFamily, 0xEA74},
    {"ri-checkbox-blank-circle-line", Icons::kRemixFamily, 0xEB7D},
    {"ri-checkbox-blank-circle-fill", Icons::kRemixFamily, 0xEB7C},
    {"ri-key-2-line", Icons::kRemixFamily, 0xEE6F},
    {"ri-map-pin-line", Icons::kRemixFamily, 0xEF14},
    // Collectible details.
    {"ion-ios-musical-notes", Icons::kIoniconsFamily, 0xF46C},
    {"ion-ios-lock", Icons::kIoniconsFamily, 0xF1B0},
    {"ion-ios-information-circle-outline", Icons::kIoniconsFamily, 0xF19F},
};

// The catalogue as a hash, so a lookup does not scan the array. Callers get a reference to the one
// shared copy, which is const and stays unchanged once filled.
const QHash<QString, IconGlyph> &table()
{
    // The lambda runs once, on the first call; the language makes other threads wait until the
    // initialisation is done.
    static const QHash<QString, IconGlyph> t = [] {
        QHash<QString, IconGlyph> h;
        // insert() overwrites, so if a name were listed twice the later row would win here, while
        // names() would list it twice.
        for (const Entry &e : kEntries)
            h.insert(QString::fromLatin1(e.name), IconGlyph{QString::fromLatin1(e.family), e.codePoint});
        return h;
    }();
    return t;
}

} // namespace

// Turns the code point into UTF-16 text. A value up to 0xFFFF, such as 0xEA60, becomes one QChar;
// a larger one would become a surrogate pair. A default-built glyph has code point 0 and gives a
// string holding one null character, not an empty string.
QString IconGlyph::text() const
{
    // fromUcs4 reads a pointer and a length; the array is not terminated, so the length of 1 must
    // be passed.
    const char32_t cp[] = {codePoint};
    return QString::fromUcs4(cp, 1);
}

// Runs once, when instance() is first called. Code that uses only the static lookup() never gets
// here and has to have the fonts loaded some other way.
Icons::Icons(QObject *parent) : QObject(parent)
{
    // The icon fonts are bundled with the text faces and load with them.
    ThemeFonts::ensureLoaded();
}

// Exact, case-sensitive search. The glyph is returned by value, so the caller holds no reference
// into the table, and an unknown name gives nullopt instead of a fallback picture.
std::optional<IconGlyph> Icons::lookup(const QString &name)
{
    const auto it = table().constFind(name);
    if (it == table().constEnd())
        return std::nullopt;
    return *it;
}

// Names in array order, not hash order, so the list is the same on every run. It is built anew on
// each call.
QStringList Icons::names()
{
    QStringList n;
    for (const Entry &e : kEntries)
        n.append(QString::fromLatin1(e.name));
    return n;
}

// For "material-close" this is the one-character string U+E5CD. An unknown name gives an empty
// string, so a view draws nothing instead of a wrong sign.
QString Icons::glyph(const QString &name) const
{
    const auto g = lookup(name);
    return g ? g->text() : QString();
}

// The partner of glyph(): for "material-close" it gives "Material Icons". Drawing the glyph in
// another family would show a different picture or a missing-glyph box.
QString Icons::family(const QString &name) const
{
    const auto g = lookup(name);
    return g ? g->family : QString();
}

// Created on first use and never deleted, so the reference holds until the process ends, even
// while other statics are being destroyed.
Icons &Icons::instance()
{
    static Icons *s = new Icons;
    return *s;
}

// The factory the QML engine calls for the singleton. Both arguments go unused because every
// engine receives the same object.
Icons *Icons::create(QQmlEngine *, QJSEngine *)
{
    Icons *s = &instance();
    // Without this an engine could take ownership of the returned object and delete it, leaving
    // other engines and C++ callers with a dangling reference.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}
