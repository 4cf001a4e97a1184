/*
 * Turns a compiled-in list of colour rows into gradients that views can paint. The first request
 * for the table converts the raw rows into GradientColor values, and later requests share that one
 * vector. A row without a third colour stays open-ended: the caller supplies a background when it
 * asks for the stops. The QML singleton at the end wraps the same table and random pick, hands out
 * copies, and passes on the theme controller's change signal.
 */
#include "common/utils/listing_card_gradients.h"

#include "ff/theme_controller.h"


#include <random>
#include <QJSEngine>

namespace {

struct Row {
    const char *name;
    QRgb first;
    QRgb second;
    QRgb third;  // 0: none
};

// Rows up to this one run from the top-left corner, the rest from the top-right.
constexpr int kLastTopLeftRow = 49;

// Order matters: a row's place decides its direction in buildTable(), so a row inserted among the
// first 49 pushes the 49th over to the other diagonal. Appending at the end leaves the existing
// rows as they are.
constexpr Row kRows[] = {
    {"Blush", 0xFFB24592, 0xFFF15F79, 0},
    {"Back to the future", 0xFFC02425, 0xFFF0CB35, 0},
    {"Green and blue", 0xFFC2E59C, 0xFF64B3F4, 0},
    {"Back to earth", 0xFF00C9FF, 0xFF92FE9D, 0},
    {"Clear sky", 0xFF005C97, 0xFF363795, 0},
    {"Timber", 0xFFFC00FF, 0xFF00DBDE, 0},
    {"Fresh turboscent", 0xFFF1F2B5, 0xFF135058, 0},
    {"Virgin America", 0xFF7B4397, 0xFFDC2430, 0},
    {"Turquoise flow", 0xFF136A8A, 0xFF267871, 0},
    {"Instagram", 0xFF833AB4, 0xFFFD1D1D, 0},
    {"Atlas", 0xFFFEAC5E, 0xFF4BC0C8, 0},
    {"Endless river", 0xFF43CEA2, 0xFF185A9D, 0},
    {"Predawn", 0x0FFFA17F, 0xFF00223E, 0},
    {"Purple bliss", 0xFF360033, 0xFF0B8793, 0},
    {"Crazy orange I", 0xFFD38312, 0xFFA83279, 0},
    {"Between the clouds", 0xFF73C8A9, 0xFF373B44, 0},
    {"Shore", 0xFF70E1F5, 0xFFFFD194, 0},
    {"Cheer up emo kid", 0xFF556270, 0xFFFF6B6B, 0},
    {"Amethyst", 0xFF9D50BB, 0xFF6E48AA, 0},
    {"Man of steel", 0xFF780206, 0xFF061161, 0},
    {"Neon life", 0xFFB3FFAB, 0xFF12FFF7, 0},
    {"Starfall", 0xFFF0C27B, 0xFF4B1248, 0},
    {"Dance to forget", 0xFFFF4E50, 0xFFF9D423, 0},
    {"Virgin", 0xFFC9FFBF, 0xFFFFAFBD, 0},
    {"Dirty fog", 0xFFB993D6, 0xFF8CA6DB, 0},
    {"Candy", 0xFFD3959B, 0xFFBFE6BA, 0},
    {"Autumn", 0xFFDAD299, 0xFFB0DAB9, 0},
    {"Nelson", 0xFFF2709C, 0xFFFF9472, 0},
    {"Kyoto", 0xFFC21500, 0xFFFFC500, 0},
    {"Sirius tamed", 0xFFEFEFBB, 0xFFD4D3DD, 0},
    {"Blurry beach", 0xFFD53369, 0xFFCBAD6D, 0},
    {"Day tripper", 0xFFF857A6, 0xFFFF5858, 0},
    {"Miaka", 0xFFFC354C, 0xFF0ABFBC, 0},
    {"Influenza", 0xFFC04848, 0xFF480048, 0},
    {"Calm darya", 0xFF5F2C82, 0xFF49A09D, 0},
    {"Moonrise", 0xFFDAE2F8, 0xFFD6A4A4, 0},
    {"Peach", 0xFFED4264, 0xFFFFEDBC, 0},
    {"Dracula", 0xFFDC2424, 0xFF4A569D, 0},
    {"Opa", 0xFF3D7EAA, 0xFFFFE47A, 0},
    {"Sea blizz", 0xFF1CD8D2, 0xFF93EDC7, 0},
    {"Shroom haze", 0xFF5C258D, 0xFF4389A2, 0},
    {"Moss", 0xFF134E5E, 0xFF71B280, 0},
    {"Bora bora", 0xFF2BC0E4, 0xFFEAECC6, 0},
    {"Venice blue", 0xFF085078, 0xFF85D8CE, 0},
    {"Electric violet", 0xFF4776E6, 0xFF8E54E9, 0},
    {"Kashmir", 0xFF614385, 0xFF516395, 0},
    {"Pinky", 0xFFDD5E89, 0xFFF7BB97, 0},
    {"Stripe", 0xFF1FA2FF, 0xFFA6FFCB, 0},
    {"Aqua marine", 0xFF1A2980, 0xFF26D0CE, 0},
    {"Bloody Mary", 0xFFFF512F, 0xFFDD2476, 0},
    {"Rose Water", 0xFFE55D87, 0xFF5FC3E4, 0},
    {"Horizon", 0xFF003973, 0xFFE5E5BE, 0},
    {"Monte Carlo", 0xFFCC95C0, 0xFFDBD4B4, 0xFF7AA1D2},
    {"Emerald Water", 0xFF348F50, 0xFF56B4D3, 0},
    {"Harmonic Energy", 0xFF16A085, 0xFFF4D03F, 0},
    {"Noon to Dusk", 0xFFFF6E7F, 0xFFBFE9FF, 0},
    {"Hazel", 0xFF77A1D3, 0xFF79CBCA, 0xFFE684AE},
    {"Sea Blue", 0xFF2B5876, 0xFF4E4376, 0},
    {"Purple Love", 0xFFCC2B5E, 0xFF753A88, 0},
    {"Sel", 0xFF00467F, 0xFFA5CC82, 0},
    {"Anamnisar", 0xFF9796F0, 0xFFFBC7D4, 0},
    {"Windy", 0xFFACB6E5, 0xFF86FDE8, 0},
    {"Megatron", 0xFFC6FFDD, 0xFFFBD786, 0xFFF7797D},
    {"JShine", 0xFF12C2E9, 0xFFC471ED, 0xFFF64F59},
    {"Evening Sunshine", 0xFFB92B27, 0xFF1565C0, 0},
    {"Cool Sky", 0xFF2980B9, 0xFF6DD5FA, 0xFFFFFFFF},
    {"Memariani", 0xFFAA4B6B, 0xFF6B6B83, 0xFF3B8D99},
    {"Azur Lane", 0xFF7F7FD5, 0xFF86A8E7, 0xFF91EAE4},
    {"Metapolis", 0xFF659999, 0xFFF4791F, 0},
    {"Kyoo Pal", 0xFFDD3E54, 0xFF6BE585, 0},
    {"Kye Meh", 0xFF8360C3, 0xFF2EBF91, 0},
    {"By Design", 0xFF009FFF, 0xFFEC2F4B, 0},
    {"Red Sunset", 0xFF355C7D, 0xFF6C5B7B, 0xFFC06C84},
    {"Pun Yeta", 0xFF108DC7, 0xFFEF8E38, 0},
    {"Sublime Light", 0xFFFC5C7D, 0xFF6A82FB, 0},
    {"Digital Water", 0xFF74EBD5, 0xFFACB6E5, 0},
    {"Velvet Sun", 0xFFE1EEC3, 0xFFF05053, 0},
    {"Summer", 0xFF22C1C3, 0xFFFDBB2D, 0},
    {"Relay", 0xFF3A1C71, 0xFFFFAF7B, 0},
    {"Mello", 0xFFC0392B, 0xFF8E44AD, 0},
    {"Mini", 0xFF30E8BF, 0xFFFF8235, 0},
    {"Vice City", 0xFF3494E6, 0xFFEC6EAD, 0},
    {"Mild", 0xFF67B26F, 0xFF4CA2CD, 0},
    {"Ibiza Sunset", 0xFFEE0979, 0xFFFF6A00, 0},
    {"Azure Pop", 0xFFEF32D9, 0xFF89FFFD, 0},
    {"Dania", 0xFFBE93C5, 0xFF7BC6CC, 0},
    {"Grapefruit Sunset", 0xFFE96443, 0xFF904E95, 0},
};
// Adding or removing a row stops the build here until the count is changed too; the header's
// comment on the table names the same number.
static_assert(std::size(kRows) == 87);

std::vector<GradientColor> buildTable()
{
    std::vector<GradientColor> table;
    table.reserve(std::size(kRows));
    int number = 0;
    for (const Row &row : kRows) {
        // Counted from 1 to match kLastTopLeftRow: row 49, Aqua marine, still runs from top left
        // to bottom right, and row 50, Bloody Mary, is the first to run from top right to bottom
        // left.
        ++number;
        GradientColor g;
        g.name = QString::fromUtf8(row.name);
        g.firstColor = QColor::fromRgba(row.first);
        g.secondColor = QColor::fromRgba(row.second);
        // Left empty for 0, so that endColor() can tell a two-colour row from a three-colour one.
        // Fully transparent black therefore cannot be used as a third colour.
        if (row.third != 0)
            g.thirdColor = QColor::fromRgba(row.third);
        const bool fromTopLeft = number <= kLastTopLeftRow;
        g.begin = fromTopLeft ? GradientAlignment::topLeft : GradientAlignment::topRight;
        g.end = fromTopLeft ? GradientAlignment::bottomRight : GradientAlignment::bottomLeft;
        table.push_back(std::move(g));
    }
    return table;
}

} // namespace

QColor GradientColor::endColor(const QColor &background) const
{
    return thirdColor.value_or(background);
}

QGradientStops GradientColor::stops(const QColor &background) const
{
    // Blush has two colours, so it runs from 0xFFB24592 through 0xFFF15F79 in the middle to the
    // background; Monte Carlo ends in its own 0xFF7AA1D2 and ignores the background.
    return {{0.0, firstColor}, {0.5, secondColor}, {1.0, endColor(background)}};
}

QPointF GradientColor::pointIn(const QRectF &box, const QPointF &alignment)
{
    // Adding 1 and halving turns -1..1 into a share of 0..1 of each side. In a box at (10, 20) of
    // 200 by 100, topRight (1, -1) gives x = 10 + 1 * 200 = 210 and y = 20 + 0 * 100 = 20.
    return {box.left() + (alignment.x() + 1.0) / 2.0 * box.width(),
            box.top() + (alignment.y() + 1.0) / 2.0 * box.height()};
}

QLinearGradient GradientColor::toLinearGradient(const QRectF &box, const QColor &background) const
{
    QLinearGradient g(pointIn(box, begin), pointIn(box, end));
    g.setStops(stops(background));
    return g;
}

const std::vector<GradientColor> &ListingCardGradients::gradientColors()
{
    // Initialised once, even if several threads arrive together. Nothing changes the vector
    // afterwards, so references to its rows stay valid until static teardown.
    static const std::vector<GradientColor> table = buildTable();
    return table;
}

const GradientColor &ListingCardGradients::getRandomGradientColor()
{
    // Seeded from the system's entropy the first time it is needed.
    static std::mt19937 generator{std::random_device{}()};
    const auto &table = gradientColors();
    // Both bounds are inclusive, hence the -1: the index runs from 0 to 86. The static_assert on
    // the row count also rules out an empty table, for which size() - 1 would wrap around.
    std::uniform_int_distribution<std::size_t> pick(0, table.size() - 1);
    return table[pick(generator)];
}

QColor ListingCardGradients::primaryBackground()
{
    return ThemeController::instance().primaryBackground();
}

ListingCardGradientsQml::ListingCardGradientsQml(QObject *parent) : QObject(parent)
{
    // The rows do not change with the theme, but the end of a two-colour row does, so a view that
    // paints with primaryBackground needs this signal to refresh.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &ListingCardGradientsQml::primaryBackgroundChanged);
}

QList<GradientColor> ListingCardGradientsQml::gradientColors() const
{
    const std::vector<GradientColor> &table = ListingCardGradients::gradientColors();
    return QList<GradientColor>(table.begin(), table.end());
}

GradientColor ListingCardGradientsQml::getRandomGradientColor() const
{
    return ListingCardGradients::getRandomGradientColor();
}

ListingCardGradientsQml &ListingCardGradientsQml::instance()
{
    static ListingCardGradientsQml *s = new ListingCardGradientsQml;
    return *s;
}

ListingCardGradientsQml *ListingCardGradientsQml::create(QQmlEngine *, QJSEngine *)
{
    ListingCardGradientsQml *s = &instance();
    // Without this the QML engine would own the object and delete it on its own destruction, while
    // instance() and other engines still point to it.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}
