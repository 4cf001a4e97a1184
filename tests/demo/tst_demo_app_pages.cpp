// The whole program in the host's window, signed in to the demo platform as
// nova@ondrix.test: the splash screen leads to a populated home page, and
// discover, the artists map, a drop page with its owners tab, a minted
// collectible page, the song upload sheet with its rows, the wallet with its
// send and receive sheets, the trading sheet with its buy, sell and swap
// screens, the profile pages, fan mail, a song owner's screens and the
// saved-drafts sheet and tier editor of a minting draft fill from the demo's
// data, in both layouts, without a QML warning.
//
// Screenshots: with ONDRIX_SCREENSHOT_DIR set (scripts/screenshots.sh), each
// page is also drawn in both layouts and both themes into that folder.

#include "support/test_registry.h"
#include "demo/demo_data.h"
#include "demo/demo_library_catalogue.h"
#include "demo/demo_routes.h"

#include "common/models/drop_draft.h"
#include "components/discover/map/region_map_view.h"
#include "common/notifiers/app_state.h"
#include "common/services/drop_draft_store.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/scroll_utils.h"
#include "common/utils/sheet_presenter.h"
#include "ff/nav/nav_request.h"
#include "ff/nav/navigation_shell_pages.h"
#include "ff/window_metrics.h"
#include "ff/nav/app_router.h"
#include "ff/theme_controller.h"
#include "host/main_window.h"
#include "common/upload/upload_data.h"
#include "common/upload/upload_progress_list.h"
#include "demo/demo_audio.h"

#include "support/api_test_support.h"
#include "support/quick_items.h"
#include "support/recorded_warnings.h"
#include "support/temporary_documents.h"

#include <QDir>
#include <QImage>
#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ApiTestSupport;
using testsupport::findItem;
using testsupport::findLastItem;

namespace {
// The file dialog's answer: the files it is given.
class GivenFiles : public FileDialogPort {
public:
    QStringList files;
    QCoro::Task<QStringList> choose(QObject *, FileDialogRequest) override
    {
        // GCC 12 moves a member named by co_return: hand out a copy.
        QStringList chosen = files;
        co_return chosen;
    }
};


// The page on top of the root navigator or of the shell's current branch.
QString topRouteName(QQuickItem *root)
{
    auto *stack = findItem(root, QStringLiteral("rootNavigator"));
    if (!stack)
        return {};
    auto *page = stack->property("topPage").value<QQuickItem *>();
    if (page && page->property("item").value<QQuickItem *>())
        page = page->property("item").value<QQuickItem *>();
    return page ? page->property("routeName").toString() : QString();
}

bool visibleItem(QQuickItem *root, const QString &name)
{
    QQuickItem *item = findItem(root, name);
    return item && item->isVisible() && item->width() > 0 && item->height() > 0;
}

// The first item of this name that is shown, searching only shown items.
QQuickItem *firstShown(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = firstShown(child, name))
            return found;
    }
    return nullptr;
}

// How many items of this name are shown.
int visibleCount(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return 0;
    int count = item->objectName() == name ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        count += visibleCount(child, name);
    return count;
}

// The `count` of the view of this name; -1 when there is none.
int countOf(QQuickItem *root, const QString &name)
{
    QQuickItem *item = findItem(root, name);
    return item ? item->property("count").toInt() : -1;
}

} // namespace

class TestDemoAppPages : public QObject {
    Q_OBJECT

    DemoData m_data;
    FakePlatform m_platform;
    QTemporaryDir m_home;
    std::unique_ptr<MainWindow> m_host;
    QString m_screenshotDir;

    QQuickWindow *window() const { return m_host->window(); }
    QQuickItem *root() const { return window()->contentItem(); }

    void resize(const QSize &size)
    {
        window()->resize(size);
        QTRY_COMPARE(WindowMetrics::instance().windowSize(), QSizeF(size));
    }

    // A picker by keys alone: Tab reaches its button with the focus ring
    // showing, Enter opens the menu, Down marks an option (the next one, or
    // the first below a search box), Enter chooses it and the focus comes
    // back to the button. Fails the test when a step does not hold.
    void pickByKeys(const QString &name)
    {
        QQuickItem *picker = findItem(root(), name);
        QVERIFY2(picker && picker->isVisible(), qPrintable(name));
        QQuickItem *button = findItem(picker, QStringLiteral("dropDownButton"));
        QVERIFY(button);
        for (int i = 0; i < 80 && window()->activeFocusItem() != button; ++i)
            QTest::keyClick(window(), Qt::Key_Tab);
        QVERIFY2(window()->activeFocusItem() == button, qPrintable(name + QStringLiteral(" is not reached by Tab")));
        QQuickItem *ring = findItem(button, QStringLiteral("focusRing"));
        QTRY_VERIFY(ring && ring->isVisible());
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(picker->property("menuOpen").toBool());
        const int marked = picker->property("markedIndex").toInt();
        const int shown = picker->property("menuIndexes").toList().size();
        QTest::keyClick(window(), Qt::Key_Down);
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!picker->property("menuOpen").toBool());
        const bool searchable = picker->property("isSearchable").toBool();
        const int chosen = picker->property("menuIndexes").toList().value(searchable ? 0 : std::min(marked + 1, shown - 1)).toInt();
        QCOMPARE(picker->property("currentIndex").toInt(), chosen);
        QTRY_COMPARE(window()->activeFocusItem(), button);
    }

    // Draws the window until two frames in a row come out the same (fades and
    // staggered sections over), then saves it when screenshots are asked for.
    void shoot(const QString &name)
    {
        if (m_screenshotDir.isEmpty())
            return;
        QImage last = window()->grabWindow();
        const bool steady = QTest::qWaitFor([&] {
            const QImage next = window()->grabWindow();
            const bool same = next == last;
            last = next;
            return same;
        }, 10000);
        QVERIFY(steady);
        QVERIFY(!last.isNull());
        QVERIFY(last.save(QDir(m_screenshotDir).filePath(name + QStringLiteral(".png"))));
    }

    // Draws the page shown now in both layouts and both themes; `ready` says
    // when the page has its content after a change of layout.
    void shootEverywhere(const QString &name, const std::function<bool()> &ready)
    {
        if (m_screenshotDir.isEmpty())
            return;
        ThemeController &theme = ThemeController::instance();
        const QList<QPair<FFThemeNs::ThemeMode, QString>> themes = {{FFThemeNs::ThemeMode::Dark, "dark"},
                                                                     {FFThemeNs::ThemeMode::Light, "light"}};
        for (const auto &[mode, themeName] : themes) {
            theme.setThemeMode(mode);
            for (const auto &[size, layout] : {std::pair{QSize(1440, 900), "desktop"}, std::pair{QSize(820, 900), "narrow"}}) {
                resize(size);
                QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
                shoot(name + QLatin1Char('-') + QLatin1String(layout) + QLatin1Char('-') + themeName);
            }
        }
        theme.setThemeMode(FFThemeNs::ThemeMode::Dark);
        resize(QSize(1440, 900));
    }

    AppRouter *router() const { return AppRouter::current(); }

    // A page's first visit runs its tour: drawn once, then skipped so the page
    // itself is drawn.
    void skipTour(const QString &name)
    {
        QQuickItem *skip = nullptr;
        // Pages kept in their branches hold tours of their own, ended or never shown.
        QTRY_VERIFY_WITH_TIMEOUT((skip = firstShown(root(), QStringLiteral("tourSkip"))) != nullptr, 20000);
        // The page slides in first; the skip control is pressed once it is in the window.
        QTRY_VERIFY(QRect(QPoint(0, 0), window()->size()).contains(testsupport::centreOf(skip)));
        shoot(name + QStringLiteral("-tour-desktop-dark"));
        QTest::mouseClick(window(), Qt::LeftButton, {}, testsupport::centreOf(skip));
        QTRY_VERIFY(!skip->isVisible());
    }

    void checkBothLayouts(const std::function<bool()> &ready)
    {
        resize(QSize(820, 900));
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        resize(QSize(1440, 900));
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A home of its own: the stored preferences (the tours seen among them)
        // start empty on every run.
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QStandardPaths::setTestModeEnabled(true);
        testsupport::useTemporaryDocumentsFolder();
        qputenv("ONDRIX_INSTANCE_SCOPE", QUuid::createUuid().toByteArray());
        m_screenshotDir = qEnvironmentVariable("ONDRIX_SCREENSHOT_DIR");
        if (!m_screenshotDir.isEmpty())
            QVERIFY(QDir().mkpath(m_screenshotDir));

        QString error;
        QVERIFY2(m_data.load(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
        const QJsonObject nova = *m_data.userByKeyword(QStringLiteral("nova-lumen"));
        storeTokens(m_data.tokens().issue(nova, "access"), m_data.tokens().issue(nova, "refresh"));
        store(QStringLiteral("userProfileKeyword"), QStringLiteral("nova-lumen"));

        // Gesture and font notices of the platform plugin are not the views'.
        testsupport::recordWarnings([](const QString &m) {
            return !m.contains(QLatin1String("qrc:/")) && !m.contains(QLatin1String(".qml"));
        });

        m_host = std::make_unique<MainWindow>(EngineProject{});
        QSignalSpy shown(m_host.get(), &MainWindow::firstFrameShown);
        QVERIFY(m_host->createNativeWindow(QStringLiteral("Ondrix"), QPoint(0, 0), QSize(1440, 900)));
        QVERIFY(shown.wait(20000));
        // The stored session: the splash screen goes home.
        QTRY_COMPARE_WITH_TIMEOUT(router()->location(), QStringLiteral("/HomeScreen"), 20000);
        // The window set-up sizes the window for the display; the pages are
        // checked at sizes of their own.
        resize(QSize(1440, 900));
    }

    void cleanupTestCase()
    {
        m_host.reset();
        testsupport::stopRecordingWarnings();
        QCoro::waitFor(SecureStorageService::clearAllData());
    }

    void cleanup() { QVERIFY2(testsupport::recordedWarnings().isEmpty(), qPrintable(testsupport::recordedWarnings().join('\n'))); }

    void homeShowsTheDemoSections()
    {
        const auto ready = [this] {
            QQuickItem *home = findItem(root(), QStringLiteral("homeContent"));
            auto *page = home ? home->parentItem() : nullptr;
            while (page && !page->property("model").value<QObject *>())
                page = page->parentItem();
            QObject *model = page ? page->property("model").value<QObject *>() : nullptr;
            return visibleItem(root(), QStringLiteral("homeContent")) && model
                && model->property("shownSections").toList().size() >= 2 && !model->property("isLoading").toBool();
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        QVERIFY(visibleItem(root(), QStringLiteral("homeMapSection")));
        // The first visit runs the home tour over the page.
        QVERIFY(findItem(root(), QStringLiteral("homeTour")));
        skipTour(QStringLiteral("home"));
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("home"), ready);
    }

    void discoverShowsListings()
    {
        router()->goNamed(QStringLiteral("DiscoverScreen"));
        const auto ready = [this] {
            const auto shows = [this](const QString &name) { return visibleItem(root(), name) && countOf(root(), name) > 0; };
            return router()->location() == QStringLiteral("/DiscoverScreen")
                && (shows(QStringLiteral("discoverGridView")) || shows(QStringLiteral("discoverListView")));
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("discover"), ready);
    }

    void artistsMapShowsRegionsAndMarkers()
    {
        router()->pushNamed(QStringLiteral("VectorMapScreen"), {});
        const auto ready = [this] {
            QQuickItem *map = findItem(root(), QStringLiteral("vectorMap"));
            auto *view = map ? qobject_cast<RegionMapView *>(findItem(map, QStringLiteral("regionMapView"))) : nullptr;
            return topRouteName(root()) == QStringLiteral("VectorMapScreen") && view && view->isReady()
                && !view->markers().isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("map"), ready);
        router()->pop();
    }

    void dropPageShowsItsTiers()
    {
        router()->pushNamed(QStringLiteral("ViewDropScreen"),
                            {{QStringLiteral("dropSlug"), QStringLiteral("harbor-nights")},
                             {QStringLiteral("dropCreatorProfileKeyword"), QStringLiteral("the-harbor-lights")}});
        const auto ready = [this] {
            return topRouteName(root()) == QStringLiteral("ViewDropScreen") && visibleItem(root(), QStringLiteral("tierContainer"))
                && !visibleItem(root(), QStringLiteral("dropSpinner"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        skipTour(QStringLiteral("drop"));
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("drop"), ready);
        router()->pop();
    }

    void mintedCollectiblePageOffersTheClaim()
    {
        router()->pushNamed(QStringLiteral("ViewMintedNFTScreen"),
                            {{QStringLiteral("tokenIdWithSerial"), QStringLiteral("0.0.7401/1")}});
        const auto ready = [this] {
            return topRouteName(root()) == QStringLiteral("ViewMintedNFTScreen") && visibleItem(root(), QStringLiteral("claimThisButton"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("minted-collectible"), ready);
        router()->pop();
    }

    void ticketListShowsItsCodes()
    {
        router()->pushNamed(QStringLiteral("ViewNFTTicketsScreen"), {{QStringLiteral("tokenId"), QStringLiteral("0.0.7103")}});
        const auto ready = [this] {
            return topRouteName(root()) == QStringLiteral("ViewNFTTicketsScreen") && visibleItem(root(), QStringLiteral("ticketQrCode"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("tickets"), ready);
        router()->pop();
    }

    void resellSheetShowsItsFees()
    {
        router()->pushNamed(QStringLiteral("ViewMintedNFTScreen"),
                            {{QStringLiteral("tokenIdWithSerial"), QStringLiteral("0.0.7101/3")}});
        QQuickItem *sell = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sell = findLastItem(root(), QStringLiteral("sellCollectibleButton"))) && sell->isVisible(), 20000);
        // The button's own action, wherever the page has scrolled it.
        QJSValue action = sell->property("action").value<QJSValue>();
        QVERIFY(action.isCallable());
        action.call();
        const auto ready = [this] {
            QQuickItem *total = findLastItem(root(), QStringLiteral("resellTotalPlim"));
            return visibleItem(root(), QStringLiteral("resellBody")) && total
                && !total->property("text").toString().endsWith(QStringLiteral(" 0.0000"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("resell-sheet"), ready);
        SheetPresenter::instance().pop();
        QTRY_VERIFY(!visibleItem(root(), QStringLiteral("resellBody")));
        router()->pop();
    }

    void ownersTabListsTheEditionOwners()
    {
        router()->pushNamed(QStringLiteral("ViewDropScreen"),
                            {{QStringLiteral("dropSlug"), QStringLiteral("harbor-nights")},
                             {QStringLiteral("dropCreatorProfileKeyword"), QStringLiteral("the-harbor-lights")}});
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), QStringLiteral("tierContainer")) && !visibleItem(root(), QStringLiteral("dropSpinner")),
                                 20000);
        // The first tier (Gold) takes its "Edition Owners" tab.
        QQuickItem *tab = nullptr;
        const std::function<QQuickItem *(QQuickItem *)> ownersTab = [&](QQuickItem *item) -> QQuickItem * {
            if (item->objectName() == QStringLiteral("tierInfoTabTap") && item->parentItem()
                && item->parentItem()->property("title").toString() == QStringLiteral("Edition Owners"))
                return item;
            for (QQuickItem *child : item->childItems())
                if (QQuickItem *found = ownersTab(child))
                    return found;
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT((tab = ownersTab(root())) != nullptr, 20000);
        // Each layout draws its tiers anew, on their first tab: the owners
        // tab is chosen again wherever it is not shown.
        const auto ready = [this, ownersTab] {
            if (visibleItem(root(), QStringLiteral("ownerName"))) {
                // The tab sits below the tier's visuals: the pane scrolls to it.
                ScrollUtils::instance().keepInView(findItem(root(), QStringLiteral("dropRightPane")),
                                                   findLastItem(root(), QStringLiteral("ownerName")));
                return true;
            }
            if (QQuickItem *again = ownersTab(root()))
                QMetaObject::invokeMethod(again, "activated");
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("owners-tab"), ready);
        router()->pop();
    }

    void songUploadSheetShowsItsRows()
    {
        // A song that goes up, one the demo's storage refuses at its second
        // part (17 announced megabytes) and one it holds there (23).
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        auto given = std::make_shared<GivenFiles>();
        for (const auto &[name, seconds] : {std::pair{"Harbour demo.wav", 4.0}, std::pair{"Long take.wav", 374.0},
                                            std::pair{"Held take.wav", 510.0}}) {
            DemoAudio::Tone tone;
            tone.seconds = seconds;
            QFile file(dir.filePath(QString::fromLatin1(name)));
            const QByteArray wav = DemoAudio::makeWav(tone);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(wav) == wav.size());
            given->files << file.fileName();
        }
        const std::shared_ptr<FileDialogPort> system = UploadData::setFileDialog(given);
        DropupUtils::showDropup(DropupWidget::named(QStringLiteral("SongsUploadDropupWidget"), {{QStringLiteral("toAlbum"), false}}),
                                root(), 0.9 * window()->height());
        QQuickItem *gate = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((gate = findLastItem(root(), QStringLiteral("uploadDisclaimerGate"))) && gate->isVisible(), 20000);
        QObject *model = gate->property("sheetModel").value<QObject *>();
        QVERIFY(model);
        QMetaObject::invokeMethod(model, "setDisclaimerAccepted", Q_ARG(bool, true));
        QMetaObject::invokeMethod(model, "chooseTracks");
        auto *rows = model->property("uploadProgressList").value<UploadProgressListModel *>();
        QVERIFY(rows);
        const auto ready = [rows] {
            if (rows->count() != 3)
                return false;
            int done = 0, failed = 0, running = 0;
            for (const UploadProgressListModel::Entry &e : rows->entries()) {
                done += e.done;
                failed += e.failed;
                running += !e.done && !e.failed && e.bytesSent > 0;
            }
            return done == 1 && failed == 1 && running == 1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 30000);
        QTRY_VERIFY(findItem(root(), QStringLiteral("uploadRow_2")));
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("upload-songs"), ready);
        // The held one is let go from its row.
        for (const UploadProgressListModel::Entry &e : rows->entries())
            if (e.cancellable())
                rows->cancel(e.uploadIndex);
        QTRY_COMPARE(rows->count(), 2);
        SheetPresenter::instance().pop();
        QTRY_VERIFY(!visibleItem(root(), QStringLiteral("uploadSheetTitle")));
        UploadData::setFileDialog(system);
    }

    // An artist's profile (music, about, gallery link), then its gallery (the
    // journey of profiles draws the photo viewer).
    void artistProfileShowsMusicAboutAndGallery()
    {
        router()->pushNamed(QStringLiteral("ProfileScreen"), {{QStringLiteral("profileKeyword"), QStringLiteral("the-harbor-lights")}});
        const auto ready = [this] {
            return topRouteName(root()) == QStringLiteral("ProfileScreen") && visibleItem(root(), QStringLiteral("profileGalleryLink"))
                && visibleItem(root(), QStringLiteral("profileAbout_biography")) && !visibleItem(root(), QStringLiteral("profileLoading"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("profile-artist"), ready);
        router()->pushNamed(QStringLiteral("GalleryScreen"), {{QStringLiteral("profileKeyword"), QStringLiteral("the-harbor-lights")}});
        const auto gallery = [this] {
            return topRouteName(root()) == QStringLiteral("GalleryScreen") && visibleItem(root(), QStringLiteral("galleryCardOpen_0"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(gallery(), 20000);
        checkBothLayouts(gallery);
        shootEverywhere(QStringLiteral("gallery"), gallery);
        router()->pop();
        router()->pop();
    }

    // The user's own profile with its owner controls, and its details sheet.
    void ownProfileShowsItsEditSheet()
    {
        router()->pushNamed(QStringLiteral("ProfileScreen"), {{QStringLiteral("profileKeyword"), QStringLiteral("nova-lumen")}});
        const auto ready = [this] {
            return topRouteName(root()) == QStringLiteral("ProfileScreen") && visibleItem(root(), QStringLiteral("profileEditDetails"))
                && visibleItem(root(), QStringLiteral("profileBannerUpload")) && !visibleItem(root(), QStringLiteral("profileBannerLoading"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("profile-own"), ready);
        QTest::mouseClick(window(), Qt::LeftButton, {}, testsupport::centreOf(findLastItem(root(), QStringLiteral("profileEditDetails"))));
        const auto sheet = [this] {
            QQuickItem *name = findLastItem(root(), QStringLiteral("detailsEditName"));
            return name && name->isVisible() && !name->property("text").toString().isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(sheet(), 20000);
        shootEverywhere(QStringLiteral("profile-details-sheet"), sheet);
        SheetPresenter::instance().pop();
        QTRY_VERIFY(!visibleItem(root(), QStringLiteral("detailsEditName")));
        router()->pop();
    }

    void walletPageShowsEachTabAndItsSheets()
    {
        AppState &app = AppState::instance();
        app.navigateToShelledPage(app.shellPageIndex(NavigationShellPages::wallet));
        const auto tabReady = [this](const char *list) {
            return [this, list] {
                return visibleItem(root(), QStringLiteral("walletScreen")) && visibleItem(root(), QString::fromLatin1(list));
            };
        };
        QTRY_VERIFY_WITH_TIMEOUT(tabReady("walletTokensList")(), 20000);
        skipTour(QStringLiteral("wallet"));
        checkBothLayouts(tabReady("walletTokensList"));
        shootEverywhere(QStringLiteral("wallet-credits"), tabReady("walletTokensList"));
        const auto selectTab = [this](const char *name) {
            QQuickItem *header = findItem(root(), QString::fromLatin1(name));
            QVERIFY(header);
            QTest::mouseClick(window(), Qt::LeftButton, {}, testsupport::centreOf(header));
        };
        selectTab("walletTabCollectibles");
        QTRY_VERIFY_WITH_TIMEOUT(countOf(root(), QStringLiteral("walletNftsGrid")) > 0, 20000);
        shootEverywhere(QStringLiteral("wallet-collectibles"), tabReady("walletNftsGrid"));
        selectTab("walletTabHistory");
        QTRY_VERIFY_WITH_TIMEOUT(countOf(root(), QStringLiteral("walletHistoryList")) > 0, 20000);
        shootEverywhere(QStringLiteral("wallet-history"), tabReady("walletHistoryList"));
        selectTab("walletTabCredits");
        QTRY_VERIFY_WITH_TIMEOUT(tabReady("walletTokensList")(), 20000);
        for (const char *sheet : {"SendDropupWidget", "ReceiveDropupWidget"}) {
            const QString content = QString::fromLatin1(sheet) == QLatin1String("SendDropupWidget") ? QStringLiteral("sendDropup")
                                                                                                   : QStringLiteral("receiveDropup");
            DropupUtils::showDropup(DropupWidget::named(QString::fromLatin1(sheet)), root(), 0.9 * window()->height());
            const auto ready = [this, content] { return visibleItem(root(), content); };
            QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
            checkBothLayouts(ready);
            shootEverywhere(content == QLatin1String("sendDropup") ? QStringLiteral("wallet-send") : QStringLiteral("wallet-receive"),
                            ready);
            SheetPresenter::instance().pop();
            QTRY_VERIFY(!findItem(root(), content));
        }
    }

    void tradingSheetAndScreensShowTheDemoServices()
    {
        AppState &app = AppState::instance();
        app.navigateToShelledPage(app.shellPageIndex(NavigationShellPages::wallet));
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), QStringLiteral("walletScreen")), 20000);
        const auto openOptions = [this] {
            // As the wallet opens it: selling offered too.
            const DropupWidget sheet = DropupWidget::named(QStringLiteral("BuySellOptionsDropupWidget"),
                                                           {{QStringLiteral("showSellOptions"), true}});
            DropupUtils::showDropup(sheet, root(), 0.9 * window()->height());
        };
        const auto tileShown = [this](const QString &tile) {
            return [this, tile] { return visibleItem(root(), tile) && !visibleItem(root(), QStringLiteral("buySellLoading")); };
        };
        openOptions();
        const auto optionsReady = tileShown(QStringLiteral("buySellTile_sell_banxa"));
        QTRY_VERIFY_WITH_TIMEOUT(optionsReady(), 20000);
        checkBothLayouts(optionsReady);
        shootEverywhere(QStringLiteral("trading-options"), optionsReady);

        // Each screen opened from its tile, as the sheet's user does.
        struct Screen {
            const char *tile;
            const char *ready;
            const char *name;
            // Used by keys, in turn: the buy screen's token picker shows once a method is chosen.
            QStringList pickers;
        };
        const Screen screens[] = {{"buySellTile_buy_banxa", "buyPaymentMethodPicker", "trading-buy",
                                   {"buyPaymentMethodPicker", "buyTokenPicker"}},
                                  {"buySellTile_sell_banxa", "sellPaymentMethodPicker", "trading-sell", {"sellTokenPicker"}},
                                  {"buySellTile_swap_saucerswap", "swapFromPicker", "trading-swap", {"swapFromPicker", "swapToPicker"}}};
        for (const Screen &screen : screens) {
            if (!visibleItem(root(), QString::fromLatin1(screen.tile))) {
                openOptions();
                QTRY_VERIFY_WITH_TIMEOUT(tileShown(QString::fromLatin1(screen.tile))(), 20000);
            }
            QQuickItem *tile = findLastItem(root(), QString::fromLatin1(screen.tile));
            QVERIFY(tile);
            // The sheet has slid all the way up (the tile stays put) before its tile is pressed.
            QPoint last(-1, -1);
            const auto atRest = [&] {
                const QPoint centre = testsupport::centreOf(tile);
                const bool still = centre == last;
                last = centre;
                return still && QRect(QPoint(0, 0), window()->size()).contains(centre);
            };
            QTRY_VERIFY(atRest());
            QTest::mouseClick(window(), Qt::LeftButton, {}, testsupport::centreOf(tile));
            const auto ready = [this, screen] {
                return visibleItem(root(), QString::fromLatin1(screen.ready)) && !visibleItem(root(), QStringLiteral("buySellOptionsDropup"));
            };
            QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
            checkBothLayouts(ready);
            shootEverywhere(QString::fromLatin1(screen.name), ready);
            for (const QString &picker : screen.pickers) {
                QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), picker), 20000);
                pickByKeys(picker);
                if (QTest::currentTestFailed())
                    return;
            }
            router()->pop();
            QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), QStringLiteral("walletScreen")), 20000);
        }
    }

    // Fan mail: the list (beside an empty pane on wide windows), the two panes
    // with a conversation open, and the new-conversation and delete sheets.
    void fanMailShowsTheConversations()
    {
        AppState &app = AppState::instance();
        app.navigateToShelledPage(app.shellPageIndex(NavigationShellPages::fanmail));
        const auto listReady = [this] {
            return visibleItem(root(), QStringLiteral("chatRow_the-harbor-lights")) && visibleItem(root(), QStringLiteral("chatRow_ivy-marsh"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(listReady(), 20000);
        // The first visit runs the list's tour.
        skipTour(QStringLiteral("fanmail-list"));
        checkBothLayouts(listReady);
        shootEverywhere(QStringLiteral("fanmail-list"), listReady);

        // Two panes: the row opens its conversation beside the list.
        // A change of layout makes the list anew: its rows come back with their page.
        QQuickItem *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = findItem(root(), QStringLiteral("chatRow_the-harbor-lights"))) && row->isVisible(), 20000);
        QTest::mouseClick(window(), Qt::LeftButton, {}, testsupport::centreOf(row));
        const auto paneReady = [this] {
            QQuickItem *pane = findItem(root(), QStringLiteral("fanmailConversationPane"));
            return pane && pane->isVisible() && countOf(pane, QStringLiteral("chatMessageList")) >= 3;
        };
        QTRY_VERIFY_WITH_TIMEOUT(paneReady(), 20000);
        // And the first conversation opened, its own.
        skipTour(QStringLiteral("fanmail-chat"));
        if (!m_screenshotDir.isEmpty()) {
            ThemeController &theme = ThemeController::instance();
            theme.setThemeMode(FFThemeNs::ThemeMode::Light);
            QTRY_VERIFY(paneReady());
            shoot(QStringLiteral("fanmail-two-pane-desktop-light"));
            theme.setThemeMode(FFThemeNs::ThemeMode::Dark);
            QTRY_VERIFY(paneReady());
            shoot(QStringLiteral("fanmail-two-pane-desktop-dark"));
        }

        QJsonObject harbor;
        const QJsonObject user = *m_data.userByKeyword(QStringLiteral("the-harbor-lights"));
        harbor.insert("id", user.value("profile_id"));
        harbor.insert("keyword", user.value("keyword"));
        harbor.insert("name", user.value("name"));
        for (const char *sheet : {"NewConversationSearchDropupWidget", "DeleteConversationDropupWidget"}) {
            const bool search = QLatin1String(sheet) == QLatin1String("NewConversationSearchDropupWidget");
            const QString marker = search ? QStringLiteral("userSearchField") : QStringLiteral("deleteConversationButton");
            const QVariantMap properties = search ? QVariantMap{} : QVariantMap{{"profile", harbor.toVariantMap()}};
            DropupUtils::showDropup(DropupWidget::named(QString::fromLatin1(sheet), properties), root(), 0.7 * window()->height());
            const auto ready = [this, marker] { return visibleItem(root(), marker); };
            QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
            checkBothLayouts(ready);
            shootEverywhere(search ? QStringLiteral("fanmail-new-conversation") : QStringLiteral("fanmail-delete"), ready);
            SheetPresenter::instance().pop();
            QTRY_VERIFY(!findItem(root(), marker));
        }
        app.navigateToShelledPage(app.shellPageIndex(NavigationShellPages::home));
    }

    // A song owner's screens of the demo artist's first song: the metadata,
    // the custom splits and the listen history; and the collaboration
    // requests of the own profile.
    void songManagementScreensFill()
    {
        const QJsonObject song = demoLibraryCatalogue()->songListing(701, QStringLiteral("nova-lumen"));
        QVERIFY(!song.isEmpty());
        const QList<std::tuple<NavRequest::SongScreen, QString, QString>> screens = {
            {NavRequest::SongScreen::Metadata, "song-metadata", "creditsCard"},
            {NavRequest::SongScreen::CustomSplits, "song-splits", "splitRow"},
            {NavRequest::SongScreen::TransactionsHistory, "song-listens", "listenRow"},
            {NavRequest::SongScreen::Promotion, "song-promotion", "metricRow"},
        };
        for (const auto &[screen, name, marker] : screens) {
            NavRequest::songScreen(screen, song).push();
            const QString item = marker;
            const auto ready = [this, item] { return visibleItem(root(), item); };
            QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
            checkBothLayouts(ready);
            shootEverywhere(name, ready);
            router()->pop();
            QTRY_VERIFY(!findItem(root(), marker) || !visibleItem(root(), marker));
        }
    }

    // A stored draft of two tiers (a fixed-price one with its visual, an
    // auction with a perk gated on the first): the saved-drafts sheet the
    // mint page opens on, and the tier editor at each of its sections.
    void mintScreensShowADraftOfTwoTiers()
    {
        using namespace drop_draft;
        const QString profile = QStringLiteral("nova-lumen");
        auto drop = std::make_shared<Drop>();
        drop->dropDetails = std::make_shared<DropDetails>();
        drop->dropDetails->dropName = QStringLiteral("Harbor Lights Live");
        drop->dropDetails->dropDescription = QStringLiteral("Editions from the live record");
        drop->dropDetails->startDateAndTime = QDateTime::currentDateTime().addDays(1).toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
        drop->dropDetails->endDateAndTime = QDateTime::currentDateTime().addDays(30).toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
        const CreatorProfile creator{7, QStringLiteral("Nova Lumen"), profile, QString()};
        const auto tier = [&](const QString &name, const QString &nft, const char *sale, const char *price, qint64 supply) {
            auto t = newTier(creator);
            t->tierName = name;
            t->tierColor = QStringLiteral("ffd1b000");
            t->nftName = nft;
            t->tokenAmount = supply;
            t->nftSymbol = name.left(3).toUpper();
            t->description = QStringLiteral("Front row, signed");
            t->saleType->type = QString::fromLatin1(sale);
            t->saleType->priceInPLIM = QByteArray(price).toDouble();
            t->nftRoyalties->creatorRoyalties = 10;
            auto visual = std::make_shared<NFTVisual>();
            visual->visualTitle = QStringLiteral("cover.png");
            visual->visualUrl = m_platform.origin() + QStringLiteral("/media/gallery/nova-lumen/1.png");
            visual->fileType = QStringLiteral("image/png");
            visual->isDefaultVisual = true;
            t->nftVisuals.append(visual);
            return t;
        };
        drop->tiers.append(tier(QStringLiteral("Gold"), QStringLiteral("Gold Pass"), kFixedPrice, "5", 10));
        auto auction = tier(QStringLiteral("Silver"), QStringLiteral("Silver Bid"), kAuction, "20", 3);
        auction->saleType->minimumBidIncreaseAmount = 2;
        auto perk = std::make_shared<UnlockableContent>();
        perk->visibleTitle = QStringLiteral("Soundcheck");
        perk->visibleDescription = QStringLiteral("Sit in on the soundcheck");
        perk->lockedContent = QStringLiteral("Side door, 5 pm");
        perk->selectedUnlockableGatingTierIndices = {1, 0};
        auction->unlockableContent.append(perk);
        drop->tiers.append(auction);
        const QString box = QCoro::waitFor(DropDraftStore::create(profile, drop));
        QVERIFY(!box.isEmpty());

        // A stored draft opens the saved-drafts sheet first.
        NavRequest::mintDrop().push();
        const auto sheet = [this] { return visibleItem(root(), QStringLiteral("savedDropOpen")); };
        QTRY_VERIFY_WITH_TIMEOUT(sheet(), 20000);
        checkBothLayouts(sheet);
        shootEverywhere(QStringLiteral("mint-saved-drafts"), sheet);
        // Opening the draft closes the sheet and leaves the page's one-time tour.
        QQuickItem *open = findLastItem(root(), QStringLiteral("savedDropOpen"));
        QVERIFY(open);
        QTRY_VERIFY(QRect(QPoint(0, 0), window()->size()).contains(testsupport::centreOf(open)));
        QTest::mouseClick(window(), Qt::LeftButton, {}, testsupport::centreOf(open));
        QTRY_VERIFY_WITH_TIMEOUT(!visibleItem(root(), QStringLiteral("savedDropOpen")), 20000);
        skipTour(QStringLiteral("mint"));
        const auto twoTiers = [this] {
            return visibleCount(root(), QStringLiteral("tierRow")) == 2 && visibleItem(root(), QStringLiteral("mintButton"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(twoTiers(), 20000);
        checkBothLayouts(twoTiers);
        shootEverywhere(QStringLiteral("mint-two-tiers"), twoTiers);
        router()->pop();
        QTRY_VERIFY_WITH_TIMEOUT(!findItem(root(), QStringLiteral("mintScroll")) || !visibleItem(root(), QStringLiteral("mintScroll")), 20000);

        // Each section of the auction tier's editor, scrolled to its top.
        NavRequest::tierEditor(DropDraftStore::collectionName(profile), box, 1).push();
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), QStringLiteral("perkRow")), 20000);
        for (const char *section : {"tierDetailsSection", "saleSection", "royaltiesSection", "audioSection",
                                    "visualsSection", "perksSection"}) {
            const QString name = QString::fromLatin1(section);
            const auto atSection = [this, name] {
                auto *scroll = findLastItem(root(), QStringLiteral("tierScroll"));
                auto *item = findLastItem(root(), name);
                if (!scroll || !item || !item->isVisible())
                    return false;
                const qreal top = item->mapToItem(scroll->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
                const qreal most = qMax<qreal>(0, scroll->property("contentHeight").toReal() - scroll->height());
                const qreal wanted = qMin(qMax<qreal>(0, top - 16), most);
                if (qAbs(scroll->property("contentY").toReal() - wanted) > 1)
                    scroll->setProperty("contentY", wanted);
                return qAbs(scroll->property("contentY").toReal() - wanted) <= 1;
            };
            QTRY_VERIFY_WITH_TIMEOUT(atSection(), 20000);
            shootEverywhere(QStringLiteral("tier-editor-") + name.chopped(7).toLower(), atSection);
        }
        router()->pop();
        QTRY_VERIFY_WITH_TIMEOUT(!visibleItem(root(), QStringLiteral("perkRow")), 20000);
    }

    // The artist pages: the dashboard with the band page and the invitation,
    // the band's members sheet and the create-page form.
    void artistPagesShowDashboardMembersAndForm()
    {
        router()->pushNamed(QStringLiteral("PagesScreen"), {});
        const auto rows = [this] {
            return visibleItem(root(), QStringLiteral("pagesScreen")) && visibleItem(root(), QStringLiteral("pageRow"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(rows(), 20000);
        // The first visit runs the dashboard's tour.
        skipTour(QStringLiteral("pages"));
        checkBothLayouts(rows);
        shootEverywhere(QStringLiteral("pages-dashboard"), rows);
        QQuickItem *members = findItem(root(), QStringLiteral("pageMembersTap"));
        QVERIFY(members);
        QTest::mouseClick(window(), Qt::LeftButton, {}, testsupport::centreOf(members));
        const auto sheet = [this] { return visibleItem(root(), QStringLiteral("memberRow")); };
        QTRY_VERIFY_WITH_TIMEOUT(sheet(), 20000);
        checkBothLayouts(sheet);
        shootEverywhere(QStringLiteral("pages-members"), sheet);
        SheetPresenter::instance().pop();
        QTRY_VERIFY(!findItem(root(), QStringLiteral("memberRow")));
        router()->pushNamed(QStringLiteral("CreatePageScreen"), {});
        const auto form = [this] { return visibleItem(root(), QStringLiteral("createPageScreen")); };
        QTRY_VERIFY_WITH_TIMEOUT(form(), 20000);
        checkBothLayouts(form);
        shootEverywhere(QStringLiteral("pages-create-form"), form);
        router()->pop();
        router()->pop();
    }

    // The settings: the hub (its list, and its pane on a large window), the
    // security settings and the authenticator setup with its QR code.
    void settingsShowHubSecurityAndAuthenticator()
    {
        AppState &app = AppState::instance();
        app.navigateToShelledPage(app.shellPageIndex(NavigationShellPages::settings));
        // The pane stands beside the list on large windows only.
        const auto hub = [this] {
            const bool large = WindowMetrics::instance().windowSize().width() >= 1080;
            return visibleItem(root(), QStringLiteral("settingsRow_logout"))
                && visibleItem(root(), QStringLiteral("settingsPaneTitle")) == large;
        };
        QTRY_VERIFY_WITH_TIMEOUT(hub(), 20000);
        // The first visit runs the hub's tour.
        skipTour(QStringLiteral("settings"));
        checkBothLayouts(hub);
        shootEverywhere(QStringLiteral("settings-hub"), hub);
        router()->pushNamed(QStringLiteral("SecuritySettingsScreen"), {});
        // The page pushed over the hub (whose pane shows the same content).
        const auto security = [this] {
            QQuickItem *page = findLastItem(root(), QStringLiteral("securitySettingsScreen"));
            return page && visibleItem(page, QStringLiteral("transferTwoFactorSwitch"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(security(), 20000);
        shootEverywhere(QStringLiteral("settings-security"), security);
        router()->pushNamed(QStringLiteral("TwoFactorAuthenticationSetupScreen"), {});
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), QStringLiteral("generateSecretButton")), 20000);
        QQuickItem *generate = findLastItem(root(), QStringLiteral("generateSecretButton"));
        QTRY_VERIFY(QRect(QPoint(0, 0), window()->size()).contains(testsupport::centreOf(generate)));
        QTest::mouseClick(window(), Qt::LeftButton, {}, testsupport::centreOf(generate));
        const auto qr = [this] {
            const bool large = WindowMetrics::instance().windowSize().width() >= 1080;
            return visibleItem(root(), QStringLiteral("totpQrCode"))
                && visibleItem(root(), QStringLiteral("devicesScroll")) == large;
        };
        QTRY_VERIFY_WITH_TIMEOUT(qr(), 20000);
        checkBothLayouts(qr);
        shootEverywhere(QStringLiteral("settings-authenticator"), qr);
        router()->pop();
        router()->pop();
    }

    // Identity verification: the levels with their status, the level-2 form
    // and the level-3 consent, each as its own page.
    void identityLevelsShowTheirPages()
    {
        // The shell has taken the layout of the window's width. These pages
        // cover the whole frame, so its side bar is hidden beneath them: it
        // is the bar's own layout that follows the width.
        const auto shellSettled = [this] {
            const bool large = WindowMetrics::instance().windowSize().width() >= 1080;
            QQuickItem *column = findItem(root(), QStringLiteral("sidebarColumn"));
            QQuickItem *sidebar = column ? column->parentItem() : nullptr;
            return sidebar && sidebar->property("shown").toBool() == large;
        };
        router()->pushNamed(QStringLiteral("KYCLevelSelectionScreen"), {});
        const auto levels = [this, shellSettled] {
            QQuickItem *page = findLastItem(root(), QStringLiteral("kycLevelSelectionScreen"));
            return shellSettled() && page && visibleItem(page, QStringLiteral("kycLevel_identity"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(levels(), 20000);
        checkBothLayouts(levels);
        shootEverywhere(QStringLiteral("identity-levels"), levels);
        router()->pushNamed(QStringLiteral("KYCLevel2Screen"), {});
        const auto level2 = [this, shellSettled] {
            if (!shellSettled())
                return false;
            QQuickItem *page = findLastItem(root(), QStringLiteral("kycLevel2Screen"));
            QQuickItem *first = page ? findItem(page, QStringLiteral("kycField_firstName")) : nullptr;
            return first && first->isVisible() && !first->property("text").toString().isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(level2(), 20000);
        checkBothLayouts(level2);
        shootEverywhere(QStringLiteral("identity-level2"), level2);
        router()->pop();
        router()->pushNamed(QStringLiteral("KYCLevel3Screen"), {});
        const auto level3 = [this, shellSettled] {
            if (!shellSettled())
                return false;
            QQuickItem *page = findLastItem(root(), QStringLiteral("kycLevel3Screen"));
            QQuickItem *spinner = page ? findItem(page, QStringLiteral("kycLevel3Loading")) : nullptr;
            return page && visibleItem(page, QStringLiteral("kycStartButton")) && spinner && !spinner->isVisible();
        };
        QTRY_VERIFY_WITH_TIMEOUT(level3(), 20000);
        checkBothLayouts(level3);
        shootEverywhere(QStringLiteral("identity-level3"), level3);
        router()->pop();
        router()->pop();
    }
};

ONDRIX_TEST_MAIN(TestDemoAppPages)
#include "tst_demo_app_pages.moc"
