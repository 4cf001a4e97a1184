// Keyboard paths that end where the user expects, and a wheel that stays with
// the sheet under it: the demo user switches to the band page she runs and
// back to her own profile by keys alone (the header's profile name is a Tab
// stop); a sheet opened from a control gives the focus back to that control,
// with its ring drawn whole, whether it was opened by a click or by Enter;
// the picture viewer's Tab reaches only the controls it shows, and closing it
// leaves the profile where it was scrolled; the wheel over a side sheet, and
// over a bottom sheet on a narrow window, leaves the page under it in place;
// the new-conversation search and the profiles it finds show whole rings.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/quick_items.h"

#include "common/utils/sheet_presenter.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QWheelEvent>
#include <QQuickWindow>
#include <QSet>
#include <QtTest>

using journeys::JourneyFixture;

class TestJourneyKeyboardPaths : public QObject {
    Q_OBJECT

    JourneyFixture f;

    static QQuickItem *enclosing(QQuickItem *item, const QString &name)
    {
        for (; item; item = item->parentItem()) {
            if (item->objectName() == name)
                return item;
        }
        return nullptr;
    }

    QString describeFocus() const
    {
        QQuickItem *focus = f.focusItem();
        QStringList path;
        for (QQuickItem *up = focus; up && path.size() < 6; up = up->parentItem())
            path << QStringLiteral("%1 %2").arg(QString::fromLatin1(up->metaObject()->className()), up->objectName());
        return path.join(QStringLiteral(" < "));
    }

    // Presses Tab until `reached` holds for the focus item.
    bool tabUntil(const std::function<bool(QQuickItem *)> &reached, const QString &what, int maxPresses = 40)
    {
        for (int i = 0; i < maxPresses; ++i) {
            if (reached(f.focusItem()))
                return true;
            f.key(Qt::Key_Tab);
        }
        return reached(f.focusItem())
            || f.fail(QStringLiteral("Tab did not reach %1 (focus: %2)").arg(what, describeFocus()));
    }

    bool headerNames(const QString &name)
    {
        return f.waitFor([&] {
            QQuickItem *text = f.shown(QStringLiteral("profileNameText"));
            return text && text->property("text").toString() == name;
        }, QStringLiteral("the header naming %1").arg(name));
    }

    // The focus ring that shows the keyboard focus on `focus`, when one shows.
    static QQuickItem *ringOf(QQuickItem *focus)
    {
        for (QQuickItem *up = focus; up; up = up->parentItem()) {
            for (QQuickItem *child : up->childItems()) {
                if (child->objectName() == QLatin1String("focusRing") && child->isVisible())
                    return child;
            }
            if (up != focus && up->parentItem() && up->parentItem()->parentItem() == nullptr)
                break;
        }
        return nullptr;
    }

    // The focus item's ring is shown, and no clipping item above it cuts any of it off.
    bool ringShowsWhole(const QString &what)
    {
        QString cut;
        const bool whole = f.waitFor([&] {
            QQuickItem *ring = ringOf(f.focusItem());
            if (!ring) {
                cut = QStringLiteral("no ring shown");
                return false;
            }
            const QRectF own(0, 0, ring->width(), ring->height());
            for (QQuickItem *up = ring->parentItem(); up; up = up->parentItem()) {
                if (!up->clip())
                    continue;
                const QRectF in = ring->mapRectToItem(up, own);
                if (!QRectF(0, 0, up->width(), up->height()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(in)) {
                    cut = QStringLiteral("cut by %1 %2").arg(QString::fromLatin1(up->metaObject()->className()), up->objectName());
                    return false;
                }
            }
            return true;
        }, QStringLiteral("the ring of %1 drawn whole").arg(what));
        return whole || f.fail(f.error() + QStringLiteral(" (%1; focus: %2)").arg(cut, describeFocus()));
    }

    static bool sheetShown() { return SheetPresenter::instance().count() > 0; }

    // The vertical place of the named scroller, once it is at rest.
    qreal restingY(const QPointer<QQuickItem> &scroller)
    {
        f.waitFor([&] { return !scroller || !scroller->property("moving").toBool(); }, QStringLiteral("the page at rest"));
        return scroller ? scroller->property("contentY").toReal() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
        QVERIFY2(journeys::homeShowsSections(f), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    // The account menu by keys, the dashboard, the band's actions, the
    // switch confirmed; back home the header's name is reached by Tab and
    // Enter opens the accounts, where the own profile's row switches back.
    void switchToAPageAndBackByKeyboard()
    {
        QVERIFY2(headerNames(QStringLiteral("Nova Lumen")), qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("accountMenuButton"), 40), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitForShown(QStringLiteral("menuItem_Pages")), qPrintable(f.error()));
        for (int i = 0; i < 12 && !journeys::focusIsIn(f, QStringLiteral("menuItem_Pages")); ++i)
            f.key(Qt::Key_Down);
        QVERIFY2(journeys::focusIsIn(f, QStringLiteral("menuItem_Pages")), qPrintable(describeFocus()));
        f.key(Qt::Key_Return);
        // The dashboard's first visit runs its tour; Escape ends it.
        QVERIFY2(f.waitForShown(QStringLiteral("pagesTour")), qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("pagesTour")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("pageRowPlaceholder")), qPrintable(f.error()));

        const auto bandRowControl = [&](QQuickItem *focus, const char *control) {
            QQuickItem *row = enclosing(focus, QStringLiteral("pageRow"));
            return row && focus && focus->objectName() == QLatin1String(control)
                && f.shownTexts(row).contains(QStringLiteral("Cedar Choir"));
        };
        // The band's row itself first: its ring is whole though the row is as wide as its list.
        QVERIFY2(tabUntil([&](QQuickItem *focus) { return bandRowControl(focus, "pageRowTap"); }, QStringLiteral("the band's row")),
                 qPrintable(f.error()));
        QVERIFY2(ringShowsWhole(QStringLiteral("the band's row")), qPrintable(f.error()));
        QVERIFY2(tabUntil([&](QQuickItem *focus) { return bandRowControl(focus, "pageActionsTap"); }, QStringLiteral("the band's actions")),
                 qPrintable(f.error()));
        QQuickItem *actionsButton = f.focusItem();
        f.key(Qt::Key_Return);
        QQuickItem *action = f.waitForShown(QStringLiteral("pageAction_switch"));
        QVERIFY2(action, qPrintable(f.error()));
        QVERIFY2(journeys::settledSheetAround(f, action), qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("pageAction_switch")), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QQuickItem *confirm = f.waitForShown(QStringLiteral("promptActionButton"));
        QVERIFY2(confirm, qPrintable(f.error()));
        QVERIFY2(journeys::settledSheetAround(f, confirm), qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("promptActionButton")), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitForGone(QStringLiteral("promptActionButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("pageActionsTitle")), qPrintable(f.error()));
        // Both sheets gone, the focus is back on the actions button that opened the first.
        QVERIFY2(f.waitFor([&] { return f.focusItem() == actionsButton; }, QStringLiteral("the focus back on the band's actions")),
                 qPrintable(f.error() + QStringLiteral(" (focus: ") + describeFocus() + QLatin1Char(')')));

        // Home, by the back key: the header names the band.
        QVERIFY2(journeys::backToTheFrame(f), qPrintable(f.error()));
        QVERIFY2(headerNames(QStringLiteral("Cedar Choir")), qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("profileNameTap"), 40), qPrintable(f.error()));
        QQuickItem *nameTap = f.focusItem();
        QVERIFY2(ringShowsWhole(QStringLiteral("the profile name")), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QQuickItem *rows = f.waitForShown(QStringLiteral("switchProfileRows"));
        QVERIFY2(rows, qPrintable(f.error()));
        QVERIFY2(journeys::settledSheetAround(f, rows), qPrintable(f.error()));
        QVERIFY2(tabUntil([&](QQuickItem *focus) {
                     QQuickItem *row = enclosing(focus, QStringLiteral("switchProfileRow"));
                     return row && f.shownTexts(row).contains(QStringLiteral("Nova Lumen"));
                 }, QStringLiteral("the own profile's row")),
                 qPrintable(f.error()));
        QVERIFY2(ringShowsWhole(QStringLiteral("the own profile's row")), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(headerNames(QStringLiteral("Nova Lumen")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("switchProfileRows")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.focusItem() == nameTap; }, QStringLiteral("the focus back on the profile name")),
                 qPrintable(f.error() + QStringLiteral(" (focus: ") + describeFocus() + QLatin1Char(')')));
    }

    // A card's sheet opened by a long press: once it closes the focus is
    // on that card, and the next Tab goes on from there, its ring whole
    // inside the clipped row of cards.
    void aSheetGivesTheFocusBackToTheCardThatOpenedIt()
    {
        QVERIFY2(f.waitForShown(QStringLiteral("homeContent")), qPrintable(f.error()));
        QList<QQuickItem *> titles = f.allShown(QStringLiteral("cardTitle"));
        QVERIFY2(titles.size() >= 2, qPrintable(f.describeScreen()));
        // The card's own tap area: the one control around its title.
        QQuickItem *card = nullptr;
        for (QQuickItem *up = titles.at(1); up && !card; up = up->parentItem()) {
            for (QQuickItem *child : up->childItems()) {
                if (child->activeFocusOnTab() && child->inherits("QQuickMouseArea"))
                    card = child;
            }
        }
        QVERIFY2(card, "no tap area around the card's title");
        QVERIFY2(f.longPress(card, [&] { return sheetShown(); }, QStringLiteral("the card's sheet")), qPrintable(f.error()));
        QQuickItem *content = f.waitForShown(QStringLiteral("sheetContent"));
        QVERIFY2(content && journeys::settledSheetAround(f, content), qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitFor([&] { return !sheetShown(); }, QStringLiteral("the sheet closing on Escape")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.focusItem() == card; }, QStringLiteral("the focus on the card that opened the sheet")),
                 qPrintable(f.error() + QStringLiteral(" (focus: ") + describeFocus() + QLatin1Char(')')));
        // Shift+Tab goes back to the card before it, in the same row.
        QQuickItem *row = enclosing(card, QStringLiteral("homeSectionRow"));
        QVERIFY(row);
        f.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(f.waitFor([&] { return f.focusItem() != card && enclosing(f.focusItem(), QStringLiteral("homeSectionRow")) == row; },
                           QStringLiteral("Shift+Tab reaching the card before it")),
                 qPrintable(f.error() + QStringLiteral(" (focus: ") + describeFocus() + QLatin1Char(')')));
        QVERIFY2(ringShowsWhole(QStringLiteral("the first card")), qPrintable(f.error()));
        f.key(Qt::Key_Tab);
        QVERIFY2(f.waitFor([&] { return f.focusItem() == card; }, QStringLiteral("Tab back on the card")), qPrintable(f.error()));
        QVERIFY2(ringShowsWhole(QStringLiteral("the card")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("keyboard-card-ring")), qPrintable(f.error()));
    }

    // The photo viewer over the own profile: Tab walks its previous, next
    // and close buttons and nothing else; closing it leaves the page where
    // it was scrolled, though the page's focus was on a control near its top.
    void thePhotoViewerKeepsToItsControlsAndThePagesPlace()
    {
        QVERIFY2(f.clickShown(QStringLiteral("accountMenuButton")), qPrintable(f.error()));
        QQuickItem *item = f.waitForShown(QStringLiteral("menuItem_View profile"));
        QVERIFY2(item, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("menuItemTapArea"), item), qPrintable(f.error()));
        QQuickItem *scroller = f.waitForShown(QStringLiteral("profileScroller"));
        QVERIFY2(scroller, qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("profilePictureChange")), qPrintable(f.error()));
        // The focus on the page's first controls, then the wheel down to the gallery block.
        QVERIFY2(journeys::tabTo(f, QStringLiteral("profilePictureChange"), 40), qPrintable(f.error()));
        QQuickItem *photo = nullptr;
        const auto placed = [&] {
            photo = f.shown(QStringLiteral("profileGallery_photosCardOpen_1"));
            if (!photo)
                return false;
            const qreal at = photo->mapToItem(scroller, QPointF(0, photo->height() / 2)).y();
            return at > scroller->height() * 0.2 && at < scroller->height() * 0.8;
        };
        for (int i = 0; i < 60 && !placed(); ++i) {
            QVERIFY2(f.wheel(scroller, -1), qPrintable(f.error()));
            restingY(scroller);
        }
        QVERIFY2(placed(), qPrintable(f.describeScreen()));
        const qreal before = restingY(scroller);
        QVERIFY(before > 0);
        QVERIFY2(f.click(photo), qPrintable(f.error()));
        QQuickItem *viewer = f.waitForShown(QStringLiteral("galleryImagesViewer"));
        QVERIFY2(viewer, qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("galleryViewerPrevious"), viewer), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("galleryViewerNext"), viewer), qPrintable(f.error()));
        QSet<QString> reached;
        for (int i = 0; i < 7; ++i) {
            f.key(Qt::Key_Tab);
            QQuickItem *focus = f.focusItem();
            QVERIFY2(focus && f.shown(focus->objectName(), viewer) == focus,
                     qPrintable(QStringLiteral("Tab %1 reached what the viewer does not show: %2").arg(i).arg(describeFocus())));
            reached.insert(focus->objectName());
        }
        QCOMPARE(reached, (QSet<QString>{QStringLiteral("galleryViewerPrevious"), QStringLiteral("galleryViewerNext"),
                                         QStringLiteral("galleryViewerClose")}));
        QVERIFY2(f.clickShown(QStringLiteral("galleryViewerClose"), viewer), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("galleryImagesViewer")), qPrintable(f.error()));
        QCOMPARE(restingY(scroller), before);
        // The next click lands where the user sees it: the same photo opens again.
        QVERIFY2(placed(), qPrintable(f.describeScreen()));
        QVERIFY2(f.click(photo), qPrintable(f.error()));
        viewer = f.waitForShown(QStringLiteral("galleryImagesViewer"));
        QVERIFY2(viewer && f.waitForShown(QStringLiteral("galleryViewerImage_1"), viewer), qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("galleryImagesViewer")), qPrintable(f.error()));
        QCOMPARE(restingY(scroller), before);
    }

    // A drop's picture opens over the page: Tab stays on its close button
    // (the page under it is out of sight), Escape closes it.
    void aDropsPictureViewerKeepsTheKeys()
    {
        QVERIFY2(journeys::backToTheFrame(f), qPrintable(f.error()));
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Discover"), QStringLiteral("/DiscoverScreen")), qPrintable(f.error()));
        QQuickItem *strip = f.waitForShown(QStringLiteral("discoverTabStrip"));
        QVERIFY2(strip, qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Collectible Drops"), strip), qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Harbor Nights"), f.shown(QStringLiteral("discoverContent"))), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("tierBadge")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("dropSpinner")), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("collectibleTour")), qPrintable(f.error()));
        QQuickItem *visual = f.waitForShown(QStringLiteral("dropVisualImage"));
        QVERIFY2(visual, qPrintable(f.error()));
        QVERIFY2(f.click(visual), qPrintable(f.error()));
        QQuickItem *viewer = f.waitForShown(QStringLiteral("artworkViewer"));
        QVERIFY2(viewer, qPrintable(f.error()));
        for (int i = 0; i < 4; ++i) {
            f.key(Qt::Key_Tab);
            QVERIFY2(f.focusItem() && f.focusItem() == f.shown(QStringLiteral("artworkViewerClose"), viewer),
                     qPrintable(QStringLiteral("Tab %1 left the viewer's close button: %2").arg(i).arg(describeFocus())));
        }
        QVERIFY2(ringShowsWhole(QStringLiteral("the viewer's close button")), qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("artworkViewer")), qPrintable(f.error()));
    }

    // The drop page scrolled partway down, its share sheet over it (at the
    // side on a wide window, at the bottom on a narrow one): the wheel over
    // the sheet and over the dimmed page beside it leaves the page where it
    // was, and so does closing the sheet.
    void theWheelOverASheetLeavesThePageUnderIt_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("side sheet") << QSize(1440, 900);
        QTest::newRow("narrow bottom sheet") << QSize(900, 800);
    }
    void theWheelOverASheetLeavesThePageUnderIt()
    {
        QFETCH(QSize, size);
        QVERIFY2(f.resize(size), qPrintable(f.error()));
        // The page laid out for the new width: its two panes, or its one column.
        const QString scrollerName = size.width() >= 1080 ? QStringLiteral("dropRightPane") : QStringLiteral("dropMobileScroll");
        QPointer<QQuickItem> page = f.waitForShown(scrollerName);
        QVERIFY2(page, qPrintable(f.error()));
        for (int i = 0; i < 3 && restingY(page) < 40; ++i)
            QVERIFY2(f.wheel(page, -1), qPrintable(f.error()));
        const qreal before = restingY(page);
        QVERIFY2(before > 0, "the drop page did not scroll");
        QVERIFY2(f.clickShown(QStringLiteral("shareDropButton")), qPrintable(f.error()));
        QQuickItem *content = f.waitForShown(QStringLiteral("sheetContent"));
        QVERIFY2(content && journeys::settledSheetAround(f, content), qPrintable(f.error()));
        for (int i = 0; i < 6; ++i)
            QVERIFY2(f.wheel(content, 1), qPrintable(f.error()));
        for (int i = 0; i < 6; ++i)
            QVERIFY2(f.wheel(content, -1), qPrintable(f.error()));
        QCOMPARE(restingY(page), before);
        // Over the dimmed page above or beside the sheet.
        QQuickItem *barrier = f.lastShown(QStringLiteral("sheetBarrier"));
        QVERIFY2(barrier, qPrintable(f.error()));
        const QPointF corner = barrier->mapToScene(QPointF(20, 20));
        QVERIFY2(!content->contains(content->mapFromScene(corner)), "the sheet covers the whole window");
        for (int step : {-3, 3}) {
            QWheelEvent wheel(corner, corner, QPoint(), QPoint(0, 120 * step), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(f.window(), &wheel);
        }
        QCOMPARE(restingY(page), before);
        QVERIFY2(f.shoot(QStringLiteral("keyboard-sheet-wheel-%1").arg(size.width())), qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitFor([&] { return !sheetShown(); }, QStringLiteral("the sheet closing on Escape")), qPrintable(f.error()));
        QCOMPARE(restingY(page), before);
    }

    // The new-conversation sheet: its search pill and the rows it finds
    // (as wide as their clipped list) show their rings whole.
    void theSearchSheetsRingsAreWhole()
    {
        QVERIFY2(f.resize(QSize(1440, 900)), qPrintable(f.error()));
        QVERIFY2(journeys::backToTheFrame(f), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("fanmailButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("chatRow_the-harbor-lights")), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("fanmailChatHistoryTour")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("newConversationButton")), qPrintable(f.error()));
        QQuickItem *field = f.waitForShown(QStringLiteral("userSearchField"));
        QVERIFY2(field, qPrintable(f.error()));
        QVERIFY2(journeys::settledSheetAround(f, field), qPrintable(f.error()));
        // The search takes no focus of its own as the sheet opens: a click gives it.
        QVERIFY2(!field->hasActiveFocus(), "the search field took the focus by itself");
        QVERIFY2(f.click(field), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return field->hasActiveFocus(); }, QStringLiteral("the search field taking the focus")),
                 qPrintable(f.error()));
        f.type(QStringLiteral("Ray"));
        QVERIFY2(f.waitForShown(QStringLiteral("userResult_ray-lowe")), qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("userResult_ray-lowe")), qPrintable(f.error()));
        QVERIFY2(ringShowsWhole(QStringLiteral("the found profile")), qPrintable(f.error()));
        QVERIFY2(journeys::backtabTo(f, QStringLiteral("userSearchField")), qPrintable(f.error()));
        QVERIFY2(ringShowsWhole(QStringLiteral("the search field")), qPrintable(f.error()));
        // The ring goes round the whole pill the text sits in.
        QQuickItem *ring = ringOf(f.focusItem());
        QVERIFY(ring && ring->parentItem() && ring->parentItem()->width() > field->width());
        QVERIFY2(f.shoot(QStringLiteral("keyboard-search-ring")), qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("userSearchField")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyKeyboardPaths)
#include "tst_journey_keyboard_paths.moc"
