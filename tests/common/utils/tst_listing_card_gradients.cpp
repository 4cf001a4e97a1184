/*
 * Checks the table of named gradients behind the listing cards, from its raw rows to the painted
 * pixels. The name list below fixes the expected order, and the row tests compare the table with
 * it by index, while a few rows are checked again with exact colours. Later tests cover the random
 * pick, the conversion of a row to a QLinearGradient, and a QML box that picks a row and paints
 * it. The table is one shared object, so tests may compare rows by address.
 */
#include "support/test_registry.h"
#include "common/utils/listing_card_gradients.h"
#include "support/qml_harness.h"

#include <QQuickItem>
#include <QSet>
#include <QtTest>

namespace {

// The position in this list is the expected index in the table, so inserting or moving a name
// shifts every row after it. The diagonal expected for a row also depends on its index.
const char *const kNames[] = {
    "Blush", "Back to the future", "Green and blue", "Back to earth", "Clear sky", "Timber", "Fresh turboscent",
    "Virgin America", "Turquoise flow", "Instagram", "Atlas", "Endless river", "Predawn", "Purple bliss",
    "Crazy orange I", "Between the clouds", "Shore", "Cheer up emo kid", "Amethyst", "Man of steel", "Neon life",
    "Starfall", "Dance to forget", "Virgin", "Dirty fog", "Candy", "Autumn", "Nelson", "Kyoto", "Sirius tamed",
    "Blurry beach", "Day tripper", "Miaka", "Influenza", "Calm darya", "Moonrise", "Peach", "Dracula", "Opa",
    "Sea blizz", "Shroom haze", "Moss", "Bora bora", "Venice blue", "Electric violet", "Kashmir", "Pinky", "Stripe",
    "Aqua marine", "Bloody Mary", "Rose Water", "Horizon", "Monte Carlo", "Emerald Water", "Harmonic Energy",
    "Noon to Dusk", "Hazel", "Sea Blue", "Purple Love", "Sel", "Anamnisar", "Windy", "Megatron", "JShine",
    "Evening Sunshine", "Cool Sky", "Memariani", "Azur Lane", "Metapolis", "Kyoo Pal", "Kye Meh", "By Design",
    "Red Sunset", "Pun Yeta", "Sublime Light", "Digital Water", "Velvet Sun", "Summer", "Relay", "Mello", "Mini",
    "Vice City", "Mild", "Ibiza Sunset", "Azure Pop", "Dania", "Grapefruit Sunset",
};

// Matched by exact spelling. A name changed in the list above but not here would make its row
// expect only two colours.
const QSet<QString> kThreeColourRows{"Monte Carlo", "Hazel",    "Megatron",  "JShine",
                                     "Cool Sky",    "Memariani", "Azur Lane", "Red Sunset"};

} // namespace

class ListingCardGradientsTest : public QObject {
    Q_OBJECT

private slots:
    void rows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("threeColours");
        QTest::addColumn<QPointF>("begin");
        QTest::addColumn<QPointF>("end");
        int i = 0;
        for (const char *name : kNames) {
            // Rows 1 to 49, up to "Aqua marine", run from top left to bottom right. From "Bloody
            // Mary" on they run from top right to bottom left. Corners are given as -1 to 1 on
            // each axis, with -1 at the left and the top.
            const bool fromTopLeft = i < 49;
            QTest::addRow("%02d %s", i + 1, name)
                << i << QString::fromUtf8(name) << kThreeColourRows.contains(QString::fromUtf8(name))
                << (fromTopLeft ? QPointF(-1, -1) : QPointF(1, -1)) << (fromTopLeft ? QPointF(1, 1) : QPointF(-1, 1));
            ++i;
        }
    }

    void rows()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(bool, threeColours);
        QFETCH(QPointF, begin);
        QFETCH(QPointF, end);
        const auto &table = ListingCardGradients::gradientColors();
        // Checked before the lookup, so a wrong row count is reported as such and does not first
        // surface as an out-of-range index.
        QCOMPARE(table.size(), std::size_t(87));
        const GradientColor &g = table.at(index);
        QCOMPARE(g.name, name);
        QCOMPARE(g.hasThirdColor(), threeColours);
        QCOMPARE(g.begin, begin);
        QCOMPARE(g.end, end);
        // Only the start of "Predawn" is see-through.
        QCOMPARE(g.firstColor.alpha(), name == u"Predawn" ? 0x0F : 0xFF);
        QCOMPARE(g.secondColor.alpha(), 0xFF);
        // The third colour may be absent, so it is read only where one is expected. The
        // hasThirdColor() comparison above has already ended the test if the row disagrees.
        if (threeColours)
            QCOMPARE(g.thirdColor->alpha(), 0xFF);
    }

    void tellingRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRgb>("first");
        QTest::addColumn<QRgb>("second");
        // Zero can stand for "none" because a real third colour is opaque and so never zero.
        QTest::addColumn<QRgb>("third");  // 0: none
        // QTest needs each value to have exactly the column's type. QRgb is unsigned, hence the u
        // suffix, without which 0 and 0x0FFFA17F would be plain ints.
        QTest::newRow("1") << 1 << "Blush" << 0xFFB24592u << 0xFFF15F79u << 0u;
        QTest::newRow("13") << 13 << "Predawn" << 0x0FFFA17Fu << 0xFF00223Eu << 0u;
        QTest::newRow("49") << 49 << "Aqua marine" << 0xFF1A2980u << 0xFF26D0CEu << 0u;
        QTest::newRow("50") << 50 << "Bloody Mary" << 0xFFFF512Fu << 0xFFDD2476u << 0u;
        QTest::newRow("53") << 53 << "Monte Carlo" << 0xFFCC95C0u << 0xFFDBD4B4u << 0xFF7AA1D2u;
        QTest::newRow("66") << 66 << "Cool Sky" << 0xFF2980B9u << 0xFF6DD5FAu << 0xFFFFFFFFu;
        QTest::newRow("87") << 87 << "Grapefruit Sunset" << 0xFFE96443u << 0xFF904E95u << 0u;
    }

    void tellingRows()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QRgb, first);
        QFETCH(QRgb, second);
        QFETCH(QRgb, third);
        // Rows are numbered from 1 in the data and from 0 in the table.
        const GradientColor &g = ListingCardGradients::gradientColors().at(row - 1);
        QCOMPARE(g.name, name);
        QCOMPARE(g.firstColor.rgba(), first);
        QCOMPARE(g.secondColor.rgba(), second);
        QCOMPARE(g.hasThirdColor(), third != 0);
        if (third != 0)
            QCOMPARE(g.thirdColor->rgba(), third);
    }

    void tableIsBuiltOnce()
    {
        // Comparing addresses, not contents, shows that both calls return the same table and not
        // an equal copy.
        QCOMPARE(&ListingCardGradients::gradientColors(), &ListingCardGradients::gradientColors());
    }

    void randomPicksEveryRow()
    {
        const auto &table = ListingCardGradients::gradientColors();
        QSet<QString> seen;
        // 87 rows: after 5000 uniform draws the chance that one is missing is below 1e-26.
        for (int i = 0; i < 5000; ++i) {
            const GradientColor &g = ListingCardGradients::getRandomGradientColor();
            // The pick must be a reference into the table itself; a copy of a row would lie
            // outside this address range.
            QVERIFY(&g >= table.data() && &g < table.data() + table.size());
            seen.insert(g.name);
        }
        // The set counts distinct names, so this also requires that no two rows share a name.
        QCOMPARE(seen.size(), 87);
    }

    // The -1 to 1 corners are mapped onto the box: (-1, -1) becomes (10, 20), (1, 1) becomes (210,
    // 120) and (1, -1) becomes (210, 20).
    void painting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("finalStop");
        QTest::addColumn<QRgb>("endColor");
        // The theme's primary background, the same in both themes.
        const QRgb background = 0xFF111111;
        // Box (10, 20) 200 × 100.
        QTest::newRow("two colours fade into the page") << "Blush" << QPointF(10, 20) << QPointF(210, 120)
                                                        << background;
        QTest::newRow("three colours, other diagonal") << "Cool Sky" << QPointF(210, 20) << QPointF(10, 120)
                                                       << 0xFFFFFFFFu;
        QTest::newRow("other diagonal, two colours") << "Grapefruit Sunset" << QPointF(210, 20) << QPointF(10, 120)
                                                     << background;
    }

    void painting()
    {
        QFETCH(QString, name);
        QFETCH(QPointF, start);
        QFETCH(QPointF, finalStop);
        QFETCH(QRgb, endColor);
        const auto &table = ListingCardGradients::gradientColors();
        const auto it = std::find_if(table.begin(), table.end(), [&](const GradientColor &g) { return g.name == name; });
        // Ends the test on an unknown name before the iterator is used.
        QVERIFY(it != table.end());
        const QColor background = ListingCardGradients::primaryBackground();
        QCOMPARE(background.rgba(), 0xFF111111u);
        const QLinearGradient lg = it->toLinearGradient(QRectF(10, 20, 200, 100), background);
        QCOMPARE(lg.start(), start);
        QCOMPARE(lg.finalStop(), finalStop);
        const QGradientStops stops = lg.stops();
        // There are three stops even for a two-colour row: the page background takes the last
        // place, and a third colour replaces it where there is one.
        QCOMPARE(stops.size(), 3);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(stops[0], (QGradientStop{0.0, it->firstColor}));
        QCOMPARE(stops[1], (QGradientStop{0.5, it->secondColor}));
        QCOMPARE(stops[2].first, 1.0);
        QCOMPARE(stops[2].second.rgba(), endColor);
    }

    void viewsGetRowsAndPaintThem()
    {
        QmlHarness qml;
        // The properties read the table, a random pick and the box's own gradient from QML, so C++
        // can check afterwards what a view gets to see. Colour channels in QML run from 0 to 1,
        // hence the scaling of the alpha to 255.
        QQuickItem *box = qml.createInWindow(R"(
import QtQuick
import Ondrix.Common
ListingCardGradientBox {
    property var all: ListingCardGradients.gradientColors
    property var picked: ListingCardGradients.getRandomGradientColor()
    property string pickedName: picked.name
    property color pickedEnd: picked.endColor(ListingCardGradients.primaryBackground)
    property string ownName: gradientColor.name
    property string firstName: all[0].name
    property real lastBeginX: all[86].begin.x
    property bool predawnHasThird: all[12].hasThirdColor
    property int predawnAlpha: Math.round(all[12].firstColor.a * 255)
}
)", QSize(200, 100));
        QVERIFY2(box, qPrintable(qml.messages().join(u'\n')));
        QCOMPARE(box->property("all").toList().size(), 87);
        QCOMPARE(box->property("firstName").toString(), QStringLiteral("Blush"));
        QCOMPARE(box->property("lastBeginX").toDouble(), 1.0);
        QCOMPARE(box->property("predawnHasThird").toBool(), false);
        QCOMPARE(box->property("predawnAlpha").toInt(), 0x0F);
        // Both rows were picked at random, so only the presence of a name can be checked, not
        // which one it is.
        QVERIFY(!box->property("pickedName").toString().isEmpty());
        QVERIFY(!box->property("ownName").toString().isEmpty());
        QVERIFY(box->property("pickedEnd").value<QColor>().isValid());

        // The box holds its gradient for its whole life.
        const QString own = box->property("ownName").toString();
        // A change of size must not cause a new pick. The original size is restored afterwards
        // because the pixel positions below assume 200 × 100.
        box->setSize(QSizeF(150, 80));
        QCOMPARE(box->property("ownName").toString(), own);
        box->setSize(QSizeF(200, 100));

        // Painted: the top-left start of a two-colour row shows its first colour,
        // the opposite corner the page background.
        QTRY_VERIFY(qml.window()->isExposed());
        const QVariant blush = QVariant::fromValue(ListingCardGradients::gradientColors().front());
        // Replaces the random gradient with the first row, so that the expected pixels are known.
        box->setProperty("gradientColor", blush);
        const QImage image = qml.window()->grabWindow();
        QVERIFY(!image.isNull());
        // The grabbed image can be larger than the window on a high-density screen, so positions
        // are scaled: (2, 2) becomes (4, 4) in an image of 400 × 200.
        const QColor topLeft = image.pixelColor(image.width() * 2 / 200, image.height() * 2 / 100);
        const QColor bottomRight = image.pixelColor(image.width() * 197 / 200, image.height() * 97 / 100);
        QVERIFY2(std::abs(topLeft.red() - 0xB2) < 12 && std::abs(topLeft.blue() - 0x92) < 12,
                 qPrintable(topLeft.name()));
        // The sample lies just short of the corner, where a little of the second colour remains.
        // Red is still about 8 above 0x11 there, which the tolerance of 12 allows for.
        QVERIFY2(std::abs(bottomRight.red() - 0x11) < 12 && std::abs(bottomRight.green() - 0x11) < 12,
                 qPrintable(bottomRight.name()));
        // Bindings that fail in QML only log a warning, so an empty message list is part of the
        // result.
        QVERIFY2(qml.messages().isEmpty(), qPrintable(qml.messages().join(u'\n')));
    }
};

ONDRIX_TEST_MAIN(ListingCardGradientsTest)
#include "tst_listing_card_gradients.moc"
