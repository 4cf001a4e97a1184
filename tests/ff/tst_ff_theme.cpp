// Theme: the two colour tables, the three base styles and their override, the
// stored mode, the switch between light and dark, the contrast of text on its
// backgrounds in both tables, and the bundled faces.

#include "support/test_registry.h"
#include "ff/ff_theme.h"
#include "ff/theme_controller.h"

#include <QCoroTask>
#include <QFontDatabase>
#include <QFontInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QResource>
#include <QSignalSpy>
#include <QPainter>
#include <QImage>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// The relative luminance of an opaque colour (WCAG 2).
double wcagLuminance(const QColor &c)
{
    // Undoes the sRGB gamma, so that the weights below apply to linear light. A stored 0.5 becomes
    // about 0.214; weighting stored values directly would make mid tones look too bright and give
    // wrong ratios. Near black the curve is a straight line, and both branches meet at about
    // 0.0031 for v = 0.04045.
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so white gives 1 and black gives 0. Alpha takes no part, which is
    // why a translucent colour has to go through drawnOver first.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// `over` drawn with its alpha on the opaque `under`.
QColor drawnOver(const QColor &over, const QColor &under)
{
    // Mixes channel by channel: alpha 0xF8 is 248 / 255, about 0.973, so some 2.7 percent of
    // `under` shows through. The result is opaque, because fromRgbF defaults to full alpha, and
    // the alpha of `under` is ignored.
    const double a = over.alphaF();
    return QColor::fromRgbF(float(over.redF() * a + under.redF() * (1 - a)),
                            float(over.greenF() * a + under.greenF() * (1 - a)),
                            float(over.blueF() * a + under.blueF() * (1 - a)));
}

double wcagContrast(const QColor &a, const QColor &b)
{
    const double la = wcagLuminance(a), lb = wcagLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The stored mode in FFTheme and the ThemeController singleton outlive a single test, and Qt Test
// runs the slots in the order they are declared. Tests that change the mode or the system override
// therefore put them back at their end, and modeSwitchesTheTableInForce relies on finding the
// System mode. Keep both habits when adding or moving a test.
class TestFFTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tablesDifferInFourColoursOnly()
    {
        const FFTheme &light = FFTheme::forBrightness(false);
        const FFTheme &dark = FFTheme::forBrightness(true);
        const QStringList names = FFTheme::colorNames();
        // The count and three fixed positions notice a name that is added, dropped or moved, even
        // when both tables change alike and the comparison below would still pass.
        QCOMPARE(names.size(), 75);
        QCOMPARE(names.first(), QStringLiteral("primary"));
        QCOMPARE(names.at(12), QStringLiteral("accent4"));
        QCOMPARE(names.last(), QStringLiteral("selectedChatBackground"));
        QStringList differing;
        for (const QString &name : names) {
            // Checked before comparing, because a name missing from both tables would give two
            // invalid colours, which are equal and would pass as "no difference".
            QVERIFY2(light.color(name).isValid(), qPrintable(name));
            if (light.color(name) != dark.color(name))
                differing << name;
        }
        // The list is in the order of colorNames(), since the loop collects it that way;
        // reordering the table means reordering this list too.
        QCOMPARE(differing, (QStringList{QStringLiteral("accent4"), QStringLiteral("freeSongText"),
                                         QStringLiteral("promotedSongText"), QStringLiteral("nFTSongText")}));
        // An unknown name gives an invalid colour instead of some default, which is what makes the
        // validity check in the loop meaningful.
        QVERIFY(!light.color(QStringLiteral("noSuchColour")).isValid());
    }

    // Values are 0xAARRGGBB with alpha first: 0xCCFFFFFF is white at 204 / 255, or 80 percent. The
    // rows include the four colours that differ between the tables and several translucent ones,
    // where a lost or misplaced alpha byte would show.
    void colourValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("light");
        QTest::addColumn<uint>("dark");
        QTest::newRow("primary") << "primary" << 0xFFFF0057u << 0xFFFF0057u;
        QTest::newRow("lightGrayWithLowOpacity") << "lightGrayWithLowOpacity" << 0x0D575757u << 0x0D575757u;
        QTest::newRow("primaryBackgroundLighter") << "primaryBackgroundLighter" << 0x80111111u << 0x80111111u;
        QTest::newRow("accent4") << "accent4" << 0xCCFFFFFFu << 0xB2262D34u;
        // Fully transparent is still a valid colour. An invalid QColor reads as opaque black,
        // 0xFF000000, so a missing entry cannot pass this row.
        QTest::newRow("transparent") << "transparent" << 0x00000000u << 0x00000000u;
        QTest::newRow("freeSongText") << "freeSongText" << 0xFF4CAF50u << 0xFF54D888u;
        QTest::newRow("promotedSongText") << "promotedSongText" << 0xFF009688u << 0xFF02840Fu;
        QTest::newRow("nFTSongText") << "nFTSongText" << 0xFF3F51B5u << 0xFF5162F9u;
        QTest::newRow("dropupBackground") << "dropupBackground" << 0xF8111111u << 0xF8111111u;
        QTest::newRow("amountGreen") << "amountGreen" << 0xFF22C55Du << 0xFF22C55Du;
        QTest::newRow("darkerPrimaryTransparent") << "darkerPrimaryTransparent" << 0xCCD4024Au << 0xCCD4024Au;
        QTest::newRow("textTurquoise") << "textTurquoise" << 0xFF27B4AFu << 0xFF27B4AFu;
    }

    void colourValues()
    {
        QFETCH(QString, name);
        // QTEST fetches the expected value from the named column itself, so "light" and "dark"
        // need no QFETCH.
        QTEST(uint(FFTheme::forBrightness(false).color(name).rgba()), "light");
        QTEST(uint(FFTheme::forBrightness(true).color(name).rgba()), "dark");
    }

    // Text colours against the backgrounds the views draw them on, in both
    // tables: 4.5 to 1 at least (WCAG AA for body text). A translucent
    // background counts as drawn over the page's own background.
    void textIsReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background");
        // Add a pair here when a view starts to draw a text colour on another background. The loop
        // below runs it against both tables, so these 30 pairs make 60 rows.
        const QList<std::pair<const char *, const char *>> pairs = {
            {"primaryText", "primaryBackground"},
            {"primaryText", "secondaryBackground"},
            {"primaryText", "inputFieldBackground"},
            {"primaryText", "background19"},
            {"primaryText", "background1B"},
            {"primaryText", "background20"},
            {"primaryText", "background30"},
            {"primaryText", "darkBlueBackground"},
            {"primaryText", "dropupBackground"},
            {"primaryText", "darkerPrimary"},
            {"info", "primaryBackground"},
            {"alternate", "inputFieldBackground"},
            {"primaryButtonText", "primaryButtonBackground"},
            {"tertiary", "primaryBackground"},
            {"tertiaryLighter", "primaryBackground"},
            {"accentText", "primaryBackground"},
            {"accentText", "inputFieldBackground"},
            {"text84", "primaryBackground"},
            {"text7C", "primaryBackground"},
            {"text87", "primaryBackground"},
            {"text94", "primaryBackground"},
            {"text94", "background1B"},
            {"unreadChatMessageText", "primaryBackground"},
            {"error", "primaryBackground"},
            {"amountRed", "primaryBackground"},
            {"amountGreen", "primaryBackground"},
            {"goldenColor", "primaryBackground"},
            {"textTurquoise", "primaryBackground"},
            {"freeSongText", "primaryBackground"},
            {"primaryButtonText", "ticketCard"},
        };
        for (const bool dark : {false, true}) {
            // The row name begins with the table, so that a failure tells which of the two breaks
            // the limit; without it the same pair would appear twice under one name.
            for (const auto &[text, background] : pairs)
                QTest::addRow("%s: %s on %s", dark ? "dark" : "light", text, background)
                    << dark << QString::fromLatin1(text) << QString::fromLatin1(background);
        }
    }

    void textIsReadable()
    {
        QFETCH(bool, dark);
        QFETCH(QString, text);
        QFETCH(QString, background);
        const FFTheme &theme = FFTheme::forBrightness(dark);
        const QColor fg = theme.color(text);
        QVERIFY(fg.isValid());
        // wcagLuminance ignores alpha, so a translucent text colour would be rated as stronger
        // than it looks. Such a colour would first have to be drawn over its background.
        QCOMPARE(fg.alpha(), 255);
        // Flattens translucent backgrounds such as dropupBackground. An opaque one comes out as it
        // went in, so both kinds share this path.
        const QColor bg = drawnOver(theme.color(background), theme.primaryBackground());
        const double ratio = wcagContrast(fg, bg);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 to 1").arg(ratio, 0, 'f', 2)));
    }

    // Reads the same entries in three ways: through the base class, through the concrete theme and
    // by name. A getter wired to the wrong entry makes two of them disagree.
    void namedGettersMatchTheTable()
    {
        const LightModeTheme light;
        const FFTheme &asBase = light;
        // 248 is 0xF8, the alpha byte of dropupBackground in colourValues_data.
        QCOMPARE(asBase.dropupBackground().alpha(), 248);
        QCOMPARE(asBase.promotedSongText(), light.promotedSongText());
        // Two differently named entries share one value across the tables. The dark
        // promotedSongText is 0xFF02840F in colourValues_data, so the light freeSongBackground
        // must be that green as well.
        QCOMPARE(DarkModeTheme().promotedSongText(), light.freeSongBackground());
        QCOMPARE(light.color(QStringLiteral("inputFieldBackground")), light.inputFieldBackground());
    }

    void baseStyles()
    {
        const FFTheme &theme = FFTheme::forBrightness(true);
        const TextStyle body = theme.bodyMedium();
        const TextStyle title = theme.titleSmall();
        const TextStyle label = theme.labelMedium();
        // This is the family name the styles ask for, not the face that gets drawn:
        // themeFamilyResolvesToABundledFace shows it resolving to Noto Sans.
        for (const TextStyle &s : {body, title, label})
            QCOMPARE(s.fontFamily, QStringLiteral("RocGrotesk"));
        QCOMPARE(body.fontSize, 14.0);
        QCOMPARE(body.fontWeight, 400);
        QCOMPARE(body.color.rgba(), 0xFFFFFFFFu);
        QCOMPARE(title.fontSize, 16.0);
        QCOMPARE(title.fontWeight, 500);
        QCOMPARE(title.color.rgba(), 0xFFFFFFFFu);
        QCOMPARE(label.fontWeight, 400);
        QCOMPARE(label.color.rgba(), 0xFF575757u); // the one grey base style
        QCOMPARE(theme.typography().bodyMedium(), body);
        // The styles may match between the tables because the label's grey is not among the four
        // colours that differ.
        QCOMPARE(FFTheme::forBrightness(false).labelMedium(), label);
    }

    void overrideReplacesOnlyWhatIsGiven()
    {
        const TextStyle base = FFTheme::forBrightness(false).bodyMedium();
        TextStyle other = base;
        other.fontFamily = QStringLiteral("Other");

        // Naming just the family must restore `base` exactly: the family is replaced, while size,
        // weight, colour and the rest come from the style passed in.
        TextStyle same = TextStyleHelper::override(other, QStringLiteral("RocGrotesk"));
        QCOMPARE(same, base);

        // Fields left out of the braces keep the base's values. C++ wants designators in the order
        // the members are declared, so reordering the struct's members breaks calls that give
        // several of them.
        const TextStyle tall = TextStyleHelper::override(base, QStringLiteral("RocGrotesk"), {.lineHeight = 1.2});
        QCOMPARE(tall.lineHeight, std::optional<double>(1.2));
        QCOMPARE(tall.fontSize, base.fontSize);
        QCOMPARE(tall.fontWeight, base.fontWeight);
        QCOMPARE(tall.color, base.color);

        // QColor built from a plain number drops the alpha byte and is opaque, which fits here
        // because the value starts with 0xFF. A translucent override would need QColor::fromRgba.
        const TextStyle all = TextStyleHelper::override(
            base, QStringLiteral("RocGrotesk"),
            {.color = QColor(0xFF999999), .decoration = TextDecoration::Underline, .fontSize = 12.5, .fontWeight = 300});
        QCOMPARE(all.color.rgba(), 0xFF999999u);
        QCOMPARE(all.decoration, TextDecoration::Underline);
        QCOMPARE(all.fontSize, 12.5);
        QCOMPARE(all.fontWeight, 300);
        // Neither the base nor the override gives a line height, so it stays absent instead of
        // turning into a number.
        QVERIFY(!all.lineHeight);
        QVERIFY(all.font().underline());
        // The numeric weight 300 has to reach the QFont itself, where Qt 6 calls it Light.
        QCOMPARE(all.font().weight(), QFont::Light);
    }

    // Absent and empty are separate rows because the column is an optional: no stored value is one
    // case, a stored empty text another. Both fall back to System, as does text that is neither
    // "true" nor "false".
    void storedMode_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<ThemeMode>("mode");
        QTest::newRow("absent") << std::optional<QString>() << ThemeMode::System;
        QTest::newRow("true") << std::optional<QString>(QStringLiteral("true")) << ThemeMode::Dark;
        QTest::newRow("false") << std::optional<QString>(QStringLiteral("false")) << ThemeMode::Light;
        QTest::newRow("not a bool") << std::optional<QString>(QStringLiteral("dark")) << ThemeMode::System;
        QTest::newRow("empty") << std::optional<QString>(QString()) << ThemeMode::System;
    }

    void storedMode()
    {
        QFETCH(std::optional<QString>, stored);
        QString askedKey;
        // A coroutine lambda keeps its captures in the lambda object, not in the coroutine.
        // `reader`, `askedKey` and `stored` must therefore live until the task ends, which waitFor
        // ensures by blocking here.
        auto reader = [&](const QString &key) -> QCoro::Task<std::optional<QString>> {
            askedKey = key;
            co_return stored;
        };
        // Starts from Dark, so that the rows expecting System prove that initialize() replaces an
        // earlier mode instead of leaving it in place.
        FFTheme::setStoredThemeMode(QStringLiteral("true"));
        QCoro::waitFor(FFTheme::initialize(reader));
        // A saved choice is found under this exact key, so changing it would make the app forget
        // the modes users have already stored.
        QCOMPARE(askedKey, QStringLiteral("__theme_mode__"));
        QTEST(FFTheme::themeMode(), "mode");
        FFTheme::setStoredThemeMode(std::nullopt);
    }

    void modeSwitchesTheTableInForce()
    {
        ThemeController &c = ThemeController::instance();
        QCOMPARE(c.themeMode(), ThemeMode::System); // read before any stored mode
        // Pins the system side to light, so that the result does not depend on the colour scheme
        // of the machine running the test.
        c.setSystemDarkOverride(false);
        QVERIFY(!c.isDark());
        QCOMPARE(FFTheme::of().freeSongText().rgba(), 0xFF4CAF50u);

        // Created after the first override, so that the count starts at zero whatever that call
        // emitted.
        QSignalSpy changed(&c, &ThemeController::themeChanged);
        c.setSystemDarkOverride(true); // following the system: the system turned dark
        QCOMPARE(changed.count(), 1);
        QCOMPARE(FFTheme::of().freeSongText().rgba(), 0xFF54D888u);
        QCOMPARE(c.property("freeSongText").value<QColor>().rgba(), 0xFF54D888u);

        // The system override is still dark at this point, so a light table can come from the
        // chosen mode alone.
        c.setThemeMode(ThemeMode::Light); // a chosen mode ignores the system
        QCOMPARE(changed.count(), 2);
        QVERIFY(!FFTheme::of().isDark());
        c.setThemeMode(ThemeMode::Dark);
        c.setSystemDarkOverride(false);
        QVERIFY(FFTheme::of().isDark());
        // Two setters ran since the count was 2, yet one signal came: Light to Dark changed the
        // table, while the system turning light under a fixed Dark mode changed nothing.
        QCOMPARE(changed.count(), 3);

        c.setThemeMode(ThemeMode::System);
        c.setSystemDarkOverride(std::nullopt);
    }

    // Views read a colour as FFTheme.<name>: each name of the table is a
    // property of the theme singleton, follows the table in force and tells
    // its bindings when the theme changes.
    void everyColourIsAPropertyOfTheTableInForce_data()
    {
        QTest::addColumn<QString>("name");
        // The rows come from the table itself, so a new colour without a matching property fails
        // here without anyone editing this test.
        for (const QString &name : FFTheme::colorNames())
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyColourIsAPropertyOfTheTableInForce()
    {
        QFETCH(QString, name);
        ThemeController &c = ThemeController::instance();
        const QMetaObject *meta = c.metaObject();
        const int index = meta->indexOfProperty(qPrintable(name));
        QVERIFY2(index >= 0, "no property");
        const QMetaProperty property = meta->property(index);
        QCOMPARE(property.metaType(), QMetaType::fromType<QColor>());
        // A QML binding re-evaluates when the notify signal of the property fires. With another
        // signal, or none, views would keep the old colour after a switch.
        QCOMPARE(property.notifySignal(), QMetaMethod::fromSignal(&ThemeController::themeChanged));
        for (const bool dark : {false, true}) {
            // Sets a definite mode instead of the system override, so the table in force is known
            // for both passes.
            c.setThemeMode(dark ? ThemeMode::Dark : ThemeMode::Light);
            QCOMPARE(property.read(&c).value<QColor>().rgba(), FFTheme::forBrightness(dark).color(name).rgba());
        }
        c.setThemeMode(ThemeMode::System);
    }

    void themeFamilyResolvesToABundledFace()
    {
        // The fonts ship inside the library, uncompressed so they are read in place.
        for (const char *name : {"NotoSans_300Light.ttf", "NotoSans_900Black.ttf", "remixicon.ttf", "ionicons.ttf"}) {
            const QResource font(QStringLiteral(":/ondrix/fonts/") + QLatin1String(name));
            // The size limit catches an empty or stub file that would still count as a valid
            // resource; the file name is the failure message.
            QVERIFY2(font.isValid() && font.size() > 100'000, name);
            QCOMPARE(font.compressionAlgorithm(), QResource::NoCompression);
            QVERIFY(font.data());
        }
        // Must come before the family lookups, which see just the fonts registered so far. The
        // emoji test calls it again in the same process, so repeated calls have to be harmless.
        ThemeFonts::ensureLoaded();
        QVERIFY(QFontDatabase::hasFamily(QStringLiteral("remixicon")));
        TextStyle light = TextStyleHelper::override(FFTheme::of().bodyMedium(), QStringLiteral("RocGrotesk"),
                                                    {.fontWeight = 300});
        // QFontInfo reports the face that was matched, whereas QFont would merely repeat the
        // request.
        const QFontInfo info(light.font());
        QCOMPARE(info.family(), QStringLiteral("Noto Sans"));
        QCOMPARE(info.weight(), 300); // a real light face, not regular
        // The name without a space must resolve too, since the family the font database knows is
        // "Noto Sans".
        QCOMPARE(QFontInfo(QFont(QStringLiteral("NotoSans"))).family(), QStringLiteral("Noto Sans"));
        QFont bold(QStringLiteral("RocGrotesk"));
        // QFont::Black is 900; the match must reach the heaviest bundled face and not stop at a
        // bold one.
        bold.setWeight(QFont::Black);
        QCOMPARE(QFontInfo(bold).weight(), 900);
    }

    // The mint success toast ends with a party popper: it is drawn in colour
    // from the shipped emoji face, not as an empty box in the text face.
    void anEmojiInAToastIsDrawnInColour()
    {
        const QResource font(QStringLiteral(":/ondrix/fonts/NotoColorEmoji.ttf"));
        QVERIFY(font.isValid() && font.size() > 1'000'000);
        QCOMPARE(font.compressionAlgorithm(), QResource::NoCompression);
        ThemeFonts::ensureLoaded();
        QVERIFY(QFontDatabase::hasFamily(QStringLiteral("Noto Color Emoji")));
        // Asks for the text family on purpose: the emoji has to arrive through font fallback, as
        // it does when a toast mixes words and emoji.
        QFont face(QStringLiteral("RocGrotesk"));
        face.setPixelSize(32);
        const QString popper = QStringLiteral("\U0001F389");
        QImage drawn(64, 64, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so without the fill leftover memory could count as
        // colour.
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        painter.setFont(face);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, popper);
        painter.end();
        // A box or a missing glyph is black and white; the popper has colours.
        int coloured = 0;
        // hsvSaturation runs from 0 to 255 and is 0 for black, white and grey, so grey edge
        // smoothing adds nothing. More than 100 of the 4096 pixels must be clearly coloured.
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x)
                coloured += drawn.pixelColor(x, y).hsvSaturation() > 120;
        }
        QVERIFY2(coloured > 100, qPrintable(QString::number(coloured)));
    }

    void viewsReadColoursAndStyles()
    {
        // Declared before the component and the created object, so that it is destroyed after
        // them.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Ondrix.Kit
            QtObject {
                property color primary: FFTheme.primary
                property color freeText: FFTheme.freeSongText
                property real size: FFTheme.overrideStyle(FFTheme.bodyMedium(), "RocGrotesk", {fontSize: 18, fontWeight: 300}).fontSize
                property int weight: FFTheme.overrideStyle(FFTheme.labelMedium(), "RocGrotesk", {fontWeight: 300}).font.weight
                property color labelColor: FFTheme.labelMedium().color
            })", QUrl());
        // create() hands ownership to the caller and returns null when the QML does not compile or
        // an import is not found; errorString() then gives the cause.
        std::unique_ptr<QObject> o(component.create());
        QVERIFY2(o, qPrintable(component.errorString()));
        QCOMPARE(o->property("primary").value<QColor>().rgba(), 0xFFFF0057u);
        QCOMPARE(o->property("size").toDouble(), 18.0);
        QCOMPARE(o->property("weight").toInt(), 300);
        QCOMPARE(o->property("labelColor").value<QColor>().rgba(), 0xFF575757u);

        // The object is not created again: its binding has to pick up the new colour through
        // themeChanged, first for Light and then for Dark.
        ThemeController &c = ThemeController::instance();
        c.setThemeMode(ThemeMode::Light);
        QCOMPARE(o->property("freeText").value<QColor>().rgba(), 0xFF4CAF50u);
        c.setThemeMode(ThemeMode::Dark);
        QCOMPARE(o->property("freeText").value<QColor>().rgba(), 0xFF54D888u);
        c.setThemeMode(ThemeMode::System);
    }
};

// Font lookup and text painting need a QGuiApplication. The .moc include below is required because
// the Q_OBJECT class is defined in this .cpp.
ONDRIX_TEST_MAIN(TestFFTheme)
#include "tst_ff_theme.moc"
