// The drop pages offscreen in both layouts against the local platform and
// without a QML warning: the public drop with its tiers and price block, the
// private drop blurred behind its password, the drop still minting, the
// collectible page and the minted collectible page; the guided tour of each
// collectible page (each step lights its target, in order, a step without
// its target is passed over, skipping ends it, and it runs once per
// profile); and the sheets the pages open by name (buy and mint, claim,
// password, top-up).

#include "support/test_registry.h"
#include "common/utils/ui_timing.h"
#include "support/api_test_support.h"
#include "support/drop_platform.h"
#include "support/onboarding_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include "common/constants/global_constants.h"
#include "common/models/collectible_values.h"
#include "common/models/drop_values.h"
#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "common/utils/sheet_presenter.h"
#include "components/nfts/view_drop/collectible_page_tour.h"
#include "components/nfts/view_drop/tier_container_model.h"
#include "ff/frame_scheduler.h"
#include "main/ondrix_app.h"
#include "pages/nfts/view_drop_screen/view_drop_screen_model.h"
#include "pages/nfts/view_minted_nft_screen/view_minted_nft_screen_model.h"
#include "pages/nfts/view_nft_screen/view_nft_screen_model.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QJsonObject>
#include <QQmlContext>
#include <QtTest>

using namespace ApiTestSupport;
using testsupport::centreOf;
using testsupport::findItem;

namespace {

// Runs three rounds because one round can queue work for the next: a flushed frame may post
// events, and a handled event may ask for another frame or call deleteLater(). The deferred
// deletes are sent explicitly, since processEvents() called outside a running event loop can leave
// them queued, and items already replaced would then still be found in the tree.
void dropViewsSettle()
{
    for (int i = 0; i < 3; ++i) {
        FrameScheduler::flush();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Asks the view through its invokable itemAtIndex, so no private list header is needed. The item
// starts as null, which makes a null list, a failed call and an index without a delegate all look
// the same to the caller: there is no target.
QQuickItem *firstItemOfList(QQuickItem *list)
{
    QQuickItem *item = nullptr;
    if (list)
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, 0));
    return item;
}

// The item a tour anchor names, looked up from the page's own items.
QQuickItem *expectedTourTarget(QQuickItem *page, const QString &anchor)
{
    // Four anchors are not object names and need a route of their own: the first delegate of the
    // tier strip, the first delegate of either visuals strip, and the button found under another
    // name. The strips are read from properties of "tierVisuals", so a page without that item
    // gives null instead of a crash.
    if (anchor == CollectiblePageTour::kFirstTierTab)
        return firstItemOfList(findItem(page, "tierStrip"));
    QQuickItem *visuals = findItem(page, "tierVisuals");
    if (anchor == CollectiblePageTour::kFirstVisual)
        return visuals ? firstItemOfList(visuals->property("largeStrip").value<QQuickItem *>()) : nullptr;
    if (anchor == CollectiblePageTour::kFirstVisualThumbnail)
        return visuals ? firstItemOfList(visuals->property("thumbnailStrip").value<QQuickItem *>()) : nullptr;
    if (anchor == CollectiblePageTour::kViewSingleNFTButton)
        return findItem(page, "openSingleNFTButton");
    // What is left is used directly as an object name, as with "nftDetailsTab" and
    // "firstBreadCrumb". A new anchor whose item has a different object name needs a branch above,
    // or the tour test finds no expected item.
    return findItem(page, anchor);
}

// Maps the whole rectangle of the item, so scrolling and parent offsets are counted in. The target
// and the highlight have different parents and can be compared once both are in the overlay's
// coordinates.
QRectF tourRectIn(QQuickItem *item, QQuickItem *in)
{
    return item->mapRectToItem(in, QRectF(0, 0, item->width(), item->height()));
}

// Goes from the page to its model to its tour by property name, because the three kinds of page
// have different model classes. A page without a model gives null, and so does a model whose
// "tour" is not a CollectiblePageTour.
CollectiblePageTour *tourOf(QQuickItem *page)
{
    auto *model = page->property("model").value<QObject *>();
    return model ? model->property("tour").value<CollectiblePageTour *>() : nullptr;
}

} // namespace

class DropViewsTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    // Its state is what the drop routes answer from, and a case may edit it before showing a page,
    // as collectibleTours() does with the tiers. init() resets it so that such an edit does not
    // reach the next case.
    DropPlatform m_drops;
    std::unique_ptr<OnboardingTestSupport::ToastRecorder> m_toasts;
    std::unique_ptr<OnboardingTestSupport::RouterFixture> m_router;
    // Declared after the router, so it is destroyed before it even when cleanup() is not reached.
    // Cases replace it to open a second page; pointers to items of the first page dangle from then
    // on and have to be fetched again.
    std::unique_ptr<QmlHarness> m_harness;

    // The window metrics are set before the page is created, so its bindings pick the right layout
    // from the start. Both sizes must agree: the metrics choose the layout, the window gives it
    // its room. The height of 800 is used again in the tour's text position check.
    QQuickItem *show(const QByteArray &qml, int width)
    {
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        QQuickItem *item = m_harness->createInWindow("import QtQuick\nimport Ondrix.Components\nimport Ondrix.Pages.Nfts\n" + qml, QSize(width, 800));
        dropViewsSettle();
        return item;
    }

    static void layouts()
    {
        // The two widths lie on either side of 1080, the width from which publicDrop() expects the
        // left pane instead of the mobile scroll view.
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 800;
    }

private slots:
    void initTestCase()
    {
        // Sheets open and close in a tenth of their time.
        UiTiming::setScale(0.1);
        QVERIFY(startPlatform(m_platform));
        m_toasts = std::make_unique<OnboardingTestSupport::ToastRecorder>();
        OndrixApp::installViews();
    }

    void init()
    {
        // The order matters: the session and the drop state are emptied before the routes are
        // installed, and the signed-in profile with its approved KYC is stored before a router or
        // a page exists that could read it.
        resetSession(m_platform);
        m_drops.reset();
        m_drops.install(m_platform);
        storeTokens(validJwt(DropPlatform::kNova), validJwt(DropPlatform::kNova));
        store(QStringLiteral("userProfileKeyword"), QStringLiteral("nova-lumen"));
        UserSession::instance().setUserKYCData(QJsonObject{{"kyc_approved", true}});
        m_router = std::make_unique<OnboardingTestSupport::RouterFixture>();
        m_router->router()->goNamed("HomeScreen");
        m_harness = std::make_unique<QmlHarness>();
        // Every case starts with no tour seen yet.
        UserSession::instance().setUserDesktopAppPageTourViewsModel(std::nullopt);
    }

    void cleanup()
    {
        // Sheets are closed while their engine is still alive. The harness goes next, then the
        // settling runs the deletes it queued, and the router goes last because items on their way
        // out may still refer to it.
        while (SheetPresenter::instance().anyOpen())
            SheetPresenter::instance().pop();
        m_harness.reset();
        dropViewsSettle();
        m_router.reset();
    }

    void publicDrop_data() { layouts(); }
    void publicDrop()
    {
        QFETCH(int, width);
        QQuickItem *page = show("ViewDropScreenWidget { dropSlug: \"harbor-nights\"; "
                                "dropCreatorProfileKeyword: \"the-harbor-lights\" }", width);
        QVERIFY(page);
        auto *model = page->property("model").value<ViewDropScreenModel *>();
        QVERIFY(model);
        // The page fills in stages as replies arrive through the event loop: first the drop with
        // its chosen tier, then the tier container, then that container's own model with its
        // visuals. Each stage is polled before the next one is read, since the later items do not
        // exist earlier.
        QTRY_VERIFY(model->hasSelectedNFT());
        QTRY_VERIFY(findItem(page, "tierContainer"));
        QQuickItem *tier = findItem(page, "tierContainer");
        auto *tierModel = tier->property("model").value<TierContainerModel *>();
        QVERIFY(tierModel);
        // Both halves are needed: an empty list that is not loading would be a failure, and the
        // list is not settled while loading is still on.
        QTRY_VERIFY(!tierModel->isLoadingVisuals() && tierModel->visuals().size() == 2);
        QVERIFY(!tierModel->blurContent());
        QTRY_VERIFY(findItem(page, "mintNowButton"));
        QObject *mintOptions = findItem(page, "mintNowButton")->property("options").value<QObject *>();
        QVERIFY(mintOptions);
        QCOMPARE(mintOptions->property("color").value<QColor>(), QColor(Qt::white));
        QTRY_VERIFY(findItem(page, "mintUsdPrice") && findItem(page, "mintUsdPrice")->isVisible());
        // The escape is the currency sign, written so that the check does not depend on the source
        // file's encoding. A price of 12.5 is shown here with two decimals; the buy sheet in
        // sheets() shows the same amount with eight.
        QCOMPARE(findItem(page, "mintPrice")->property("text").toString(), QStringLiteral("\u2C63 12.50"));
        QVERIFY(findItem(page, width >= 1080 ? "dropLeftPane" : "dropMobileScroll"));
        // Another tier: its listing's buy block.
        model->selectNFTTab(1);
        // Lets the first tier's block be deleted before the lookups below, so that they find the
        // items of the newly chosen tier.
        dropViewsSettle();
        QTRY_VERIFY(findItem(page, "buyNowButton"));
        QCOMPARE(findItem(page, "buySupply")->property("text").toString(), QStringLiteral("1/25"));
        // Both blocks' buttons are the page's main buttons, white as "Get Notified".
        QObject *buyOptions = findItem(page, "buyNowButton")->property("options").value<QObject *>();
        QVERIFY(buyOptions);
        QCOMPARE(buyOptions->property("color").value<QColor>(), QColor(Qt::white));
        CHECK_NO_MESSAGES(*m_harness);
    }

    void privateAndMintingDrops_data() { layouts(); }
    void privateAndMintingDrops()
    {
        QFETCH(int, width);
        QQuickItem *page = show("ViewDropScreenWidget { dropSlug: \"lighthouse-vip\"; "
                                "dropCreatorProfileKeyword: \"the-harbor-lights\" }", width);
        auto *model = page->property("model").value<ViewDropScreenModel *>();
        // Waiting for the load to end makes the check that follows read the final answer about
        // access and not the value the model starts with.
        QTRY_VERIFY(model->hasSelectedNFT() && !model->loadInFlight());
        QVERIFY(model->accessDenied());
        QTRY_VERIFY(findItem(page, "privateAccessLink"));
        QTRY_VERIFY(findItem(page, "tierBlur") && findItem(page, "tierBlur")->isVisible());
        // The software renderer has no blur shader: the withheld tier still
        // shows, as a coarse copy, not as an empty shade.
        QQuickItem *copy = findItem(findItem(page, "tierBlur"), "blurCopy");
        QVERIFY(copy && copy->isVisible());
        // The texture must be less than half as wide as the item it fills. For an item 600 wide, a
        // copy 299 wide or less passes; a full-size copy would show the withheld picture sharply.
        const QSize copied = copy->property("textureSize").toSize();
        QVERIFY(copied.width() > 0 && copied.width() < copy->width() / 2);
        // A new harness destroys the first page, so both "page" and "model" are assigned again
        // before they are used.
        m_harness.reset();
        m_harness = std::make_unique<QmlHarness>();
        page = show("ViewDropScreenWidget { dropSlug: \"tide-demos\"; "
                    "dropCreatorProfileKeyword: \"the-harbor-lights\" }", width);
        model = page->property("model").value<ViewDropScreenModel *>();
        QTRY_VERIFY(model->hasDrop());
        QTRY_VERIFY(findItem(page, "mintingInProgress") && findItem(page, "mintingInProgress")->isVisible());
        CHECK_NO_MESSAGES(*m_harness);
    }

    void collectiblePages_data() { layouts(); }
    void collectiblePages()
    {
        QFETCH(int, width);
        QQuickItem *page = show("ViewNFTScreenWidget { nftTokenId: \"0.0.7101\" }", width);
        auto *nft = page->property("model").value<ViewNFTScreenModel *>();
        QTRY_VERIFY(nft->hasNft());
        QTRY_VERIFY(findItem(page, "nftBreadcrumbs"));
        // The links block exists for this token but is hidden, so the check dereferences the item
        // and does not look for its absence.
        QVERIFY(!findItem(page, "nftLinks")->isVisible());
        m_harness.reset();
        m_harness = std::make_unique<QmlHarness>();
        page = show("ViewMintedNFTScreenWidget { tokenIdWithSerial: \"0.0.7101/2\" }", width);
        auto *minted = page->property("model").value<ViewMintedNFTScreenModel *>();
        QTRY_VERIFY(minted->hasOwner());
        QTRY_VERIFY(findItem(page, "sellCollectibleButton") && findItem(page, "sellCollectibleButton")->isVisible());
        QCOMPARE(findItem(page, "ownerName")->property("text").toString(), QStringLiteral("Owned By Nova Lumen"));
        // The collectible's picture, as its resell sheet shows it.
        QTRY_VERIFY([page] {
            QQuickItem *image = findItem(page, "dropVisualImage");
            return image && image->isVisible() && image->width() > 0 && image->property("status").toInt() == 1;
        }());
        CHECK_NO_MESSAGES(*m_harness);
    }

    void collectibleTours_data()
    {
        // Gives ten rows, five pages in two widths. "lit" lists the anchors that must light up, in
        // order; a step whose target the page lacks is left out of the list, which is how the
        // passing over is tested.
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<bool>("withoutVisuals");
        QTest::addColumn<QStringList>("lit");
        const QByteArray drop = "ViewDropScreenWidget { dropSlug: \"harbor-nights\"; "
                                "dropCreatorProfileKeyword: \"the-harbor-lights\" }";
        for (const int width : {1280, 800}) {
            const QByteArray layout = width >= 1080 ? "wide " : "narrow ";
            QTest::newRow(layout + "drop") << width << drop << false
                << QStringList{"firstTierTab", "firstVisual", "firstVisualThumbnail", "viewSingleNFTButton", "nftDetailsTab"};
            QTest::newRow(layout + "drop without visuals") << width << drop << true
                << QStringList{"firstTierTab", "viewSingleNFTButton", "nftDetailsTab"};
            QTest::newRow(layout + "collectible") << width << QByteArray("ViewNFTScreenWidget { nftTokenId: \"0.0.7101\" }")
                << false << QStringList{"firstVisual", "firstVisualThumbnail", "nftDetailsTab"};
            // Silver has one visual and so no thumbnail strip: that step is passed over.
            QTest::newRow(layout + "collectible with one visual") << width
                << QByteArray("ViewNFTScreenWidget { nftTokenId: \"0.0.7102\" }") << false
                << QStringList{"firstVisual", "nftDetailsTab"};
            QTest::newRow(layout + "minted") << width
                << QByteArray("ViewMintedNFTScreenWidget { tokenIdWithSerial: \"0.0.7101/2\" }") << false
                << QStringList{"firstBreadCrumb"};
        }
    }
    void collectibleTours()
    {
        QFETCH(int, width);
        QFETCH(QByteArray, qml);
        QFETCH(bool, withoutVisuals);
        QFETCH(QStringList, lit);
        if (withoutVisuals) {
            // JSON arrays and objects are values, so each changed tier is written back into the
            // array and the array back into the state. This has to happen before the page is
            // shown, because the page asks for the drop as it loads.
            QJsonArray tiers = m_drops.state().value("drop_tiers").toArray();
            for (auto &&entry : tiers) {
                QJsonObject tier = entry.toObject();
                tier.insert("visuals", QJsonArray());
                entry = tier;
            }
            m_drops.state().insert("drop_tiers", tiers);
        }
        QQuickItem *page = show(qml, width);
        QVERIFY(page);
        CollectiblePageTour *tour = tourOf(page);
        QVERIFY(tour);
        QQuickItem *overlay = findItem(page, "collectibleTour");
        QVERIFY(overlay);
        QQuickItem *highlight = findItem(overlay, "tourHighlight");
        QTRY_VERIFY(overlay->property("running").toBool());
        QVERIFY(tour->isActive());
        QCOMPARE(findItem(overlay, "tourSkip")->property("text").toString(), QStringLiteral("SKIP TUTORIAL"));

        // Each round waits until the overlay points at the expected item, checks the step's text
        // and geometry, then clicks to move on. Waiting for the target first matters, since the
        // index and the text read afterwards belong to the step being shown.
        for (qsizetype i = 0; i < lit.size(); ++i) {
            const QString anchor = lit.at(i);
            QQuickItem *expected = expectedTourTarget(page, anchor);
            QVERIFY2(expected, qPrintable(anchor));
            QTRY_COMPARE(overlay->property("currentTarget").value<QQuickItem *>(), expected);
            // The step is taken by the overlay's own index and not by i, as passed-over steps make
            // the two differ. value() returns an empty step for an index out of range, so a wrong
            // index fails the anchor check and does not crash.
            const CollectiblePageTour::Step step = tour->steps().value(overlay->property("current").toInt());
            QCOMPARE(step.anchor, anchor);
            QCOMPARE(findItem(overlay, "tourText")->property("text").toString(), step.text);
            // The text block: at its top (a fraction of the window height, or
            // pixels), between the page's side margins less 6.
            QQuickItem *content = findItem(overlay, "tourContent");
            // A negative fraction means that the step gives its top in pixels. A fraction of 0.5
            // gives 400 in this window of 800. The next line caps it so that 60 pixels stay free
            // below the text: a block 200 high in an overlay of 800 starts at 540 at the lowest.
            const double top = step.topFraction >= 0 ? step.topFraction * 800 : step.top;
            QCOMPARE(content->y(), qMin(top, overlay->height() - content->height() - 60));
            QCOMPARE(content->x(), GlobalConstants::pageLeftRightPadding() - 6);
            // The width follows from the left edge, with the same margin on both sides. With a
            // page padding of 40, say, the block starts at 34 and is 68 narrower than the overlay.
            QCOMPARE(content->width(), overlay->width() - 2 * (GlobalConstants::pageLeftRightPadding() - 6));
            // The target is lit where it is, inside the page's view.
            const QRectF target = tourRectIn(expected, overlay);
            QTRY_VERIFY2(tourRectIn(highlight, overlay).contains(target), qPrintable(anchor));
            // Half a pixel of slack on each side allows for fractional positions: the rectangle
            // starts at -0.5 and is one larger, so an overlay 1280 wide accepts targets up to
            // 1280.5.
            QVERIFY2(QRectF(-0.5, -0.5, overlay->width() + 1, overlay->height() + 1).contains(target), qPrintable(anchor));
            // A tap on the target, or on the shade away from it, moves on.
            const QPointF shade = target.contains(QPointF(4, 4)) ? QPointF(4, overlay->height() - 4) : QPointF(4, 4);
            QTest::mouseClick(m_harness->window(), Qt::LeftButton, {},
                              i % 2 == 0 ? centreOf(expected) : overlay->mapToScene(shade).toPoint());
        }
        QTRY_VERIFY(!overlay->property("running").toBool());
        QVERIFY(!tour->isActive());
        CHECK_NO_MESSAGES(*m_harness);

        // The same profile opens the page again: no tour.
        m_harness.reset();
        m_harness = std::make_unique<QmlHarness>();
        page = show(qml, width);
        tour = tourOf(page);
        // An undecided tour is inactive too, so the check waits for the decision; without that it
        // would pass before the page had looked at the profile.
        QTRY_VERIFY(tour->isDecided());
        QVERIFY(!tour->isActive());
        QVERIFY(!findItem(page, "collectibleTour")->property("running").toBool());
        CHECK_NO_MESSAGES(*m_harness);
    }

    void skippingEndsTheTour_data() { layouts(); }
    void skippingEndsTheTour()
    {
        QFETCH(int, width);
        QQuickItem *page = show("ViewDropScreenWidget { dropSlug: \"harbor-nights\"; "
                                "dropCreatorProfileKeyword: \"the-harbor-lights\" }", width);
        CollectiblePageTour *tour = tourOf(page);
        QQuickItem *overlay = findItem(page, "collectibleTour");
        QTRY_VERIFY(overlay->property("running").toBool());
        // Calls the page's own QML function. Functions written in QML take and return var, hence
        // the QVariant on both sides; a result that holds no item becomes a null pointer.
        auto anchorOf = [page](const QString &anchor) {
            QVariant result;
            QMetaObject::invokeMethod(page, "tourTarget", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, anchor));
            return result.value<QQuickItem *>();
        };
        // Shows that the anchor resolves while the tour runs. Without this the null result after
        // skipping could just as well mean that the anchor was never attached.
        QCOMPARE(anchorOf(CollectiblePageTour::kNftDetailsTab), findItem(page, "nftDetailsTab"));
        QTest::mouseClick(m_harness->window(), Qt::LeftButton, {}, centreOf(findItem(overlay, "tourSkip")));
        QTRY_VERIFY(!overlay->property("running").toBool());
        QVERIFY(!tour->isActive());
        // The anchors are detached with it.
        QVERIFY(!anchorOf(CollectiblePageTour::kNftDetailsTab));
        QVERIFY(!findItem(page, "tierContainer")->property("tourActive").toBool());
        QVERIFY(!overlay->isVisible());
        CHECK_NO_MESSAGES(*m_harness);
    }

    void sheets_data() { layouts(); }
    void sheets()
    {
        QFETCH(int, width);
        // Sheets get their values as the platform's replies were read.
        QQmlContext *context = m_harness->engine().rootContext();
        context->setContextProperty(QStringLiteral("goldTier"), QVariant::fromValue(Tier::fromJson(QJsonObject{
            {"id", 9101}, {"title", "Harbor Nights"}, {"token_id", "0.0.7101"}, {"drop_sale_price_value", 12.5},
            {"drop", QJsonObject{{"title", "Harbor Nights"}}}})));
        QQuickItem *buy = show("BuyNFTDropupWidget { isMint: true; nft: goldTier }", width);
        QVERIFY(buy);
        QTRY_COMPARE(findItem(buy, "buySheetPrice")->property("text").toString(), QStringLiteral("\u2C63 12.50000000"));
        context->setContextProperty(QStringLiteral("oneAuction"),
                                    QVariant::fromValue(Auction::fromJson(QJsonObject{{"id", 3}, {"token_id", "0.0.7401/1"}})));
        context->setContextProperty(QStringLiteral("privateDrop"), QVariant::fromValue(Drop::fromJson(QJsonObject{{"drop_id", 9002}})));
        // The subtitle depends on the auction: with token id "0.0.7401/1" the part after the slash
        // becomes "Serial #1", and without an auction the same sheet speaks of all tokens.
        QQuickItem *claim = show("ClaimNFTDropupWidget { auction: oneAuction; nft: goldTier }", width);
        QTRY_COMPARE(findItem(claim, "claimSubtitle")->property("text").toString(), QStringLiteral("Serial #1"));
        QQuickItem *claimAll = show("ClaimNFTDropupWidget { nft: goldTier }", width);
        QTRY_COMPARE(findItem(claimAll, "claimSubtitle")->property("text").toString(), QStringLiteral("All Tokens"));
        QVERIFY(show("DropPrivateAccessPasswordDropupWidget { drop: privateDrop }", width));
        QVERIFY(show("PlimTopUpOptionsDropupWidget { subtitle: \"Please top up 1.0000 PLIM to continue\" }", width));
        QVERIFY(show("MintNewDropButtonWidget {}", width));
        CHECK_NO_MESSAGES(*m_harness);
    }
};

ONDRIX_TEST_MAIN(DropViewsTest)
#include "tst_drop_views.moc"
