// The minting pages against the local platform: the mint page makes a draft
// from the drop details, adds a tier and opens it, asks the fee of each
// tier once and keeps it in the draft without undoing newer edits, and
// opens its sheets; the tier editor writes every edit at once and keeps the
// fee the mint page stored; media go up through the presigned storage, and
// a locked file becomes an "ipfs://" link only from a reply with a content
// id; the gating and drop-details checks; every view in both layouts
// without a QML warning.

#include "common/services/api_payload.h"
#include "support/test_registry.h"
#include "common/utils/ui_timing.h"
#include "support/api_test_support.h"
#include "support/drop_platform.h"
#include "support/onboarding_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/storage_routes.h"
#include "support/temporary_documents.h"

#include "common/notifiers/app_state.h"
#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/drop_draft_store.h"
#include "common/services/object_database_service.h"
#include "common/upload/upload_data.h"
#include "common/utils/formatters.h"
#include "common/utils/sheet_presenter.h"
#include "ff/frame_scheduler.h"
#include "ff/window_metrics.h"
#include "main/ondrix_app.h"
#include "pages/nfts/minting/add_nft_tier_screen_model.h"
#include "support/minting_routes.h"
#include "pages/nfts/minting/drop_details_edit_dropup_model.h"
#include "pages/nfts/minting/draft_writes.h"
#include "pages/nfts/minting/mint_nft_screen_model.h"
#include "pages/nfts/minting/tag_color_picker_model.h"
#include "pages/nfts/minting/unlockable_perk_models.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QJSValue>
#include <QJsonArray>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using namespace ApiTestSupport;
using namespace drop_draft;
using testsupport::centreOf;
using testsupport::findItem;

namespace {

// One keyword ties the cases together: it names the collection the drafts are stored in, it is the
// signed-in profile, and it is the creator whose split each new tier starts with. Changing it in
// one place alone would make the pages look in another collection.
const QString kProfile = QStringLiteral("nova-lumen");

// Three rounds let work queued by one round run in the next. Deferred deletes are sent by hand, so
// that rows and sheets that were replaced are out of the item tree before the cases count items by
// name.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        FrameScheduler::flush();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Gives details that pass the sheet's own check. The dates are texts in the stored pattern with
// the day first, so "01-05-2030" is the first of May, and the end is one day after the start.
std::shared_ptr<DropDetails> details(const QString &name)
{
    auto d = std::make_shared<DropDetails>();
    d->dropName = name;
    d->dropDescription = QStringLiteral("Two tiers of the night sessions");
    d->startDateAndTime = QStringLiteral("01-05-2030 20:30:00");
    d->endDateAndTime = QStringLiteral("02-05-2030 20:30:00");
    return d;
}

// Cases count on this order: tier 0 is "Backstage", which keeps the auction type a new tier starts
// with, and tier 1 is "Gold" at a fixed price. Each call builds new objects, so a case can change
// its draft before storing it without touching another's.
std::shared_ptr<drop_draft::Drop> draftWithTiers()
{
    auto drop = std::make_shared<drop_draft::Drop>();
    drop->dropDetails = details(QStringLiteral("Night Drive"));
    auto auction = newTier(CreatorProfile{1, QStringLiteral("Nova Lumen"), kProfile, {}});
    auction->tierName = QStringLiteral("Backstage");
    auction->tokenAmount = 10;
    auto fixed = newTier(CreatorProfile{1, QStringLiteral("Nova Lumen"), kProfile, {}});
    fixed->tierName = QStringLiteral("Gold");
    fixed->saleType->type = QString::fromLatin1(kFixedPrice);
    fixed->tokenAmount = 5;
    drop->tiers = {auction, fixed};
    return drop;
}

// Walks the visual tree depth first and includes the root and hidden items, so callers that want
// what the user sees filter by isVisible(). The result follows the order of the children, which
// need not be their order on the screen. A null root gives an empty list.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    if (root->objectName() == name)
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found += itemsNamed(child, name);
    return found;
}

// Answers every file dialog with the same paths.
class AnsweringFileDialog : public FileDialogPort {
public:
    explicit AnsweringFileDialog(QStringList paths) : m_paths(std::move(paths)) {}
    int asked = 0;
    // Ignores the request and finishes without waiting, so a pick goes on as if the user had
    // answered at once. The count lets a case prove that the dialog was opened exactly once.
    QCoro::Task<QStringList> choose(QObject *, FileDialogRequest) override
    {
        ++asked;
        co_return m_paths;
    }

private:
    QStringList m_paths;
};

// Opening for writing truncates, so a name used by several cases holds the bytes of the latest
// call. The data is on disk when the function returns, because the file object closes as it goes
// out of scope.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

// A QML list property's texts, whether it came as a list or a script array.
QStringList textsOf(QVariant value)
{
    // canConvert() is also true for types that can merely be turned into a script value, so the
    // exact type is compared as well. Only a real script value is unwrapped into a list; the rest
    // goes straight to toStringList().
    if (value.canConvert<QJSValue>() && value.metaType() == QMetaType::fromType<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    return value.toStringList();
}

} // namespace

class MintingScreensTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    DropPlatform m_drops;
    // Made anew for each case, so stored() counts that case's uploads alone, and an option such as
    // forbidSingle does not carry over.
    std::unique_ptr<StorageRoutes> m_storage;
    std::unique_ptr<OnboardingTestSupport::ToastRecorder> m_toasts;
    std::unique_ptr<OnboardingTestSupport::RouterFixture> m_router;
    // Declared after the router and so destroyed first, the same order cleanup() follows: the
    // pages go before the router they navigate with.
    std::unique_ptr<QmlHarness> m_harness;
    // One folder for the whole run, shared by the cases. Names that begin with "gone." and the
    // name "missing.png" must not be written here, because the cases for unreadable files rely on
    // their absence.
    QTemporaryDir m_files;

    QQuickItem *show(const QByteArray &qml, int width)
    {
        // The metrics come before the page, so that its first bindings already see the layout
        // under test; the window is given the same size.
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        QQuickItem *item = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Components\nimport Ondrix.Pages.Nfts\n" + qml, QSize(width, 800));
        settle();
        return item;
    }

    static void layouts()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 800;
    }

    // Returns the name of the box the draft was stored in, which the pages take as their
    // hiveStorageBoxName. await() comes back when the write has finished, so a page opened next
    // finds the draft.
    QString storedDraft(std::shared_ptr<drop_draft::Drop> drop) { return await(DropDraftStore::create(kProfile, drop)); }

    // The tier editor's model alone on the first tier of a stored draft, read.
    static void openTier(AddNFTTierScreenModel &model, const QString &box)
    {
        // The collection and box names have to be set before init(), which already starts from
        // them. The tier index is left at its default, the first tier. The caller ends its use of
        // the model with dispose().
        model.setCollectionName(DropDraftStore::collectionName(kProfile));
        model.setBoxName(box);
        model.init(&model);
        await(model.loadDraft());
    }

    // The tier editor on a stored draft's tier, read and with no sheet open;
    // null when the tier does not read.
    QQuickItem *showTierEditor(const QString &box, int tierIndex, AddNFTTierScreenModel **editor)
    {
        // The names are put into the QML source as they are, inside quotes, so they must not hold
        // a quote or a backslash.
        QQuickItem *page = show("AddNFTTierScreenWidget { hiveStorageCollectionName: \"" + DropDraftStore::collectionName(kProfile).toUtf8()
                                    + "\"; hiveStorageBoxName: \"" + box.toUtf8() + "\"; tierIndex: " + QByteArray::number(tierIndex) + " }", 1280);
        *editor = page->property("model").value<AddNFTTierScreenModel *>();
        // Waits with qWaitFor because the QTRY macros return without a value and cannot stand in a
        // function that returns a pointer. "editor" is filled before the wait, so the caller has
        // the model, if there is one, even when null is returned.
        if (!*editor || !QTest::qWaitFor([editor] { return (*editor)->hasTier(); }, testsupport::kWaitTimeoutMs))
            return nullptr;
        // Closes what the page opened by itself while loading. Cases wait for anyOpen() to learn
        // that their own action opened a sheet, and a sheet left over would satisfy that at once.
        while (SheetPresenter::instance().anyOpen())
            SheetPresenter::instance().pop();
        return page;
    }

private slots:
    void initTestCase()
    {
        // Comes before anything that could open the draft store, so that the drafts of the run go
        // to the temporary folder.
        testsupport::useTemporaryDocumentsFolder();
        UiTiming::setScale(0.1);
        QVERIFY(startPlatform(m_platform));
        m_toasts = std::make_unique<OnboardingTestSupport::ToastRecorder>();
        OndrixApp::installViews();
    }

    void init()
    {
        resetSession(m_platform);
        m_drops.reset();
        m_drops.install(m_platform);
        m_storage = std::make_unique<StorageRoutes>(m_platform);
        storeTokens(validJwt(DropPlatform::kNova), validJwt(DropPlatform::kNova));
        store(QStringLiteral("userProfileKeyword"), kProfile);
        // The profile is the creator whom a new tier gets as its first split, which
        // mintPageMakesTheDraftAndItsTiers() reads back by keyword. It is set before a page
        // exists.
        UserSession::instance().setUserProfile(
            QJsonObject{{"id", 1}, {"name", "Nova Lumen"}, {"keyword", kProfile}, {"img_path", "/media/nova.png"}});
        // The expected amounts are worked out from this price: 12.5 at 0.0125 is 0.15625, stored
        // as 0.16. A case that needs another price sets it itself, and the next init() puts this
        // one back.
        WalletState::instance().setPlimPrice(0.0125);
        WalletState::instance().setHbarPrice(0.071);
        m_router = std::make_unique<OnboardingTestSupport::RouterFixture>();
        m_router->router()->goNamed("HomeScreen");
        m_harness = std::make_unique<QmlHarness>();
        // Last on purpose: a toast raised while the session was being set up would otherwise count
        // in cases that expect none, or exactly one.
        m_toasts->clear();
    }

    void cleanup()
    {
        while (SheetPresenter::instance().anyOpen())
            SheetPresenter::instance().pop();
        // The pages are destroyed and settled before the drafts are removed, so no open page is
        // left that watches a draft as it disappears.
        m_harness.reset();
        settle();
        m_router.reset();
        // Drafts outlive a case because they are stored. One left behind would break the next case
        // that expects no saved drafts or exactly one name in the list.
        for (const QString &name : await(DropDraftStore::draftNames(kProfile)))
            await(DropDraftStore::remove(kProfile, name));
    }

    // The drop details make the draft; a tier is added with the creator at
    // 100 percent and opened in the tier editor; saving the details again
    // updates the same draft.
    void mintPageMakesTheDraftAndItsTiers_data() { layouts(); }
    // Follows a draft from nothing to its first tier. Each step is checked in the store as well as
    // on the page, since the tier editor is handed only the names of the collection and the box
    // and reads the draft from there.
    void mintPageMakesTheDraftAndItsTiers()
    {
        QFETCH(int, width);
        QQuickItem *page = show("MintNFTScreenWidget {}", width);
        auto *model = page->property("model").value<MintNFTScreenModel *>();
        QVERIFY(model);
        QTRY_VERIFY(!model->loading());
        QVERIFY(!model->hasSavedDrafts());
        QVERIFY(!findItem(page, "tiersSection")->isVisible());
        // Asks the model again at each call, because the steps depend on its state: one anchor
        // while no draft exists, three once there is one.
        const auto anchors = [model] {
            QStringList names;
            for (const CollectiblePageTour::Step &step : model->tourSteps())
                names.append(step.anchor);
            return names;
        };
        // Without drafts the tour points at the drop details alone; it
        // shades the page lighter than the collectible pages do.
        QCOMPARE(anchors(), QStringList{MintNFTScreenModel::kDropDetailsAnchor});
        QCOMPARE(findItem(page, "mintTour")->property("shadowOpacity").toReal(), 0.3);

        // Without a draft there is nothing to put a tier in, so the call only raises the toast; no
        // route is opened and no box is made.
        model->addTier();
        QCOMPARE(m_toasts->last().message, QStringLiteral("Please enter drop details first"));

        await(model->saveDropDetails(details(QStringLiteral("Night Drive"))));
        QVERIFY(model->hasDraft());
        const QString box = model->boxName();
        QCOMPARE(await(DropDraftStore::draftNames(kProfile)), QStringList{box});
        QCOMPARE(findItem(page, "dropDetailsLabel")->property("text").toString(), QStringLiteral("Night Drive"));
        await(model->saveDropDetails(details(QStringLiteral("Night Drive II"))));
        // The list must still hold the one name after the second save. A save that created a draft
        // each time would show two boxes here, even though the page would look right.
        QCOMPARE(await(DropDraftStore::draftNames(kProfile)), QStringList{box});
        QCOMPARE(await(DropDraftStore::load(kProfile, box))->dropDetails->dropName, QStringLiteral("Night Drive II"));

        QCOMPARE(anchors(), (QStringList{MintNFTScreenModel::kSavedDropsAnchor, MintNFTScreenModel::kDropDetailsAnchor,
                                         MintNFTScreenModel::kTiersAnchor}));
        model->addTier();
        // The tier is written first and the editor opened afterwards, both asynchronously, hence
        // the polling. The route carries index 0, the place of the new tier in the list that was
        // empty before.
        QTRY_COMPARE(m_router->topRoute(), QStringLiteral("AddNFTTierScreen"));
        QCOMPARE(m_router->topQuery(QStringLiteral("tierIndex")), QStringLiteral("0"));
        QCOMPARE(m_router->topQuery(QStringLiteral("hiveStorageBoxName")), box);
        const auto stored = await(DropDraftStore::load(kProfile, box));
        QCOMPARE(stored->tiers.size(), 1);
        QCOMPARE(stored->tiers.first()->saleType->type, QString::fromLatin1(kAuction));
        QCOMPARE(stored->tiers.first()->nftCustomSplits.first()->profileKeyword, kProfile);
        QCOMPARE(stored->tiers.first()->nftCustomSplits.first()->revenueSplitPercentage, 100.0);
        QTRY_COMPARE(itemsNamed(page, "tierRow").size(), 1);
        // Takes the editor's route off again, so the mint page is back on top before its harness
        // is destroyed.
        m_router->router()->pop();
        CHECK_NO_MESSAGES(*m_harness);
    }

    // A tier is quoted again whenever its map changed, the fee it stored
    // included, and not when a fee is stored unchanged; the fee lands in the
    // stored tier by re-reading it, so an edit stored meanwhile stays.
    void feesAreQuotedOnEachChangeAndKeepNewerEdits()
    {
        // The count of fee requests tells the story: one for each tier makes two, the stored fee
        // of "Gold" makes three, and the renamed "Backstage" with its fee makes four. Re-reading
        // the draft after that must leave it at four.
        const QString box = storedDraft(draftWithTiers());
        const QString fees = QStringLiteral("/api/v1/nft/fees");
        // The first quote is held until an edit of the tier's name is stored.
        m_drops.setShape([this](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == QLatin1String("/api/v1/nft/fees") && r.queryValue("nft_type") == QLatin1String("AUCTION"))
                reply.holdOpen = true;
            return reply;
        });
        QQuickItem *page = show("MintNFTScreenWidget {}", 1280);
        auto *model = page->property("model").value<MintNFTScreenModel *>();
        QTRY_VERIFY(model->hasSavedDrafts());
        await(model->selectDraft(0));
        // At least two and not exactly two, because the quote that follows the second tier's
        // stored fee may already have gone out by the time this is polled.
        QTRY_VERIFY(m_platform.requestCount(fees) >= 2);
        QTRY_COMPARE(model->tiers().at(1).feeUsd != QStringLiteral("0.0000"), true);
        // The second tier's stored fee changed its map: quoted once more,
        // to the same fee, which stores nothing.
        QTRY_COMPARE(m_platform.requestCount(fees), 3);
        std::function<bool(drop_draft::Drop &)> rename = [](drop_draft::Drop &d) {
            d.tiers[0]->tierName = QStringLiteral("Backstage pass");
            return true;
        };
        // Writes the draft past the page's model, whose copy still has the old name. If the fee
        // were stored from that copy, the name would fall back to "Backstage", which is what the
        // check on tierName would catch.
        await(DraftWrites::modify(kProfile, box, rename));
        m_platform.releaseHeld();
        // The released reply still has to be read and written, so the stored draft is loaded again
        // at each poll until the fee is there.
        QTRY_VERIFY(await(DropDraftStore::load(kProfile, box))->tiers.at(0)->mintingFeeUSD.isPositive());
        const auto stored = await(DropDraftStore::load(kProfile, box));
        QCOMPARE(stored->tiers.at(0)->tierName, QStringLiteral("Backstage pass"));
        QVERIFY(stored->tiers.at(1)->mintingFeeUSD.isPositive());
        QTRY_COMPARE(model->totalFeeUsd(),
                     stored->tiers.at(0)->mintingFeeUSD.plus(stored->tiers.at(1)->mintingFeeUSD)->toFixed(4, true));
        // The first tier, renamed and with its fee, is quoted once more.
        QTRY_COMPARE(m_platform.requestCount(fees), 4);
        // Lets the fourth quote go, which the shape held like the first. It brings the same fee,
        // so nothing is stored and no fifth request follows.
        m_platform.releaseHeld();
        settle();
        // Re-reading the unchanged draft asks for nothing again.
        await(model->refreshDrop());
        // Gives a request that should not happen the time to go out. Counting straight after the
        // refresh could miss it.
        settle();
        QCOMPARE(m_platform.requestCount(fees), 4);
        QCOMPARE(await(DropDraftStore::load(kProfile, box))->tiers.at(0)->mintingFeeUSD, stored->tiers.at(0)->mintingFeeUSD);
        m_drops.setShape({});
        CHECK_NO_MESSAGES(*m_harness);
    }

    // Every edit of the tier editor is stored at once, as the sections give
    // it: trimmed texts, the supply parsed, both prices, the restriction a
    // streaming royalty brings; the fee the mint page stored stays.
    void tierEditorStoresEveryEdit_data() { layouts(); }
    // Edits tier 1, so the end of the case can also show that tier 0 was left alone. Nothing is
    // read from the store before flush(), after which the writes started by the setters have
    // finished.
    void tierEditorStoresEveryEdit()
    {
        QFETCH(int, width);
        auto drop = draftWithTiers();
        // Stands for a fee the mint page has stored earlier. The editor writes the tier after each
        // edit and must carry this value along, which is compared at the end.
        drop->tiers[1]->mintingFeeUSD = *Money::parse(u"0.2", 8);
        const QString box = storedDraft(drop);
        QQuickItem *page = show("AddNFTTierScreenWidget { hiveStorageCollectionName: \"" + DropDraftStore::collectionName(kProfile).toUtf8()
                                    + "\"; hiveStorageBoxName: \"" + box.toUtf8() + "\"; tierIndex: 1 }",
                                width);
        auto *model = page->property("model").value<AddNFTTierScreenModel *>();
        QTRY_VERIFY(model->hasTier());
        QTRY_VERIFY(findItem(page, "tierDetailsSection")->isVisible());
        QCOMPARE(model->initial().tierName, QStringLiteral("Gold"));
        // Each section is headed by the tier section heading with its icon;
        // the media and perk sections say "Optional" at its end.
        for (const auto &[name, optional] : {std::pair("tierDetailsTitle", false), std::pair("saleDetailsTitle", false),
                                             std::pair("royaltiesTitle", false), std::pair("audioTitle", true),
                                             std::pair("visualsTitle", true), std::pair("unlockablesTitle", true)}) {
            QQuickItem *heading = findItem(page, name);
            QVERIFY2(heading, name);
            // The class name of an item made from QML has a generated ending after the type's
            // name, so only its beginning is compared.
            QVERIFY(QString::fromLatin1(heading->metaObject()->className()).startsWith(QLatin1String("TierSectionTitleWidget")));
            QVERIFY(!heading->property("iconName").toString().isEmpty());
            QCOMPARE(heading->property("showOptional").toBool(), optional);
            QCOMPARE(heading->property("mutedLine").toBool(), false);
        }

        model->setTierName(QStringLiteral("  Gold edition "));
        // A fraction is no whole supply and gets the same warning as zero; a negative number has a
        // text of its own. Blanks around a whole number are accepted, so " 25 " is stored as 25.
        model->setSupplyText(QStringLiteral("1.5"));
        QCOMPARE(model->supplyWarning(), QStringLiteral("Supply cannot be 0"));
        model->setSupplyText(QStringLiteral("-5"));
        QCOMPARE(model->supplyWarning(), QStringLiteral("Supply cannot be less than 0"));
        model->setSupplyText(QStringLiteral(" 25 "));
        QCOMPARE(model->supplyWarning(), QString());
        // The editor speaks of colours with a leading "#", while the draft keeps them without it:
        // "#ffd1b000" goes in and "ffd1b000" is what the stored tier holds.
        model->setTagColor(QStringLiteral("#ffd1b000"));
        QCOMPARE(model->tagColor(), QStringLiteral("#ffd1b000"));
        // The return value is the text the field should go on showing, here the leading number
        // with the letters cut off.
        QCOMPARE(model->setPriceText(QStringLiteral("12.5abc")), QStringLiteral("12.5"));
        // A streaming royalty above zero turns the US restriction on, and going back to zero does
        // not turn it off again. The stored tier therefore has a royalty of 0.0 together with
        // usRestricted.
        model->setStreamingText(QStringLiteral("5"));
        model->setStreamingText(QStringLiteral("0"));
        // A share above 100 is kept and stored as typed and only marked with an error; the draft
        // holds 100.5 afterwards.
        QCOMPARE(model->setCreatorText(QStringLiteral("100.5")), QStringLiteral("100.5"));
        QCOMPARE(model->creatorError(), QStringLiteral("Cannot be more than 100%"));
        await(model->flush());

        const auto stored = await(DropDraftStore::load(kProfile, box));
        const drop_draft::Tier &t = *stored->tiers.at(1);
        QCOMPARE(t.tierName, QStringLiteral("Gold edition"));
        QCOMPARE(t.tokenAmount, std::optional<qint64>(25));
        QCOMPARE(t.tierColor, QStringLiteral("ffd1b000"));
        QCOMPARE(t.saleType->priceInPLIM, std::optional<double>(12.5));
        // 12.5 × 0.0125 = 0.15625, to cents half away from zero.
        QCOMPARE(t.saleType->priceInUSD, std::optional<double>(0.16));
        QVERIFY(t.usRestricted);
        QCOMPARE(t.nftRoyalties->streamingRoyalties, std::optional<double>(0.0));
        QCOMPARE(t.nftRoyalties->creatorRoyalties, std::optional<double>(100.5));
        QCOMPARE(t.mintingFeeUSD, *Money::parse(u"0.2", 8));
        QCOMPARE(stored->tiers.at(0)->tierName, QStringLiteral("Backstage"));
        // The switch shows the tier's restriction as the royalty set it.
        QTRY_VERIFY(findItem(page, "usRestrictionSwitch")->property("checked").toBool());
        CHECK_NO_MESSAGES(*m_harness);
    }

    // A supply or a bid increase the draft cannot store is refused at its
    // field with what is wrong, and the tier's other edits go on saving; a
    // price is stored as typed, however large, and one that cannot be sent
    // only gets its line; a save that fails all the same is said, once for a
    // run of failures.
    void tierEditorRefusesWhatTheDraftCannotStore()
    {
        const QString box = storedDraft(draftWithTiers());
        QQuickItem *page = show("AddNFTTierScreenWidget { hiveStorageCollectionName: \"" + DropDraftStore::collectionName(kProfile).toUtf8()
                                    + "\"; hiveStorageBoxName: \"" + box.toUtf8() + "\"; tierIndex: 1 }",
                                1280);
        auto *model = page->property("model").value<AddNFTTierScreenModel *>();
        QTRY_VERIFY(model->hasTier());

        // One more than the limit, which is 2 to the power of 53. Up to there a double holds each
        // whole number exactly; this value would come back changed. The limit itself is accepted
        // further down.
        model->setSupplyText(QStringLiteral("9007199254740993"));
        QCOMPARE(model->supplyWarning(), QStringLiteral("Supply cannot be more than 9,007,199,254,740,992"));
        // The field keeps the refused text so the user can correct it, while the stored tier gets
        // no bid increase at all.
        QCOMPARE(model->setMinimumBidText(QStringLiteral("99999999999999999999")), QStringLiteral("99999999999999999999"));
        QCOMPARE(model->minimumBidError(), QStringLiteral("Minimum bid increase cannot be more than 9,007,199,254,740,992"));
        // Sixty nines differ from 1e60 by far less than a double can tell, so the stored price
        // compares equal to 1e60. Its line says that it cannot be sent, yet it is stored.
        model->setPriceText(QString(60, QLatin1Char('9')));
        QCOMPARE(model->priceError(), QStringLiteral("Price is too large to send"));
        model->setTierName(QStringLiteral("Gold renamed"));
        await(model->flush());
        // The refused entries are not failed saves. The name typed after them reaches the draft,
        // and no toast is raised.
        QVERIFY(m_toasts->toasts().isEmpty());
        auto stored = await(DropDraftStore::load(kProfile, box));
        QCOMPARE(stored->tiers.at(1)->tierName, QStringLiteral("Gold renamed"));
        // The tier came with a supply of 5. A refused entry empties the stored supply and does not
        // leave the old number standing, which would no longer match what the field shows.
        QVERIFY(!stored->tiers.at(1)->tokenAmount);
        QVERIFY(!stored->tiers.at(1)->saleType->minimumBidIncreaseAmount);
        QCOMPARE(stored->tiers.at(1)->saleType->priceInPLIM, std::optional<double>(1e60));

        model->setSupplyText(QStringLiteral("9007199254740992"));
        QCOMPARE(model->supplyWarning(), QString());
        model->setPriceText(QStringLiteral("100000000"));
        QCOMPARE(model->priceError(), QString());
        await(model->flush());
        stored = await(DropDraftStore::load(kProfile, box));
        QCOMPARE(stored->tiers.at(1)->tokenAmount, std::optional<qint64>(9007199254740992));
        QCOMPARE(stored->tiers.at(1)->saleType->priceInPLIM, std::optional<double>(1e8));
        // The saved-drafts list reads the draft back.
        const DropDraftStore::Listing listed = await(DropDraftStore::list(kProfile));
        QCOMPARE(listed.drafts.size(), 1);
        QVERIFY(listed.newlySetAside.isEmpty());

        // A pegged price: the PLIM price is the unrounded quotient, the screen
        // shows it to two places.
        WalletState::instance().setPlimPrice(0.03);
        model->selectSaleType(QString::fromLatin1(kFixedPrice));
        // The spy is set up before the switch, or the signal could be emitted before anyone counts
        // it.
        QSignalSpy refilled(model, &AddNFTTierScreenModel::priceRefill);
        model->setPegged(true);
        // Once pegged, what is typed is an amount in USD: the 10 below is stored as priceInUSD,
        // and priceInPLIM is worked out from it.
        QVERIFY(model->usdEntry());
        // The refill puts a new text into the price field. Waiting for it before typing keeps it
        // from replacing the 10 afterwards.
        QTRY_COMPARE(refilled.count(), 1);
        settle();
        model->setPriceText(QStringLiteral("10"));
        QCOMPARE(model->fixedApproxText(), QString::fromUtf8("~Ᵽ 333.33"));
        await(model->flush());
        stored = await(DropDraftStore::load(kProfile, box));
        QCOMPARE(*stored->tiers.at(1)->saleType->priceInPLIM, 10.0 / 0.03);
        QCOMPARE(*stored->tiers.at(1)->saleType->priceInUSD, 10.0);
        WalletState::instance().setPlimPrice(0.0125);
        CHECK_NO_MESSAGES(*m_harness);

        // The box no longer holds a readable draft: the save fails, and says so.
        auto collection = await(HiveStorageService::openCollection(DropDraftStore::collectionName(kProfile), {box}));
        collection->openBox(box)->put(QString::fromLatin1(HiveStorageService::dropAutoSaveKey),
                                      objectdb::Value(QStringLiteral("not a draft")));
        model->setTierName(QStringLiteral("Gold again"));
        await(model->flush());
        QTRY_COMPARE(m_toasts->toasts().size(), 1);
        QCOMPARE(m_toasts->last().message, QStringLiteral("The tier could not be saved"));
        QCOMPARE(m_toasts->last().kind, QStringLiteral("error"));
        model->setTierName(QStringLiteral("Gold once more"));
        await(model->flush());
        // A second failure directly after the first adds no toast, so typing on in a tier that
        // cannot be saved does not raise one message for each letter.
        QCOMPARE(m_toasts->toasts().size(), 1);
    }

    // An unreadable draft closes the tier editor with its toast; the draft
    // stays where it is.
    void unreadableDraftClosesTheTierEditor()
    {
        const QString box = storedDraft(draftWithTiers());
        // A value that is no draft stands in the draft's box now.
        auto collection = await(HiveStorageService::openCollection(DropDraftStore::collectionName(kProfile), {box}));
        collection->openBox(box)->put(QString::fromLatin1(HiveStorageService::dropAutoSaveKey),
                                      objectdb::Value(QStringLiteral("not a draft")));
        // Gives the editor a page to return to. The check at the end that this route is on top
        // again shows that exactly one route was closed.
        m_router->router()->pushNamed(QStringLiteral("MintNFTScreen"));
        // Shared between the case and the coroutine, because a check that fails returns from the
        // case while the coroutine may still be waiting for its result.
        struct Outcome {
            bool done = false;
            QVariant result;
        };
        auto outcome = std::make_shared<Outcome>();
        // The lambda captures nothing and takes all it needs as parameters. Those are copied into
        // the coroutine's frame, whereas captures would live in the temporary lambda, which is
        // gone once this statement ends. The coroutine runs at once up to its co_await, so the
        // route can be checked on the next line.
        [](AppRouter *router, std::shared_ptr<Outcome> outcome, QString box) -> QCoro::Task<void> {
            const NavRequest request = NavRequest::tierEditor(DropDraftStore::collectionName(kProfile), box, 0);
            outcome->result = co_await router->pushForResult(request);
            outcome->done = true;
        }(m_router->router(), outcome, box);
        QCOMPARE(m_router->topRoute(), QStringLiteral("AddNFTTierScreen"));
        AddNFTTierScreenModel model;
        model.setCollectionName(DropDraftStore::collectionName(kProfile));
        model.setBoxName(box);
        // No loadDraft() here: init() starts the read itself. When it fails, the model closes the
        // route with kDraftReadFailed, and that is the result the waiting coroutine receives.
        model.init(&model);
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->result.toString(), AddNFTTierScreenModel::kDraftReadFailed);
        QVERIFY(!model.hasTier());
        QCOMPARE(m_toasts->last().title, QStringLiteral("Saved drop error"));
        QCOMPARE(m_router->topRoute(), QStringLiteral("MintNFTScreen"));
        // The failed read must not cost the user the draft: its name is still in the list after
        // the editor has closed.
        QVERIFY(await(DropDraftStore::draftNames(kProfile)).contains(box));
        model.dispose();
    }

    // Visuals and songs go up through the presigned storage and become
    // records of the tier; the first default visual is the only one.
    void mediaGoUpThroughTheStorage()
    {
        const QString box = storedDraft(draftWithTiers());
        AddNFTTierScreenModel model;
        openTier(model, box);
        QVERIFY(model.hasTier());
        // The signature at the front and the file's extension make this a PNG as far as its type
        // goes; the filler behind it is no picture. That is enough here, because nothing decodes
        // the file.
        const auto picture = UploadData::describe(writeFile(m_files, QStringLiteral("cover.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, 'x')), 0);
        QVERIFY(picture);
        await(model.uploadVisual(*picture));
        // The same file goes up twice on purpose and gives two visuals of its own; an upload is
        // not matched against earlier ones.
        await(model.uploadVisual(*picture));
        QCOMPARE(model.visuals().size(), 2);
        // The second call has to take the mark off visual 1 when it marks visual 0, which the two
        // checks on isDefaultVisual confirm from the store.
        model.toggleDefaultVisual(1);
        model.toggleDefaultVisual(0);
        const auto song = UploadData::describe(writeFile(m_files, QStringLiteral("take.wav"), QByteArray("RIFF") + QByteArray(300, 'a')), std::nullopt);
        await(model.uploadSong(*song));
        await(model.loadOnlineSongs());
        // An option is its place in the list, counted from 1, and the song's title. The number
        // tells songs of the same title apart, and the whole text has to match: "3) Lumen" names
        // no option although its title exists.
        QCOMPARE(model.songOptions(), (QStringList{"1) Night Drive", "2) Lumen"}));
        // Each choice adds the song, a second one too.
        model.processSongSelection(QStringLiteral("2) Lumen"));
        model.processSongSelection(QStringLiteral("2) Lumen"));
        // A text no option has adds nothing.
        model.processSongSelection(QStringLiteral("3) Lumen"));
        await(model.flush());
        const auto tier = await(DropDraftStore::load(kProfile, box))->tiers.at(0);
        QCOMPARE(tier->nftVisuals.size(), 2);
        QVERIFY(tier->nftVisuals.at(0)->isDefaultVisual);
        QVERIFY(!tier->nftVisuals.at(1)->isDefaultVisual);
        QVERIFY(tier->nftVisuals.at(0)->visualUrl.startsWith(QStringLiteral("http")));
        // The uploads went through rows of their own sections, and left them.
        QCOMPARE(model.uploadProgressList()->count(), 0);
        QCOMPARE(model.songUploadList()->count(), 0);
        QCOMPARE(tier->nftVisuals.at(0)->visualTitle, picture->storageName.section(QLatin1Char('.'), 0, 0));
        QCOMPARE(tier->nftVisuals.at(0)->fileType, QStringLiteral("image/png"));
        // Three songs: the uploaded one, which has no song id, and the online song 502 chosen
        // twice. The storage also holds three files, but those are the two pictures and the
        // uploaded song, since online songs are not uploaded again.
        QCOMPARE(tier->nftAudio.size(), 3);
        QVERIFY(!tier->nftAudio.at(0)->songId);
        QCOMPARE(tier->nftAudio.at(1)->songId, std::optional<qint64>(502));
        QCOMPARE(tier->nftAudio.at(2)->songId, std::optional<qint64>(502));
        QCOMPARE(m_storage->stored().size(), 3);
        model.dispose();
    }

    // An upload still running when the tier page goes away runs to its end,
    // and its visual is still recorded in the stored draft.
    void aVisualUploadOutlivesItsPage()
    {
        const QString box = storedDraft(draftWithTiers());
        auto model = std::make_unique<AddNFTTierScreenModel>();
        openTier(*model, box);
        QVERIFY(model->hasTier());
        const auto picture = UploadData::describe(writeFile(m_files, QStringLiteral("late.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, 'x')), 0);
        QVERIFY(picture);
        // The task starts running when it is created, so the upload is under way when the model is
        // disposed of and destroyed. The case keeps the task to await its end. From here on the
        // upload must not rely on the model, only on what it took along.
        QCoro::Task<void> running = model->uploadVisual(*picture);
        model->dispose();
        model.reset();
        await(std::move(running));
        // The record goes into the draft through the queue of DraftWrites, which belongs to no
        // page. Loading the draft before the queue is empty could miss the visual.
        QTRY_COMPARE(DraftWrites::pending(), 0);
        const auto tier = await(DropDraftStore::load(kProfile, box))->tiers.at(0);
        QCOMPARE(tier->nftVisuals.size(), 1);
        QCOMPARE(tier->nftVisuals.at(0)->visualTitle, picture->storageName.section(QLatin1Char('.'), 0, 0));
        QCOMPARE(tier->nftVisuals.at(0)->fileType, QStringLiteral("image/png"));
        QVERIFY(!tier->nftVisuals.at(0)->isDefaultVisual);
        QCOMPARE(m_storage->stored().size(), 1);
    }

    // A pick holding a file that cannot be read uploads none of it and says so.
    void aPickWithAnUnreadableFileIsRefused_data()
    {
        QTest::addColumn<bool>("songs");
        QTest::newRow("visuals") << false;
        QTest::newRow("songs") << true;
    }
    // Picks one good and one bad file, so a page that uploaded the readable one first would be
    // caught by the unchanged count of stored files.
    void aPickWithAnUnreadableFileIsRefused()
    {
        QFETCH(bool, songs);
        const QString box = storedDraft(draftWithTiers());
        AddNFTTierScreenModel model;
        openTier(model, box);
        QVERIFY(model.hasTier());
        const QString extension = songs ? QStringLiteral("wav") : QStringLiteral("png");
        const QString readable = writeFile(m_files, QStringLiteral("kept.") + extension, QByteArray(300, 'a'));
        // The second path lies in the same folder but is never written, which makes it the
        // unreadable file. The good file comes first.
        auto dialog = std::make_shared<AnsweringFileDialog>(
            QStringList{readable, m_files.filePath(QStringLiteral("gone.") + extension)});
        // The dialog is set for the whole process, and the call returns the one it replaces. It is
        // put back before the checks that follow, so that a failing check does not leave this
        // dialog behind for later cases.
        const std::shared_ptr<FileDialogPort> previous = UploadData::setFileDialog(dialog);
        const qsizetype stored = m_storage->stored().size();
        m_toasts->clear();
        if (songs)
            model.chooseSongs();
        else
            model.chooseVisuals();
        // Choosing returns nothing to await, so the toast is the sign that the pick has been dealt
        // with.
        QTRY_VERIFY_WITH_TIMEOUT(!m_toasts->toasts().isEmpty(), testsupport::kWaitTimeoutMs);
        UploadData::setFileDialog(previous);
        QCOMPARE(dialog->asked, 1);
        QCOMPARE(m_toasts->last().kind, QStringLiteral("error"));
        QCOMPARE(m_toasts->last().title, QStringLiteral("Error"));
        QCOMPARE(m_toasts->last().message, QStringLiteral("Failed to select files"));
        QCOMPARE(model.uploadProgressList()->count(), 0);
        QCOMPARE(model.songUploadList()->count(), 0);
        QCOMPARE(m_storage->stored().size(), stored);
        model.dispose();
    }

    // A visual's type and its video test come from the object name's
    // extension, whatever its bytes: a name outside the table is plain text,
    // not a video, and its row shows the default artwork.
    void visualTypeComesFromTheObjectName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<bool>("image");
        QTest::newRow("picture") << "cover.png" << (QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x')) << "image/png" << true;
        // The bytes are all zero and the extension is not a known one, so neither gives a media
        // type, and the type falls back to plain text.
        QTest::newRow("outside the table") << "stems.qqz" << QByteArray(64, '\0') << "text/plain; charset=UTF-8" << false;
    }
    void visualTypeComesFromTheObjectName()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fileType);
        QFETCH(bool, image);
        // The constants are shared by the whole application, so the present ones are kept and put
        // back at the end.
        const std::optional<CollectibleConstants> constants = AppState::instance().nftConstants();
        AppState::instance().setNFTConstants(CollectibleConstants::fromJson(QJsonObject{{"supportedNFTVisualsVideoTypes", QJsonArray{"video/mp4", "text/plain"}}}));
        const QString box = storedDraft(draftWithTiers());
        AddNFTTierScreenModel model;
        openTier(model, box);
        const auto file = UploadData::describe(writeFile(m_files, fileName, bytes), 0);
        QVERIFY(file);
        // The object gets a new name in the storage but keeps the file's extension. The type
        // depends on that extension, so losing it would turn each upload into plain text.
        QCOMPARE(file->storageName.section(QLatin1Char('.'), -1), fileName.section(QLatin1Char('.'), -1));
        await(model.uploadVisual(*file));
        await(model.flush());
        const auto tier = await(DropDraftStore::load(kProfile, box))->tiers.at(0);
        QCOMPARE(tier->nftVisuals.size(), 1);
        QCOMPARE(tier->nftVisuals.at(0)->fileType, fileType);
        // The title is the object name without its last extension: sections 0 to -2 take
        // everything before the last dot.
        QCOMPARE(tier->nftVisuals.at(0)->visualTitle, file->storageName.section(QLatin1Char('.'), 0, -2));
        // "text/plain" alone is not the type "text/plain; charset=UTF-8": no thumbnail is asked.
        QVERIFY(!tier->nftVisuals.at(0)->visualUrl.endsWith(QLatin1String("?v")));
        QCOMPARE(m_platform.requests(MintingRoutes::kVideoThumbnails).size(), 0);
        QCOMPARE(model.visuals().at(0).isImage, image);
        QCOMPARE(model.visuals().at(0).thumbnail.endsWith(QLatin1String("default_music_listing.svg")), !image);
        model.dispose();
        AppState::instance().setNFTConstants(constants);
    }

    // The audio section: the searchable picker lists the artist's online
    // songs and returns to its hint after each choice, a song joins the tier
    // once, its switch caption follows its gating; a failed upload's row shows
    // in the audio section's own list (not the visuals'), reads "Failed" with
    // its close control, and leaves by itself; a failed row's close control
    // removes it at once.
    // Marking a visual leaves it the tier's one default; unmarking clears
    // that visual alone, even in a draft that came with two.
    void defaultVisualMarksOneAndUnmarksItself()
    {
        auto drop = draftWithTiers();
        for (int i = 0; i < 3; ++i) {
            auto visual = std::make_shared<NFTVisual>();
            visual->visualTitle = QStringLiteral("v%1").arg(i);
            visual->visualUrl = QStringLiteral("https://files.example/v%1.png").arg(i);
            visual->fileType = QStringLiteral("image/png");
            // Marks the first two of three visuals. The toggles then show both rules: unmarking 0
            // leaves 1 marked, marking 2 takes the mark from 1, and unmarking 2 leaves none.
            visual->isDefaultVisual = i < 2;
            drop->tiers.at(0)->nftVisuals.append(visual);
        }
        const QString box = storedDraft(drop);
        AddNFTTierScreenModel model;
        openTier(model, box);
        QVERIFY(model.hasTier());
        const auto defaults = [&] {
            QList<bool> flags;
            for (const auto &v : model.tier()->nftVisuals)
                flags.append(v->isDefaultVisual);
            return flags;
        };
        model.toggleDefaultVisual(0);
        QCOMPARE(defaults(), (QList<bool>{false, true, false}));
        model.toggleDefaultVisual(2);
        QCOMPARE(defaults(), (QList<bool>{false, false, true}));
        model.toggleDefaultVisual(2);
        QCOMPARE(defaults(), (QList<bool>{false, false, false}));
        model.dispose();
    }

    void audioSectionPicksAndUploads()
    {
        // Makes the storage refuse uploads for as long as it is set, so both calls of uploadSong()
        // in this case end as failed rows. It is switched off before the final flush.
        m_storage->options().forbidSingle = true;
        const QString box = storedDraft(draftWithTiers());
        AddNFTTierScreenModel *editor = nullptr;
        QQuickItem *page = showTierEditor(box, 0, &editor);
        QVERIFY(page);
        QQuickItem *picker = findItem(page, "songPicker");
        QVERIFY(picker);
        QTRY_VERIFY(picker->isVisible());
        QVERIFY(findItem(page, "songPickerOr")->isVisible());
        QCOMPARE(picker->width(), 300.0);
        QCOMPARE(picker->property("hintText").toString(), QStringLiteral("Choose a Song"));
        QCOMPARE(picker->property("searchHintText").toString(), QStringLiteral("Search song..."));
        QVERIFY(picker->property("isSearchable").toBool());
        QCOMPARE(textsOf(picker->property("options")), (QStringList{"1) Night Drive", "2) Lumen"}));
        // Every choice adds the song, the same one again too.
        for (int round = 0; round < 2; ++round) {
            QMetaObject::invokeMethod(picker, "chooseAt", Q_ARG(QVariant, 1));
            QTRY_VERIFY(picker->property("showsHint").toBool());
            QCOMPARE(editor->songs().size(), round + 1);
        }
        QCOMPARE(editor->songs().at(0).title, QStringLiteral("Lumen"));
        QCOMPARE(editor->songs().at(1).title, QStringLiteral("Lumen"));
        // Leaves one song, so that the lookup of "songGatedCaption" that follows can mean just one
        // row.
        editor->deleteSong(1);
        QTRY_COMPARE(editor->songs().size(), 1);
        QQuickItem *caption = findItem(page, "songGatedCaption");
        QVERIFY(caption);
        QCOMPARE(caption->property("text").toString(), QStringLiteral("Make Song NFT-Gated"));
        editor->setSongGated(0, true);
        // The caption is looked up again and not read through the earlier pointer, since the
        // change may have rebuilt the row.
        QTRY_COMPARE(findItem(page, "songGatedCaption")->property("text").toString(), QStringLiteral("NFT-Gated Song"));

        const auto song = UploadData::describe(writeFile(m_files, QStringLiteral("take.wav"), QByteArray("RIFF") + QByteArray(300, 'a')), 0);
        QVERIFY(song);
        m_toasts->clear();
        QElapsedTimer failed;
        await(editor->uploadSong(*song));
        // Started after the upload has returned. The row had turned to failed slightly earlier, so
        // the time measured until it leaves can come out a little shorter than its lifetime; the
        // 50 ms taken off below allow for that.
        failed.start();
        QCOMPARE(editor->uploadProgressList()->count(), 0);
        QCOMPARE(editor->songUploadList()->count(), 1);
        QVERIFY(editor->songUploadList()->entries().first().failed);
        QQuickItem *uploads = findItem(page, "songUploads");
        QTRY_VERIFY(uploads->isVisible());
        QVERIFY(!findItem(page, "visualUploads")->isVisible());
        QQuickItem *row = findItem(uploads, "uploadRow");
        QVERIFY(row);
        QTRY_COMPARE(findItem(row, "uploadItemStatus")->property("text").toString(), QStringLiteral("Failed"));
        QVERIFY(findItem(row, "uploadItemCancel")->isVisible());
        QCOMPARE(findItem(row, "uploadItemTrack")->height(), 2.5);
        QCOMPARE(findItem(row, "uploadItemBar")->property("color").value<QColor>(), QColor(0xFFF85554));
        // Nothing in the case removes the row; it goes when its lifetime is over, and the section
        // hides once its list is empty.
        QTRY_COMPARE(editor->songUploadList()->count(), 0);
        QVERIFY(failed.elapsed() >= AddNFTTierScreenModel::failedRowLifetimeMs() - 50);
        QTRY_VERIFY(!uploads->isVisible());
        QCOMPARE(editor->songs().size(), 1); // a failed upload adds no song

        await(editor->uploadSong(*song));
        QCOMPARE(editor->songUploadList()->count(), 1);
        // A row is cancelled by its upload index and not by its place in the list, as places shift
        // when other rows leave. The count is checked directly, without polling, because closing
        // must take effect at once.
        editor->songUploadList()->cancel(editor->songUploadList()->entries().first().uploadIndex);
        QCOMPARE(editor->songUploadList()->count(), 0);
        m_storage->options().forbidSingle = false;
        await(editor->flush());
        CHECK_NO_MESSAGES(*m_harness);
    }

    // The gating sheet names each tier "tierName - nftName", and a tap
    // anywhere on another tier's row ticks and unticks it; the own tier's
    // row stays ticked.
    void gatingRowsAreTappedWhole()
    {
        QQuickItem *gating = show("UnlockablePerkGatingDropupWidget { currentTierIndex: 0; gatedTierIndices: [0]; "
                                  "tiers: [\"Backstage - Pass\", \"Gold - Gold Pass\"] }", 1280);
        auto *model = gating->property("model").value<UnlockablePerkGatingDropupModel *>();
        QVERIFY(model);
        const QList<QQuickItem *> taps = itemsNamed(gating, "gatingTierRowTap");
        QCOMPARE(taps.size(), 2);
        // Taps 40 pixels from the left end of the row at half its height, a point within the row
        // and not on a particular control, as the whole row is meant to react.
        const auto tapRowText = [&](QQuickItem *tap) {
            QTest::mouseClick(gating->window(), Qt::LeftButton, {}, tap->mapToScene(QPointF(40, tap->height() / 2)).toPoint());
        };
        tapRowText(taps.at(1));
        QTRY_COMPARE(model->gatedTierIndices(), (QList<int>{0, 1}));
        // This tap falls on the own tier and must change nothing; the next one unticks the other
        // tier. If the own tier could be unticked, the result would be an empty list and not {0}.
        tapRowText(taps.at(0));
        tapRowText(taps.at(1));
        QTRY_COMPARE(model->gatedTierIndices(), (QList<int>{0}));

        auto drop = draftWithTiers();
        drop->tiers.at(0)->nftName = QStringLiteral("Pass");
        drop->tiers.at(1)->nftName = QStringLiteral("Gold Pass");
        const QString box = storedDraft(drop);
        AddNFTTierScreenModel *editor = nullptr;
        QQuickItem *page = showTierEditor(box, 0, &editor);
        QVERIFY(page);
        // Index -1 opens the sheet for a new perk; an index from 0 on opens a stored one, as
        // storedPerkKeepsItsGating() does. The tier texts are read from the properties handed to
        // the sheet.
        editor->openPerk(-1);
        QTRY_VERIFY(SheetPresenter::instance().anyOpen());
        QCOMPARE(SheetPresenter::instance().top()->properties().value("tiers").toStringList(),
                 (QStringList{"Backstage - Pass", "Gold - Gold Pass"}));
        CHECK_NO_MESSAGES(*m_harness);
    }

    // The split search is the kit's type-ahead: the typed text centred, the
    // users found in the suggestion box under the field, each with its
    // photo; "No users found" for none; Down and Enter add the user at 0 %
    // and empty the field.
    void splitSearchSuggestsUnderTheField()
    {
        // The reply depends on the first letter typed: "o" finds two users, "s" finds two of the
        // same name, and anything else finds none. One photo is a text file, so that a picture
        // which cannot be shown is covered too.
        m_platform.on("GET", QStringLiteral("/api/v1/dashboard/music/search-user-to-add-to-custom-splits"),
                      [](const RecordedRequest &r) {
                          QJsonArray users;
                          if (r.queryValue("query").startsWith(QLatin1String("o")))
                              users = {QJsonObject{{"id", 12}, {"name", "Iris Oak"}, {"keyword", "iris"}, {"image", "/media/iris.txt"}},
                                       QJsonObject{{"id", 13}, {"name", "Oren"}, {"keyword", "oren"}, {"image", ""}}};
                          else if (r.queryValue("query").startsWith(QLatin1String("s")))
                              users = {QJsonObject{{"id", 21}, {"name", "Sam"}, {"keyword", "sam-one"}, {"image", ""}},
                                       QJsonObject{{"id", 22}, {"name", "Sam"}, {"keyword", "sam-two"}, {"image", ""}}};
                          return ScriptedReply::json(QJsonObject{{"success", true}, {"users", users}});
                      });
        const QString box = storedDraft(draftWithTiers());
        AddNFTTierScreenModel *editor = nullptr;
        QVERIFY(showTierEditor(box, 0, &editor));
        QQuickItem *sheet = show("NFTCustomSplitsDropupWidget {}", 1280);
        // The sheet works on the model of the tier page shown before it, which stays alive in the
        // same harness. The property takes a plain object, hence the cast, and settling lets the
        // sheet's rows follow the new editor.
        sheet->setProperty("editor", QVariant::fromValue(static_cast<QObject *>(editor)));
        settle();
        QQuickItem *field = findItem(sheet, "splitSearchField");
        QVERIFY(field);
        QCOMPARE(field->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
        // Key events reach a field only in an active window, so the window is activated and the
        // focus confirmed before anything is typed.
        sheet->window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(sheet->window()));
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(sheet->window(), 'z');
        QQuickItem *box2 = findItem(sheet, "splitSuggestions");
        QTRY_VERIFY(box2->isVisible() && findItem(sheet, "splitNoUsers")->isVisible());
        QTest::keyClick(sheet->window(), Qt::Key_Backspace);
        QTest::keyClick(sheet->window(), 'o');
        QQuickItem *options = findItem(sheet, "splitOptions");
        QTRY_VERIFY(options->isVisible() && options->property("options").toStringList() == (QStringList{"Iris Oak", "Oren"}));
        // Under the field, its rows with their pictures (the shipped one for
        // a photo that is no image).
        QVERIFY(options->mapToScene(QPointF(0, 0)).y() >= field->mapToScene(QPointF(0, field->height())).y());
        QTRY_COMPARE(itemsNamed(options, "optionImage").size(), 2);
        // The first suggestion is the current one when the box opens, so a single Down moves to
        // "Oren", and Return adds that user. The new split lands at index 1, behind the creator.
        QTest::keyClick(sheet->window(), Qt::Key_Down);
        QTest::keyClick(sheet->window(), Qt::Key_Return);
        QTRY_COMPARE(itemsNamed(sheet, "splitRow").size(), 2);
        QCOMPARE(editor->tier()->nftCustomSplits.at(1)->profileKeyword, QStringLiteral("oren"));
        QCOMPARE(editor->tier()->nftCustomSplits.at(1)->revenueSplitPercentage, 0.0);
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(!field->hasActiveFocus());
        QVERIFY(!box2->isVisible());
        // Two users of one name: a click adds the one clicked.
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(sheet->window(), 's');
        QTRY_VERIFY(options->isVisible() && options->property("options").toStringList() == (QStringList{"Sam", "Sam"}));
        QTRY_COMPARE(itemsNamed(options, "optionImage").size(), 2);
        settle();
        // Items come in the order of the tree, which need not be the order on the screen, so the
        // lower of the two rows is found by its position. Settling first makes sure the rows have
        // their final places. Both read "Sam", and only the keyword shows which one was added.
        const QList<QQuickItem *> pictures = itemsNamed(options, "optionImage");
        QQuickItem *second = pictures.at(0)->parentItem()->y() > pictures.at(1)->parentItem()->y() ? pictures.at(0) : pictures.at(1);
        QTest::mouseClick(sheet->window(), Qt::LeftButton, {}, centreOf(second->parentItem()));
        QTRY_COMPARE(itemsNamed(sheet, "splitRow").size(), 3);
        QCOMPARE(editor->tier()->nftCustomSplits.at(2)->profileKeyword, QStringLiteral("sam-two"));
        CHECK_NO_MESSAGES(*m_harness);
    }

    // Shares are plain doubles: two thirds of 33.3 leave the creator
    // 33.400000000000006, kept so in the stored draft and shown so in the
    // creator's field.
    void splitSharesAreShownAndStoredAsComputed()
    {
        auto drop = draftWithTiers();
        // Both users join without a share, and the creator still holds all of it. Saving 33.3 for
        // the first leaves 66.7, and saving 33.3 for the second leaves 66.7 - 33.3, which in
        // doubles is 33.400000000000006.
        for (const int id : {12, 13}) {
            auto user = std::make_shared<NFTCustomSplit>();
            user->profileId = id;
            user->profileName = QStringLiteral("User %1").arg(id);
            user->profileKeyword = QStringLiteral("user-%1").arg(id);
            drop->tiers.at(0)->nftCustomSplits.append(user);
        }
        const QString box = storedDraft(drop);
        AddNFTTierScreenModel *editor = nullptr;
        QVERIFY(showTierEditor(box, 0, &editor));
        QVERIFY(editor->saveSplit(1, QStringLiteral("33.3")));
        QVERIFY(editor->saveSplit(2, QStringLiteral("33.3")));
        QCOMPARE(editor->splits().at(0).percentage, QStringLiteral("33.400000000000006"));
        QCOMPARE(editor->splits().at(1).percentage, QStringLiteral("33.3"));
        // The two writes follow one another, so this waits for the last share to arrive in the
        // store; the creator's share read next then belongs to the same state.
        QTRY_VERIFY(await(DropDraftStore::load(kProfile, box))->tiers.at(0)->nftCustomSplits.at(2)->revenueSplitPercentage == 33.3);
        const double stored = await(DropDraftStore::load(kProfile, box))->tiers.at(0)->nftCustomSplits.at(0)->revenueSplitPercentage;
        QCOMPARE(ApiEncoding::realText(stored), QStringLiteral("33.400000000000006"));
        QQuickItem *sheet = show("NFTCustomSplitsDropupWidget {}", 1280);
        sheet->setProperty("editor", QVariant::fromValue(static_cast<QObject *>(editor)));
        settle();
        const QList<QQuickItem *> rows = itemsNamed(sheet, "splitRow");
        QCOMPARE(rows.size(), 3);
        QStringList shown;
        // Each percentage field has a hidden twin input of the same name, so the visible ones
        // alone are collected. Exactly one text must remain.
        for (QQuickItem *input : itemsNamed(rows.at(0), "splitPercentFieldInput"))
            if (input->isVisible())
                shown << input->property("text").toString();
        QCOMPARE(shown, QStringList{QStringLiteral("33.400000000000006")});
        CHECK_NO_MESSAGES(*m_harness);
    }

    // A split row's percentage field keeps its leading number; "Save split"
    // gives the row its share from the creator's; a tap on the row's user
    // opens that user's profile; the close control gives the share back.
    void splitRowsSaveOpenAndDelete()
    {
        auto drop = draftWithTiers();
        auto iris = std::make_shared<NFTCustomSplit>();
        iris->profileId = 12;
        iris->profileName = QStringLiteral("Iris");
        iris->profileKeyword = QStringLiteral("iris");
        iris->revenueSplitPercentage = 0.0;
        drop->tiers.at(0)->nftCustomSplits.append(iris);
        const QString box = storedDraft(drop);
        AddNFTTierScreenModel *editor = nullptr;
        QVERIFY(showTierEditor(box, 0, &editor));
        QQuickItem *sheet = show("NFTCustomSplitsDropupWidget {}", 1280);
        sheet->setProperty("editor", QVariant::fromValue(static_cast<QObject *>(editor)));
        settle();
        QList<QQuickItem *> rows = itemsNamed(sheet, "splitRow");
        QCOMPARE(rows.size(), 2);
        // The creator's row has the button but hides it, because that share is what the others
        // leave over and is not set by hand.
        QVERIFY(!findItem(rows.at(0), "saveSplitButton")->isVisible());
        // The one-line field (the field's many-line twin stays hidden).
        QQuickItem *input = nullptr;
        for (QQuickItem *candidate : itemsNamed(rows.at(1), "splitPercentFieldInput"))
            if (candidate->isVisible())
                input = candidate;
        QVERIFY(input);
        sheet->window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(sheet->window()));
        input->forceActiveFocus();
        QTRY_VERIFY(input->hasActiveFocus());
        // Selects the old text so that the typing replaces it. Without this the digits would be
        // added to the share already shown.
        QTest::keyClick(sheet->window(), Qt::Key_A, Qt::ControlModifier);
        for (const char key : {'3', '0', 'x'})
            QTest::keyClick(sheet->window(), key);
        QTRY_COMPARE(input->property("text").toString(), QStringLiteral("30"));
        // A tap on the sheet away from its controls takes the focus off the
        // field, and the focus stays in the sheet; the typing stays.
        QTest::mouseClick(sheet->window(), Qt::LeftButton, {}, centreOf(findItem(sheet, "splitsTitle")));
        QTRY_VERIFY(!input->hasActiveFocus());
        QVERIFY(sheet->window()->activeFocusItem());
        QCOMPARE(sheet->window()->activeFocusItem()->objectName(), QStringLiteral("sheetFocusSink"));
        QCOMPARE(input->property("text").toString(), QStringLiteral("30"));
        QTest::mouseClick(sheet->window(), Qt::LeftButton, {}, centreOf(findItem(rows.at(1), "saveSplitButton")));
        // The creator's 100 less the 30 given to the row. Both shares are checked, since together
        // they must still make 100.
        QTRY_COMPARE(editor->tier()->nftCustomSplits.at(0)->revenueSplitPercentage, 70.0);
        QCOMPARE(editor->tier()->nftCustomSplits.at(1)->revenueSplitPercentage, 30.0);
        QTRY_COMPARE(await(DropDraftStore::load(kProfile, box))->tiers.at(0)->nftCustomSplits.at(0)->revenueSplitPercentage, 70.0);

        // The rows are collected again, because saving may have rebuilt them and the old pointers
        // could be stale.
        rows = itemsNamed(sheet, "splitRow");
        QTest::mouseClick(sheet->window(), Qt::LeftButton, {}, centreOf(findItem(rows.at(1), "splitProfileTap")));
        QTRY_COMPARE(m_router->topRoute(), QStringLiteral("ProfileScreen"));
        QCOMPARE(m_router->topQuery(QStringLiteral("profileKeyword")), QStringLiteral("iris"));

        QTest::mouseClick(sheet->window(), Qt::LeftButton, {}, centreOf(findItem(rows.at(1), "splitDelete")));
        QTRY_COMPARE(itemsNamed(sheet, "splitRow").size(), 1);
        QCOMPARE(editor->tier()->nftCustomSplits.at(0)->revenueSplitPercentage, 100.0);
        // The row number is -1 while no deletion is running. Waiting for it lets the sheet finish
        // its removal before the case checks for messages and ends.
        QTRY_VERIFY(sheet->property("deletingRow").toInt() == -1);
        CHECK_NO_MESSAGES(*m_harness);
    }

    // The drop details pick their dates with the kit's date and time
    // pickers, opening on today and now whatever was set before: the start
    // from 1900 to 90 days ahead, the end from today on; a day and a time
    // both chosen set the value, a dismissed time picker leaves it; the
    // month's title writes its year as plain digits.
    void dropDetailsDatesThroughTheKitPickers_data()
    {
        QTest::addColumn<bool>("start");
        QTest::newRow("start") << true;
        QTest::newRow("end") << false;
    }
    void dropDetailsDatesThroughTheKitPickers()
    {
        QFETCH(bool, start);
        // One case serves both fields, and "start" chooses the row, the pickers and the getters.
        // The pickers are driven by their own functions and not by the mouse, so the case does not
        // depend on where a day is drawn.
        QQuickItem *sheet = show("DropDetailsEditDropupWidget {}", 1280);
        auto *model = sheet->property("model").value<DropDetailsEditDropupModel *>();
        QVERIFY(model);
        const QString field = start ? QStringLiteral("startDateRow") : QStringLiteral("endDateRow");
        QQuickItem *tap = findItem(sheet, field + QStringLiteral("Tap"));
        QQuickItem *pickers = findItem(sheet, start ? "startPickers" : "endPickers");
        QVERIFY(tap && pickers);
        auto *datePicker = pickers->property("datePicker").value<QObject *>();
        auto *timePicker = pickers->property("timePicker").value<QObject *>();
        QVERIFY(datePicker && timePicker);
        const auto has = [&] { return start ? model->hasStart() : model->hasEnd(); };
        const auto text = [&] { return start ? model->startText() : model->endText(); };
        // Read once, so each range below is measured from the same day.
        const QDate today = QDate::currentDate();

        // The first round ends with the time picker dismissed and must leave the field unset. The
        // second opens on today again and goes through to a value.
        for (int round = 0; round < 2; ++round) {
            QMetaObject::invokeMethod(tap, "activated");
            QTRY_VERIFY(datePicker->property("opened").toBool());
            QCOMPARE(datePicker->property("markedDay").toDateTime().date(), today);
            QCOMPARE(datePicker->property("firstDate").toDateTime().date(), start ? QDate(1900, 1, 1) : today);
            QCOMPARE(datePicker->property("lastDate").toDateTime().date(), today.addDays(start ? 90 : 36500));
            auto *content = datePicker->property("contentItem").value<QQuickItem *>();
            QQuickItem *title = findItem(content, "datePickerMonthTitle");
            QVERIFY(title);
            QVERIFY(title->property("text").toString().endsWith(QLatin1Char(' ') + QString::number(today.year())));
            // A day past the range is refused; the next day (the start) or
            // the last allowed one (the end) is taken.
            const QDate day = start ? today.addDays(1) : today.addDays(36500);
            // One day past the range each time. For the start the day is tomorrow, and 90 more
            // makes 91 days ahead where 90 are allowed; for the end it is the last allowed day
            // plus one. The date picker must stay open.
            QMetaObject::invokeMethod(datePicker, "pick", Q_ARG(QVariant, QVariant(QDateTime(day.addDays(start ? 90 : 1), QTime(0, 0)))));
            QVERIFY(datePicker->property("opened").toBool());
            QMetaObject::invokeMethod(datePicker, "pick", Q_ARG(QVariant, QVariant(QDateTime(day, QTime(0, 0)))));
            QTRY_VERIFY(timePicker->property("opened").toBool());
            if (round == 0) {
                // Dismissed: nothing is set.
                QMetaObject::invokeMethod(timePicker, "close");
                QTRY_VERIFY(!timePicker->property("opened").toBool());
                QVERIFY(!has());
                continue;
            }
            QQuickItem *hour = findItem(timePicker->property("contentItem").value<QQuickItem *>(), "timePickerHour");
            QQuickItem *minute = findItem(timePicker->property("contentItem").value<QQuickItem *>(), "timePickerMinute");
            QVERIFY(hour && minute);
            hour->setProperty("value", 21);
            minute->setProperty("value", 7);
            QMetaObject::invokeMethod(timePicker, "pick");
            QTRY_VERIFY(has());
            // The C locale writes the names of days and months in English whatever the system's
            // language, as the model does, so the comparison holds on each machine.
            QCOMPARE(text(), QLocale::c().toString(QDateTime(day, QTime(21, 7)), DropDetailsEditDropupModel::kShownPattern));
        }
        CHECK_NO_MESSAGES(*m_harness);
    }

    // The split percentage keeps only its leading "^\d*\.?\d*".
    void splitPercentKeepsItsLeadingNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("number") << "33.3" << "33.3";
        QTest::newRow("letters after") << "12.5abc" << "12.5";
        QTest::newRow("second dot") << "1.2.3" << "1.2";
        // Both groups of digits may be empty, so a dot alone matches and stays: someone typing
        // ".5" must get past the first key. A sign matches nothing at the start, and nothing is
        // kept of "-5".
        QTest::newRow("lone dot") << "." << ".";
        QTest::newRow("sign") << "-5" << "";
    }
    void splitPercentKeepsItsLeadingNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(AddNFTTierScreenModel::keepSplitText(typed), kept);
    }

    // The platform's song and account numbers come as numbers or as their
    // text: both are the same song or account. An account without a number
    // cannot share the sales and is not offered.
    void numbersSentAsTextStayNumbers()
    {
        // Replaces the usual reply with one that mixes both forms: song 501 has its id as text and
        // 502 as a number. The users below do the same with 12 and 13, and one of them has no id
        // at all.
        m_platform.on("GET", MintingRoutes::kOnlineSongs,
                      ScriptedReply::json(QJsonObject{{"success", true},
                                                      {"songs", QJsonArray{QJsonObject{{"id", "501"}, {"title", "Night Drive"}, {"path", "/media/501.mp3"}},
                                                                           QJsonObject{{"id", 502}, {"title", "Lumen"}, {"path", "/media/502.mp3"}}}}}));
        m_platform.on("GET", QStringLiteral("/api/v1/dashboard/music/search-user-to-add-to-custom-splits"),
                      ScriptedReply::json(QJsonObject{{"success", true},
                                                      {"users", QJsonArray{QJsonObject{{"id", "12"}, {"name", "Iris"}, {"keyword", "iris"}, {"image", "/media/iris.png"}},
                                                                           QJsonObject{{"name", "Nobody"}, {"keyword", "nobody"}},
                                                                           QJsonObject{{"id", 13}, {"name", "Oren"}, {"keyword", "oren"}, {"image", ""}}}}})
                          .offTheContract()); // ids as text, which the platform sends as numbers
        const QString box = storedDraft(draftWithTiers());
        AddNFTTierScreenModel model;
        openTier(model, box);
        QVERIFY(model.hasTier());
        await(model.loadOnlineSongs());
        model.processSongSelection(QStringLiteral("1) Night Drive"));
        model.processSongSelection(QStringLiteral("1) Night Drive"));
        model.processSongSelection(QStringLiteral("2) Lumen"));
        await(model.searchSplits(QStringLiteral("i")));
        const QList<SplitCandidate> found = model.splitSearchResults();
        // Three users came back and two are offered. The reply is the same for each query, so the
        // second search gives the same two.
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(0).photo(), Formatters::imagePathToURL(QStringLiteral("/media/iris.png")));
        model.addSplitUser(0);
        await(model.searchSplits(QStringLiteral("o")));
        // Index 1 counts among the offered users, where the one without an id has no place, so
        // this adds account 13.
        model.addSplitUser(1);
        await(model.flush());
        const auto tier = await(DropDraftStore::load(kProfile, box))->tiers.at(0);
        QCOMPARE(tier->nftAudio.size(), 3);
        QCOMPARE(tier->nftAudio.at(0)->songId, std::optional<qint64>(501));
        QCOMPARE(tier->nftAudio.at(1)->songId, std::optional<qint64>(501));
        QCOMPARE(tier->nftAudio.at(2)->songId, std::optional<qint64>(502));
        QList<qint64> accounts;
        // The creator's own split is skipped, leaving the two added accounts in the order they
        // were added.
        for (const auto &split : tier->nftCustomSplits)
            if (!split->isOwner)
                accounts.append(split->profileId);
        QCOMPARE(accounts, (QList<qint64>{12, 13}));
        model.dispose();
    }

    // A video visual asks the thumbnail service once, without the platform's
    // token; "?v" marks the visual only when the service made a thumbnail, and
    // a refusal shows its message. Without an address nothing is asked.
    void videoVisualsAskTheThumbnailService_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("toast");
        // The address is a path on the local platform, or empty where there is no service to ask.
        // A refusal of 0 means that the usual route answers; any other number is the status the
        // route is made to reply with.
        QTest::newRow("made") << MintingRoutes::kVideoThumbnails << 0 << true << QString();
        QTest::newRow("refused") << MintingRoutes::kVideoThumbnails << 422 << false << QStringLiteral("Oops / The video could not be read.");
        QTest::newRow("no service") << QString() << 0 << false << QString();
    }
    void videoVisualsAskTheThumbnailService()
    {
        QFETCH(QString, address);
        QFETCH(int, refusal);
        QFETCH(bool, marked);
        QFETCH(QString, toast);
        if (refusal)
            m_platform.on("POST", MintingRoutes::kVideoThumbnails, [refusal](const RecordedRequest &) {
                return ScriptedReply::json(QJsonObject{{"message", "The video could not be read."}}, refusal);
            });
        // The address is read from the environment, so it must be set before the upload and is
        // removed again at the end. It includes the platform's origin, because the service is
        // addressed by a full URL.
        qputenv("ONDRIX_NFT_THUMBNAILS_API", address.isEmpty() ? QByteArray() : (m_platform.origin() + address).toUtf8());
        const std::optional<CollectibleConstants> constants = AppState::instance().nftConstants();
        // The listed type is in capitals while the file's type is "video/mp4", so the case also
        // shows that the video test ignores case. The former constants are put back at the end.
        AppState::instance().setNFTConstants(CollectibleConstants::fromJson(
            QJsonObject{{"supportedNFTVisualsVideoTypes", QJsonArray{"VIDEO/MP4"}}, {"awsNftThumbnailsApi", ""}}));
        const QString box = storedDraft(draftWithTiers());
        AddNFTTierScreenModel model;
        openTier(model, box);
        const QByteArray mp4 = QByteArray::fromHex("0000001866747970" "69736f6d" "00000200" "69736f6d" "6d703431") + QByteArray(64, '\0');
        const auto clip = UploadData::describe(writeFile(m_files, QStringLiteral("clip.mp4"), mp4), 0);
        QVERIFY(clip);
        // The case depends on the bytes and the name being taken for a video. If this fails, the
        // thumbnail service is not asked for a reason that has nothing to do with what is tested.
        QCOMPARE(clip->mimeType, QStringLiteral("video/mp4"));
        await(model.uploadVisual(*clip));
        await(model.flush());
        const auto tier = await(DropDraftStore::load(kProfile, box))->tiers.at(0);
        QCOMPARE(tier->nftVisuals.size(), 1);
        QCOMPARE(tier->nftVisuals.at(0)->visualUrl.endsWith(QLatin1String("?v")), marked);
        QCOMPARE(tier->nftVisuals.at(0)->fileType, QStringLiteral("video/mp4"));
        const QList<RecordedRequest> asked = m_platform.requests(MintingRoutes::kVideoThumbnails);
        QCOMPARE(asked.size(), address.isEmpty() ? 0 : 1);
        if (!asked.isEmpty()) {
            // The service is given the address without the mark: for a marked visual the two
            // characters "?v" are cut off the stored address before the comparison.
            QCOMPARE(asked.first().field(QStringLiteral("s3_url")), tier->nftVisuals.at(0)->visualUrl.chopped(marked ? 2 : 0));
            QVERIFY(asked.first().header("authorization").isEmpty());
        }
        QStringList errors;
        for (const auto &t : m_toasts->toasts())
            if (t.kind == QLatin1String("error"))
                errors << t.title + QStringLiteral(" / ") + t.message;
        // Each error is written as its title and message with a slash between them, so a single
        // text column covers the refused row, and the other rows must have raised no error at all.
        QCOMPARE(errors, toast.isEmpty() ? QStringList() : QStringList{toast});
        model.dispose();
        AppState::instance().setNFTConstants(constants);
        qunsetenv("ONDRIX_NFT_THUMBNAILS_API");
    }

    // The tag colour's hex entry takes six or three hex digits, with or
    // without "#"; anything else is refused with a message and changes nothing.
    void tagColorHexEntry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color");
        QTest::newRow("six digits") << "#D1B000" << "#ffd1b000";
        QTest::newRow("no sign, lower case") << "22c55d" << "#ff22c55d";
        // Each of the three digits is doubled, "#abc" becoming "aabbcc", and full opacity goes in
        // front.
        QTest::newRow("three digits") << "#abc" << "#ffaabbcc";
        QTest::newRow("spaces around") << " #FFFFFF " << "#ffffffff";
        QTest::newRow("five digits") << "#12345" << QString();
        QTest::newRow("seven digits") << "#1234567" << QString();
        QTest::newRow("not hex") << "#GGGGGG" << QString();
        QTest::newRow("a name") << "red" << QString();
        QTest::newRow("empty") << "" << QString();
    }
    void tagColorHexEntry()
    {
        QFETCH(QString, text);
        QFETCH(QString, color);
        TagColorPickerModel picker;
        picker.start(QStringLiteral("#ff2563eb"));
        // A row without an expected colour is one that must be refused: the call returns false,
        // the colour is still the one the picker was started with, and an error text is there.
        QCOMPARE(picker.setHexText(text), !color.isEmpty());
        QCOMPARE(picker.color(), color.isEmpty() ? QStringLiteral("#ff2563eb") : color);
        QCOMPARE(picker.hexError().isEmpty(), !color.isEmpty());
    }

    // The picker by mouse (a point of the square, a place on the hue strip)
    // and by keys (arrows on the focused square or strip); the preview shows
    // the colour "Select" hands back.
    // "Select" keeps the colour first among the recent ones, once each and
    // at most eight, and the picker offers them under "Recent Colors".
    void recentColorsKeepTheLastChosen()
    {
        TagColorPickerModel model;
        const QStringList presets = TagColorPickerModel::presets();
        // The recent colours are static and outlive a picker, so earlier cases may have left some.
        // Choosing each preset in turn pushes those out and gives the list a known order, newest
        // first.
        for (const QString &preset : presets) {
            model.choosePreset(preset);
            QCOMPARE(model.select(), preset);
        }
        model.choosePreset(presets.at(2));
        model.select();
        QStringList expected = presets;
        std::reverse(expected.begin(), expected.end());
        // The colour chosen again moves to the front and leaves its old place, so it is listed
        // once. The expected list is then cut to the number the picker keeps.
        expected.removeAll(presets.at(2));
        expected.prepend(presets.at(2));
        QCOMPARE(TagColorPickerModel::recentColors(), expected.mid(0, TagColorPickerModel::kRecentColorCount));
        model.setHexText(QStringLiteral("#123456"));
        model.select();
        // The list was full before this new colour, so its size must stay the same and the oldest
        // one drops out.
        QCOMPARE(TagColorPickerModel::recentColors().size(), TagColorPickerModel::kRecentColorCount);
        QCOMPARE(TagColorPickerModel::recentColors().first(), QStringLiteral("#ff123456"));
        QQuickItem *picker = show("TagColorPickerDropupWidget { current: \"#ff123456\" }", 1280);
        QCOMPARE(itemsNamed(picker, "pickerRecent").size(), TagColorPickerModel::kRecentColorCount);
        CHECK_NO_MESSAGES(*m_harness);
    }

    // A sale-type tab: one that can be chosen acts; one that cannot says why,
    // by whether it is the one selected, and does not act.
    void saleTypeTab_data()
    {
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("toastTitle"); // empty: none, the tab acts
        QTest::newRow("selectable") << true << false << QString();
        QTest::newRow("selectable, selected") << true << true << QString();
        QTest::newRow("fixed, the selected one") << false << true << QStringLiteral("Auction is the default sale type and unchangeable");
        QTest::newRow("fixed, another") << false << false << QStringLiteral("Selection disabled");
    }
    void saleTypeTab()
    {
        QFETCH(bool, selectable);
        QFETCH(bool, selected);
        QFETCH(QString, toastTitle);
        QQuickItem *tab = show("SaleTypeTabItemWidget { objectName: \"tab\"; label: \"Auction\"; selectable: " + QByteArray(selectable ? "true" : "false")
                                   + "; selected: " + QByteArray(selected ? "true" : "false") + " }", 1280);
        // The signal is declared in QML and has no C++ member to point to, so the spy is given its
        // name as text.
        QSignalSpy tapped(tab, SIGNAL(tapped()));
        QTest::mouseClick(tab->window(), Qt::LeftButton, {}, tab->mapToScene(QPointF(tab->width() / 2, tab->height() / 2)).toPoint());
        // Lets a toast or a signal that should not come show itself before either is counted.
        settle();
        if (toastTitle.isEmpty()) {
            QTRY_COMPARE(tapped.count(), 1);
            QVERIFY(m_toasts->toasts().isEmpty());
        } else {
            QTRY_COMPARE(m_toasts->toasts().size(), 1);
            QCOMPARE(m_toasts->last().kind, QStringLiteral("info"));
            QCOMPARE(m_toasts->last().title, toastTitle);
            QCOMPARE(tapped.count(), 0);
        }
        CHECK_NO_MESSAGES(*m_harness);
    }

    void tagColorPickerByMouseAndKeys_data() { layouts(); }
    void tagColorPickerByMouseAndKeys()
    {
        QFETCH(int, width);
        QQuickItem *sheet = show("TagColorPickerDropupWidget { current: \"#ffd1b000\" }", width);
        QQuickItem *preview = findItem(sheet, "pickerPreview");
        QQuickItem *square = findItem(sheet, "pickerSquare");
        QQuickItem *strip = findItem(sheet, "pickerHue");
        QVERIFY(preview && square && strip && findItem(sheet, "pickerSelect") && findItem(sheet, "pickerCancel"));
        const auto shown = [preview] { return preview->property("color").value<QColor>(); };
        QCOMPARE(shown(), QColor(0xD1, 0xB0, 0x00));
        // Kept for the next step: a click in the square changes saturation and value but must
        // leave the hue alone. For this colour it is about 0.14 of the circle.
        const float hue = shown().hsvHueF();

        // The top right of the square: the hue at full saturation and value.
        QTest::mouseClick(sheet->window(), Qt::LeftButton, {}, square->mapToScene(QPointF(square->width() - 1, 1)).toPoint());
        QTRY_VERIFY(shown().hsvSaturationF() > 0.98f && shown().valueF() > 0.98f);
        QVERIFY(qAbs(shown().hsvHueF() - hue) < 0.01f);
        QVERIFY(square->hasActiveFocus());
        // The square has the focus after the click, so the keys go to it. Five presses bring the
        // value from just under 1 to about 0.89, which is some 0.02 for each press.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(sheet->window(), Qt::Key_Down);
        QTRY_VERIFY(qAbs(shown().valueF() - 0.89f) < 0.02f);

        // Half way along the strip: the hue of cyan; the arrows move it on.
        QTest::mouseClick(sheet->window(), Qt::LeftButton, {}, strip->mapToScene(QPointF(strip->width() / 2, strip->height() / 2)).toPoint());
        QTRY_VERIFY(qAbs(shown().hsvHueF() - 0.5f) < 0.01f);
        QVERIFY(strip->hasActiveFocus());
        // Each press moves the hue by 1/72 of the circle, which is 5 degrees. Six of them take it
        // from 0.5 to about 0.583, or from 180 to 210 degrees.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(sheet->window(), Qt::Key_Right);
        QTRY_VERIFY(qAbs(shown().hsvHueF() - (0.5f + 6.0f / 72)) < 0.01f);
        CHECK_NO_MESSAGES(*m_harness);
    }

    // The tier editor opens the picker on the tier's colour and stores what
    // it is closed with; closed without a colour, the tier keeps its own. A
    // tier without one shows the default from the first tap on its row, the
    // tier still without a colour until one is chosen.
    void tierEditorStoresThePickedColour()
    {
        const QString box = storedDraft(draftWithTiers());
        QQuickItem *editorPage = show("AddNFTTierScreenWidget { hiveStorageCollectionName: \"" + DropDraftStore::collectionName(kProfile).toUtf8()
                                          + "\"; hiveStorageBoxName: \"" + box.toUtf8() + "\"; tierIndex: 0 }", 1280);
        auto *editor = editorPage->property("model").value<AddNFTTierScreenModel *>();
        QTRY_VERIFY(editor->hasTier());
        QCOMPARE(editor->tagColor(), QString());
        QQuickItem *bar = findItem(editorPage, "tagColorBar");
        QVERIFY(bar);
        // Alpha 0 means that the bar is drawn without a colour while the tier has none.
        QCOMPARE(bar->property("color").value<QColor>().alpha(), 0);
        QQuickItem *row = findItem(editorPage, "tagColorRowTap");
        QVERIFY(row);
        QTRY_VERIFY(row->isVisible());
        QTest::mouseClick(editorPage->window(), Qt::LeftButton, {}, row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QTRY_VERIFY(SheetPresenter::instance().anyOpen());
        // The tap shows the default colour already while the picker is open. Closing the picker
        // without a choice leaves it shown, but the store must still hold an empty colour after
        // the flush, so what is shown and what is stored differ here.
        QCOMPARE(editor->tagColor(), QStringLiteral("#ffd1b000"));
        QTRY_COMPARE(bar->property("color").value<QColor>(), QColor(0xD1, 0xB0, 0x00));
        SheetPresenter::instance().pop();
        settle();
        QCOMPARE(editor->tagColor(), QStringLiteral("#ffd1b000"));
        await(editor->flush());
        QCOMPARE(await(DropDraftStore::load(kProfile, box))->tiers.at(0)->tierColor, QString());
        editor->setTagColor(QStringLiteral("#ff2563eb"));
        editor->openColorPicker();
        QTRY_VERIFY(SheetPresenter::instance().anyOpen());
        SheetPresenter::instance().pop();
        settle();
        QCOMPARE(editor->tagColor(), QStringLiteral("#ff2563eb"));
        editor->openColorPicker();
        QTRY_VERIFY(SheetPresenter::instance().anyOpen());
        // The value given to pop() is what the editor receives as the picker's result; without
        // one, as above, the tier keeps its colour.
        SheetPresenter::instance().pop(QStringLiteral("#ff3a7bd5"));
        QTRY_COMPARE(editor->tagColor(), QStringLiteral("#ff3a7bd5"));
        await(editor->flush());
        QCOMPARE(await(DropDraftStore::load(kProfile, box))->tiers.at(0)->tierColor, QStringLiteral("ff3a7bd5"));
        CHECK_NO_MESSAGES(*m_harness);
    }

    // The locked content after an upload: its own text trimmed, an earlier
    // link taken out, a blank line, the new link; an empty content too.
    void lockedContentTakesTheLink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("after");
        const QString link = QStringLiteral("ipfs://bafknew");
        QTest::newRow("empty") << QString() << QString() << QStringLiteral("\n\n") + link;
        QTest::newRow("blanks only") << QStringLiteral("  \n ") << QString() << QStringLiteral("\n\n") + link;
        QTest::newRow("a text") << QStringLiteral(" Code 4711 ") << QString() << QStringLiteral("Code 4711\n\n") + link;
        // The old link is taken out first and the rest trimmed afterwards, so the blank line that
        // stood before it goes too. Otherwise each new upload would add another pair of line
        // breaks.
        QTest::newRow("an earlier link") << QStringLiteral("Code 4711\n\nipfs://bafkold") << QStringLiteral("ipfs://bafkold")
                                         << QStringLiteral("Code 4711\n\n") + link;
        QTest::newRow("only an earlier link") << QStringLiteral("\n\nipfs://bafkold") << QStringLiteral("ipfs://bafkold")
                                              << QStringLiteral("\n\n") + link;
    }
    void lockedContentTakesTheLink()
    {
        QFETCH(QString, text);
        QFETCH(QString, previous);
        QFETCH(QString, after);
        QCOMPARE(UnlockablePerkEditDropupModel::withLockedLink(text, previous, QStringLiteral("ipfs://bafknew")), after);
    }

    // The locked file's link comes only from a reply with a content id; a
    // second file replaces the first link in the locked content.
    void lockedFileNeedsAContentId()
    {
        UnlockablePerkEditDropupModel sheet;
        // The tier index is set before init(), which puts the perk's own tier into the gating. A
        // new perk is therefore gated by its own tier from the start.
        sheet.setTierIndex(1);
        sheet.init(&sheet);
        QCOMPARE(sheet.gatedTierIndices(), (QList<int>{1}));
        QString replaced;
        // The sheet's text field would take this signal's text; here the lambda stands in its
        // place and keeps the latest one.
        connect(&sheet, &UnlockablePerkEditDropupModel::lockedContentReplaced, this, [&](const QString &t) { replaced = t; });
        sheet.setLockedText(QStringLiteral("  Backstage code: 4711  "));
        const auto file = UploadData::describe(writeFile(m_files, QStringLiteral("stems.zip"), QByteArray(500, 's')), std::nullopt);
        await(sheet.uploadLockedFile(*file));
        const QString first = sheet.lockedFileUrl();
        QVERIFY(first.startsWith(QStringLiteral("ipfs://bafk")));
        QCOMPARE(replaced, QStringLiteral("Backstage code: 4711\n\n") + first);
        const auto other = UploadData::describe(writeFile(m_files, QStringLiteral("video.bin"), QByteArray(400, 'v')), std::nullopt);
        // The model remembers the content with the first link in it, so it can find that link and
        // replace it. The result has a single link, below the same text.
        await(sheet.uploadLockedFile(*other));
        QVERIFY(sheet.lockedFileUrl() != first);
        QCOMPARE(replaced, QStringLiteral("Backstage code: 4711\n\n") + sheet.lockedFileUrl());

        // A success without a content id is a failure: the link stays.
        m_platform.on("POST", QStringLiteral("/api/v1/nft/upload-to-nft-storage"),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Stored"}}));
        const QString kept = sheet.lockedFileUrl();
        m_toasts->clear();
        await(sheet.uploadLockedFile(*file));
        QCOMPARE(sheet.lockedFileUrl(), kept);
        QCOMPARE(m_toasts->last().kind, QStringLiteral("error"));
        // The flag must be cleared after a failure too, or the sheet would go on showing an upload
        // that has ended.
        QVERIFY(!sheet.uploading());

        // Gating from the gating sheet: the own tier stays first.
        sheet.takeGating(PerkGating{{2, 1}, {QStringLiteral("0.0.1234")}});
        QCOMPARE(sheet.gatedTierIndices(), (QList<int>{1, 2}));
        sheet.dispose();
    }

    // A stored perk opens in its sheet with its gating as stored (the draft
    // keeps both lists as the text of their JSON), and saving it unchanged
    // keeps that gating.
    void storedPerkKeepsItsGating()
    {
        auto drop = draftWithTiers();
        auto perk = std::make_shared<UnlockableContent>();
        perk->visibleTitle = QStringLiteral("Backstage pass");
        perk->visibleDescription = QStringLiteral("Meet the band");
        perk->lockedContent = QStringLiteral("Code 4711");
        perk->lockedFileUrl = QStringLiteral("ipfs://bafkpass");
        // The own tier 1 comes first and 0 second, an order that sorting would change. Comparing
        // it at each stage shows that the list is passed on as it is.
        perk->selectedUnlockableGatingTierIndices = {1, 0};
        perk->selectedUnlockableGatingExternalTokenIds = {QStringLiteral("0.0.1234"), QStringLiteral("0.0.99")};
        drop->tiers.at(1)->unlockableContent = {perk};
        const QString box = storedDraft(drop);
        AddNFTTierScreenModel *editor = nullptr;
        QQuickItem *page = showTierEditor(box, 1, &editor);
        QVERIFY(page);
        editor->openPerk(0);
        QTRY_VERIFY(SheetPresenter::instance().anyOpen());
        // Takes the values the editor hands to the sheet and builds the sheet's model from them,
        // so both halves are covered: what the editor passes on and what the sheet makes of it.
        const QVariantMap handed = SheetPresenter::instance().top()->properties();
        UnlockablePerkEditDropupModel sheet;
        sheet.setTierIndex(handed.value("tierIndex").toInt());
        sheet.setPerkIndex(handed.value("perkIndex").toInt());
        sheet.setPerk(handed.value("perk").value<PerkRecord>());
        sheet.init(&sheet);
        QCOMPARE(sheet.initialTitle(), QStringLiteral("Backstage pass"));
        QCOMPARE(sheet.lockedFileUrl(), QStringLiteral("ipfs://bafkpass"));
        QCOMPARE(sheet.gatedTierIndices(), (QList<int>{1, 0}));
        QCOMPARE(sheet.gatedExternalTokenIds(), (QStringList{"0.0.1234", "0.0.99"}));
        const QVariant saved = sheet.save(nullptr, sheet.initialTitle(), sheet.initialDescription(), sheet.initialLockedContent());
        QVERIFY(saved.canConvert<PerkEdit>());
        // Closes the sheet with the saved perk as its result, the way the save button would. The
        // editor then writes it into the tier, in the place of the old one: the stored list still
        // has one entry.
        SheetPresenter::instance().pop(saved);
        settle();
        await(editor->flush());
        const auto stored = await(DropDraftStore::load(kProfile, box))->tiers.at(1)->unlockableContent;
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0)->selectedUnlockableGatingTierIndices, (QList<qint64>{1, 0}));
        QCOMPARE(stored.at(0)->selectedUnlockableGatingExternalTokenIds, (QStringList{"0.0.1234", "0.0.99"}));
        QCOMPARE(stored.at(0)->lockedFileUrl, std::optional<QString>(QStringLiteral("ipfs://bafkpass")));
        sheet.dispose();
        CHECK_NO_MESSAGES(*m_harness);
    }

    void tokenIdsAreChecked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("isError");
        QTest::newRow("empty") << "   " << "Please enter Token ID" << false;
        QTest::newRow("blanks around") << " 0.0.1234 " << "" << false;
        QTest::newRow("twice") << "0.0.777" << "Token already added" << false;
        // Ids are compared as texts. "0.0.0777" is therefore not a repeat of "0.0.777", although
        // the numbers are equal.
        QTest::newRow("leading zero is another id") << "0.0.0777" << "" << false;
        QTest::newRow("two parts") << "0.0" << "Invalid token ID format. Please use the format 0.0.1234" << true;
        QTest::newRow("four parts") << "0.0.1234.5" << "Invalid token ID format. Please use the format 0.0.1234" << true;
        QTest::newRow("letters") << "a.b.c" << "Invalid token ID format. Please use the format 0.0.1234" << true;
        QTest::newRow("blank inside") << "0.0.12 34" << "Invalid token ID format. Please use the format 0.0.1234" << true;
    }
    void tokenIdsAreChecked()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        QFETCH(bool, isError);
        bool error = false;
        // The text is trimmed here before the check. The flag separates a wrong format, which is
        // an error, from an empty or repeated id, which only gets a message.
        QCOMPARE(UnlockablePerkGatingDropupModel::tokenProblem(typed.trimmed(), {QStringLiteral("0.0.777")}, &error), problem);
        QCOMPARE(error, isError);
    }

    // The gating sheet keeps the perk's own tier and hands back copies.
    void gatingKeepsTheOwnTier()
    {
        UnlockablePerkGatingDropupModel gating;
        gating.setGatedTierIndices({2});
        // Setting the current tier adds it to the gating in front of the tiers already there, so
        // {2} becomes {1, 2}.
        gating.setCurrentTierIndex(1);
        QCOMPARE(gating.gatedTierIndices(), (QList<int>{1, 2}));
        // Toggling the own tier does nothing. The next two calls add tier 0 at the end and take
        // out tier 2, which leaves {1, 0}.
        gating.toggleTier(1);
        gating.toggleTier(0);
        gating.toggleTier(2);
        QCOMPARE(gating.gatedTierIndices(), (QList<int>{1, 0}));
        QVERIFY(gating.addToken(QStringLiteral("0.0.5")));
        QVERIFY(gating.addToken(QStringLiteral("0.0.6")));
        // Tokens are shown with the latest first, the reverse of the order in which they were
        // added.
        QCOMPARE(gating.shownTokenIds(), (QStringList{"0.0.6", "0.0.5"}));
    }

    void dropDetailsAreChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("problem");
        QTest::newRow("blank name") << "   " << "d" << "01-05-2030 20:30:00" << "02-05-2030 20:30:00" << "Please enter drop name";
        QTest::newRow("blank description") << "n" << " " << "01-05-2030 20:30:00" << "02-05-2030 20:30:00" << "Please enter drop description";
        QTest::newRow("no start") << "n" << "d" << "" << "02-05-2030 20:30:00" << "Please enter start date";
        QTest::newRow("no end") << "n" << "d" << "01-05-2030 20:30:00" << "" << "Please enter end date";
        QTest::newRow("end first") << "n" << "d" << "02-05-2030 20:30:00" << "01-05-2030 20:30:00" << "Start date cannot be higher than end date";
        // Equal times have a message of their own, apart from an end that lies before the start;
        // one minute later, as in the last row, is enough to pass.
        QTest::newRow("same minute") << "n" << "d" << "01-05-2030 20:30:00" << "01-05-2030 20:30:00" << "End date should be higher than start date";
        QTest::newRow("fine") << " n " << "d" << "01-05-2030 20:30:00" << "01-05-2030 20:31:00" << "";
    }
    void dropDetailsAreChecked()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, problem);
        const QLocale c = QLocale::c();
        // An empty text gives an invalid date and time, which is how a date that was not chosen
        // reaches the check. The C locale keeps the parsing independent of the system's settings.
        QCOMPARE(DropDetailsEditDropupModel::check(name, description, c.toDateTime(start, DropDetailsEditDropupModel::kStoredPattern),
                                                   c.toDateTime(end, DropDetailsEditDropupModel::kStoredPattern)),
                 problem);
    }

    // The details sheet returns what the mint page stores: the password
    // only for a private drop and as typed.
    void dropDetailsSheetReturnsItsRecord_data() { layouts(); }
    void dropDetailsSheetReturnsItsRecord()
    {
        QFETCH(int, width);
        auto stored = std::make_shared<drop_draft::DropDetails>();
        stored->dropName = QStringLiteral("Night Drive");
        stored->dropDescription = QStringLiteral("Ten songs");
        stored->startDateAndTime = QStringLiteral("01-05-2030 20:30:00");
        stored->endDateAndTime = QStringLiteral("02-05-2030 20:30:00");
        stored->dropIsPrivate = true;
        stored->dropPrivateAccessPassword = QStringLiteral(" Sesame ");
        QQuickItem *sheet = show("DropDetailsEditDropupWidget {}", width);
        // The details are handed over after the sheet has been created, so the model has to take
        // its starting values when the property changes and not only when it is built.
        sheet->setProperty("details", QVariant::fromValue(DropDetailsRecord(stored)));
        auto *model = sheet->property("model").value<DropDetailsEditDropupModel *>();
        QVERIFY(model);
        QCOMPARE(model->initialName(), QStringLiteral("Night Drive"));
        QCOMPARE(model->initialPassword(), QStringLiteral(" Sesame "));
        QVERIFY(model->isPrivate());
        QCOMPARE(model->startText(), QStringLiteral("Wed May 1, 2030 20:30"));
        // A date before the allowed range is refused and leaves the end as it was, so the save
        // that follows still succeeds.
        QVERIFY(!model->setEnd(1899, 1, 1, 10, 0));
        const QVariant kept = model->save(sheet, QStringLiteral(" Night Drive "), QStringLiteral("Ten songs"), QStringLiteral(" Sesame "));
        const auto record = MintNFTScreenModel::detailsFromResult(kept);
        QVERIFY(record);
        QCOMPARE(record->dropName, QStringLiteral("Night Drive"));
        // The name was trimmed but the password was not: blanks can be part of a password, and it
        // must later match what a visitor types.
        QCOMPARE(record->dropPrivateAccessPassword, std::optional<QString>(QStringLiteral(" Sesame ")));
        QCOMPARE(record->startDateAndTime, QStringLiteral("01-05-2030 20:30:00"));
        QVERIFY(record->dropIsPrivate);
        // The password is passed to save() once more, yet the record has none, because a public
        // drop must not carry one. The last check covers a sheet closed without a result, which
        // gives no record.
        model->setPrivate(false);
        QVERIFY(!MintNFTScreenModel::detailsFromResult(model->save(sheet, QStringLiteral("n"), QStringLiteral("d"), QStringLiteral("Sesame")))
                     ->dropPrivateAccessPassword);
        QVERIFY(!MintNFTScreenModel::detailsFromResult(QVariant()));
        CHECK_NO_MESSAGES(*m_harness);
    }

    // The thumbnail is picked through the source sheet: a picked file that
    // cannot be read says so and uploads nothing; a readable picture goes up
    // and becomes the thumbnail.
    void dropThumbnailPickThroughTheSourceSheet_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("unreadable") << false;
        QTest::newRow("picture") << true;
    }
    void dropThumbnailPickThroughTheSourceSheet()
    {
        QFETCH(bool, readable);
        QQuickItem *sheet = show("DropDetailsEditDropupWidget {}", 1280);
        auto *model = sheet->property("model").value<DropDetailsEditDropupModel *>();
        QVERIFY(model);
        // The uploaded bytes only look like a PNG from the outside. The other path is never
        // written in this folder, so reading it fails.
        const QString path = readable
            ? writeFile(m_files, QStringLiteral("thumb.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(120, 'x'))
            : m_files.filePath(QStringLiteral("missing.png"));
        auto dialog = std::make_shared<AnsweringFileDialog>(QStringList{path});
        const std::shared_ptr<FileDialogPort> previous = UploadData::setFileDialog(dialog);
        // What the storage holds, served back as the picture it is.
        QByteArray png;
        {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        m_platform.onPrefix("GET", QStringLiteral("/media/uploads/"),
                            [png](const RecordedRequest &) { return ScriptedReply::text(png, 200, "image/png"); });
        const qsizetype stored = m_storage->stored().size();
        m_toasts->clear();
        model->selectThumbnail();
        // "Choose Source" comes first; the gallery is chosen there.
        QTRY_VERIFY_WITH_TIMEOUT(SheetPresenter::instance().anyOpen(), testsupport::kWaitTimeoutMs);
        QCOMPARE(SheetPresenter::instance().top()->view(), QStringLiteral("UploadOptionSelectionWidget"));
        // The sheet returns the chosen source as text. Only then is the file dialog asked, and the
        // prepared one answers at once.
        SheetPresenter::instance().pop(mediaSourceText(MediaSource::photoGallery));
        if (readable) {
            QTRY_VERIFY_WITH_TIMEOUT(!model->thumbnailUrl().isEmpty(), testsupport::kWaitTimeoutMs);
            QVERIFY(!model->uploading());
            QCOMPARE(m_storage->stored().size(), stored + 1);
            // The preview shows the stored picture.
            QQuickItem *preview = findItem(sheet, "dropThumbnailPreview");
            QVERIFY(preview);
            QTRY_COMPARE_WITH_TIMEOUT(preview->property("source").toUrl().toString(), model->thumbnailUrl(), testsupport::kWaitTimeoutMs);
            // Status 1 is Image.Ready, so the picture was loaded and decoded; the right address
            // alone would also be there for a broken image.
            QTRY_COMPARE_WITH_TIMEOUT(preview->property("status").toInt(), 1, testsupport::kWaitTimeoutMs);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!m_toasts->toasts().isEmpty(), testsupport::kWaitTimeoutMs);
            QCOMPARE(m_toasts->last().kind, QStringLiteral("error"));
            QCOMPARE(m_toasts->last().title, QStringLiteral("Error"));
            QCOMPARE(m_toasts->last().message, QStringLiteral("Failed to select file"));
            QVERIFY(model->thumbnailUrl().isEmpty());
            QVERIFY(!model->uploading());
            QCOMPARE(m_storage->stored().size(), stored);
        }
        UploadData::setFileDialog(previous);
        QCOMPARE(dialog->asked, 1);
        CHECK_NO_MESSAGES(*m_harness);
    }

    // The sheets of the minting pages draw in both layouts.
    void sheetsDraw_data() { layouts(); }
    void sheetsDraw()
    {
        QFETCH(int, width);
        const QString box = storedDraft(draftWithTiers());
        QQuickItem *page = show("MintNFTScreenWidget {}", width);
        auto *model = page->property("model").value<MintNFTScreenModel *>();
        QTRY_VERIFY(model->hasSavedDrafts());
        // The mint page may open a sheet by itself when it finds saved drafts; it is closed so
        // that it does not lie over the sheets shown next.
        while (SheetPresenter::instance().anyOpen())
            SheetPresenter::instance().pop();
        await(model->selectDraft(0));
        QQuickItem *saved = show("AutoSavedDropsDropupWidget {}", width);
        // The list works on the model of the mint page shown before, which has the draft selected.
        // That is why its one row carries the mark and hides the delete control.
        saved->setProperty("screenModel", QVariant::fromValue(static_cast<QObject *>(model)));
        settle();
        QCOMPARE(itemsNamed(saved, "savedDropRow").size(), 1);
        QVERIFY(findItem(saved, "savedDropSelected")->isVisible());
        QVERIFY(!findItem(saved, "savedDropDelete")->isVisible());

        QQuickItem *perk = show("UnlockablePerkEditDropupWidget { tierIndex: 0; tiers: [\"Backstage\", \"Gold\"] }", width);
        QVERIFY(findItem(perk, "savePerkButton"));
        QQuickItem *gating = show("UnlockablePerkGatingDropupWidget { currentTierIndex: 0; gatedTierIndices: [0]; "
                                  "tiers: [\"Backstage\", \"Gold\"] }", width);
        QCOMPARE(itemsNamed(gating, "gatingTierRow").size(), 2);
        QQuickItem *editorPage = show("AddNFTTierScreenWidget { hiveStorageCollectionName: \"" + DropDraftStore::collectionName(kProfile).toUtf8()
                                          + "\"; hiveStorageBoxName: \"" + box.toUtf8() + "\"; tierIndex: 0 }", width);
        auto *editor = editorPage->property("model").value<AddNFTTierScreenModel *>();
        QTRY_VERIFY(editor->hasTier());
        QQuickItem *splits = show("NFTCustomSplitsDropupWidget {}", width);
        splits->setProperty("editor", QVariant::fromValue(static_cast<QObject *>(editor)));
        settle();
        // The tier has had no users added, so the creator's row is the only one.
        QCOMPARE(itemsNamed(splits, "splitRow").size(), 1);
        CHECK_NO_MESSAGES(*m_harness);
    }
};

ONDRIX_TEST_MAIN(MintingScreensTest)
#include "tst_minting_screens.moc"
