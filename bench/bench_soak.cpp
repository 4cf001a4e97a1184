// The whole program in its window, signed in to the demo platform, going
// round a user's paths again and again for a while: home, a song played,
// discover (a search and every tab), the artists map, a drop page, the
// library and a playlist, the wallet sheet and the play queue. After each
// round it prints the resident memory with its parts, and at the end the
// growth after the second round (the first two fill what stays: fonts,
// compiled views, the caches' first entries).
//
//   bench_soak [--minutes N | --seconds N] [--rounds N] [--data DIR]
//              [--access-token-seconds N]
//              [--width W] [--height H] [--arenas N] [--no-idle-release]
//              [--census] [--stop-at-home] [--smaps FILE]
//              [--allocator-thresholds] [--renderer-defaults] [--visualizer]
//
// 20 minutes unless told; --rounds stops after that many rounds.
// --access-token-seconds shortens the demo's access tokens (15 minutes), so a
// short run meets an expired token as a long one does after 15 minutes.
// --visualizer opens the player's visualizer once at home, before home is
// measured, and closes it: the web engine is then loaded for the whole run. The demo
// platform (bin/demo_platform, beside this program) runs as a process of its
// own so that its memory is not counted. The credentials go to the system
// keyring: run it inside a session bus with an unlocked keyring, e.g.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session --
//     bash scripts/with-keyring.sh build/bin/bench_soak --minutes 5
//   (one command line)
//
// (QT_QPA_PLATFORM=offscreen works too.) Each path is a name and a function
// that drives the window and waits for what it shows; the list is all there
// is to change to go round other paths.

#include "common/notifiers/app_state.h"
#include "common/notifiers/music_play_state.h"
#include "common/platform/memory_release.h"
#include "common/platform/product_info.h"
#include "common/platform/renderer_choice.h"
#include "common/platform/web_view_module.h"
#include "common/player/player_actions.h"
#include "common/services/api_payload.h"
#include "common/services/api_service.h"
#include "common/services/secure_storage_service.h"
#include "components/discover/map/map_regions.h"
#include "components/discover/map/region_map_view.h"
#include "components/placeholders/visual_item_placeholder_widget.h"
#include "ff/nav/app_router.h"
#include "ff/window_metrics.h"
#include "host/host_main.h"
#include "host/main_window.h"
#include "main/app_timings.h"
#include "main/idle_memory_release.h"
#include "support/quick_items.h"

#include "bench_targets.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QWindow>

#include <QCoroTask>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

using testsupport::centreOf;
using testsupport::findItem;

namespace {

// A bound, not a pace: a loaded machine is slow, a broken step never ends.
constexpr int kWaitMs = 60000;

// The process's memory as the kernel and the allocator see it, in KiB.
struct MemorySample {
    qint64 rss = 0;
    qint64 anon = 0;
    qint64 file = 0;
    qint64 shmem = 0;
    qint64 heapUsed = 0;
    qint64 heapFree = 0;
};

MemorySample sampleMemory()
{
    MemorySample s;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() < 2)
                continue;
            const qint64 kb = parts.at(1).toLongLong();
            if (parts.at(0) == "VmRSS:")
                s.rss = kb;
            else if (parts.at(0) == "RssAnon:")
                s.anon = kb;
            else if (parts.at(0) == "RssFile:")
                s.file = kb;
            else if (parts.at(0) == "RssShmem:")
                s.shmem = kb;
        }
    }
    const struct mallinfo2 info = mallinfo2();
    s.heapUsed = qint64(info.uordblks + info.hblkhd) / 1024;
    s.heapFree = qint64(info.fordblks) / 1024;
    return s;
}

double mb(qint64 kb)
{
    return double(kb) / 1024.0;
}

class Soak {
public:
    struct Path {
        QString name;
        std::function<bool(Soak &)> run;
    };

    explicit Soak(MainWindow &host) : m_host(host) {}

    QQuickWindow *window() const { return m_host.window(); }
    QQuickItem *root() const { return window()->contentItem(); }
    AppRouter *router() const { return AppRouter::current(); }

    bool waitFor(const std::function<bool()> &condition, const char *what, int timeoutMs = kWaitMs)
    {
        if (QTest::qWaitFor(condition, timeoutMs))
            return true;
        std::fprintf(stderr, "  waited in vain for %s (at %s)\n", what, qPrintable(router() ? router()->location() : QString()));
        return false;
    }

    // Whether an item of that name is on show at all, wherever it lies.
    bool visible(const QString &name) const
    {
        const QList<QQuickItem *> all = allNamed(name);
        return std::any_of(all.begin(), all.end(), [](QQuickItem *item) { return onShow(item); });
    }

    static bool onShow(QQuickItem *item)
    {
        if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
            return false;
        for (QQuickItem *p = item; p; p = p->parentItem()) {
            if (p->opacity() <= 0)
                return false;
        }
        return true;
    }

    // Whether a user sees `item` in this window.
    bool shown(QQuickItem *item) const { return item && item->window() == window() && testsupport::userSees(item, window()->size()); }

    // Every item named `name`, depth first: with sheets stacked, the top one last.
    QList<QQuickItem *> allNamed(const QString &name) const
    {
        QList<QQuickItem *> found;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName() == name)
                found.append(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(root());
        return found;
    }

    // The last item of that name a user sees; the pages left beneath the top
    // one keep theirs, hidden.
    QQuickItem *shownNamed(const QString &name) const
    {
        const QList<QQuickItem *> all = allNamed(name);
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            if (shown(*it))
                return *it;
        }
        return nullptr;
    }

    // What the items of that name looked like when a wait for one ended in vain.
    void describe(const QString &name) const
    {
        const QList<QQuickItem *> all = allNamed(name);
        if (all.isEmpty())
            std::fprintf(stderr, "    no item is named %s\n", qPrintable(name));
        for (QQuickItem *item : all) {
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            double opacity = 1;
            bool visible = true;
            for (QQuickItem *up = item; up; up = up->parentItem()) {
                opacity *= up->opacity();
                visible = visible && up->isVisible();
            }
            std::fprintf(stderr, "    %s: visible %d, %gx%g, centre (%g, %g), opacity %g\n", qPrintable(name), visible,
                         item->width(), item->height(), centre.x(), centre.y(), opacity);
        }
    }

    // The count of the list of that name on show; -1 when none is.
    int countOf(const QString &name) const
    {
        const QList<QQuickItem *> all = allNamed(name);
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            if (onShow(*it))
                return (*it)->property("count").toInt();
        }
        return -1;
    }

    // The page on top of the root navigator or of the shell's current branch.
    QString topRouteName() const
    {
        auto *stack = findItem(root(), QStringLiteral("rootNavigator"));
        if (!stack)
            return {};
        auto *page = stack->property("topPage").value<QQuickItem *>();
        if (page && page->property("item").value<QQuickItem *>())
            page = page->property("item").value<QQuickItem *>();
        return page ? page->property("routeName").toString() : QString();
    }

    bool click(QQuickItem *item)
    {
        if (!shown(item))
            return false;
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item));
        return true;
    }

    bool clickNamed(const QString &name)
    {
        QQuickItem *item = nullptr;
        if (!waitFor([&] { return (item = shownNamed(name)) != nullptr; }, qPrintable(name))) {
            describe(name);
            return false;
        }
        return click(item);
    }

    // A page's first visit runs its tour; it is skipped as a user would.
    // False when a tour shown did not close on its skip.
    bool skipTourIfShown()
    {
        const QString skipName = QStringLiteral("tourSkip");
        const QList<QQuickItem *> skips = allNamed(skipName);
        // A tour that runs shows its skip control, maybe still sliding in with its page.
        if (std::none_of(skips.begin(), skips.end(), [](QQuickItem *i) { return i->isVisible() && i->width() > 0; }))
            return true;
        // The control is pressed once it is in the window.
        if (!clickNamed(skipName))
            return false;
        if (waitFor([&] { return !visible(skipName); }, "the tour to close"))
            return true;
        describe(skipName);
        return false;
    }

    bool resize(const QSize &size)
    {
        window()->resize(size);
        return waitFor([&] { return WindowMetrics::instance().windowSize() == QSizeF(size); }, "the window's size");
    }

    // Taps the dimmed barrier beside a side sheet, on the side away from it
    // (the queue's comes from the left, the wallet's from the right); it is
    // gone once `sheet` is.
    bool closeSheet(const QString &sheet)
    {
        QQuickItem *panel = findItem(root(), sheet);
        const qreal middle = panel ? panel->mapToScene(QPointF(panel->width() / 2, 0)).x() : window()->width();
        const int x = middle < window()->width() / 2.0 ? window()->width() - 40 : 40;
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(x, window()->height() / 2));
        return waitFor([&] { return !findItem(root(), sheet); }, "the sheet to close");
    }

    // Frames drawn since the last call.
    int takeFrames()
    {
        const int n = m_frames;
        m_frames = 0;
        return n;
    }

    int framesSoFar() const { return m_frames; }

    void countFrames()
    {
        QObject::connect(window(), &QQuickWindow::frameSwapped, window(), [this] { ++m_frames; });
    }

private:
    MainWindow &m_host;
    int m_frames = 0;
};

QObject *homeModel(Soak &s)
{
    QQuickItem *home = findItem(s.root(), QStringLiteral("homeContent"));
    auto *page = home ? home->parentItem() : nullptr;
    while (page && !page->property("model").value<QObject *>())
        page = page->parentItem();
    return page ? page->property("model").value<QObject *>() : nullptr;
}

bool homeReady(Soak &s)
{
    QObject *model = homeModel(s);
    return s.router()->location() == QStringLiteral("/HomeScreen")
        && s.visible(QStringLiteral("homeContent")) && model
        && model->property("shownSections").toList().size() >= 2 && !model->property("isLoading").toBool();
}

int homeSectionsShown(Soak &s)
{
    QObject *model = homeModel(s);
    return model ? int(model->property("shownSections").toList().size()) : 0;
}

// Whether any item of that name is on show (a section still loading shows
// its skeleton row).
bool anyShown(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return false;
    if (item->objectName() == name)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), [&](QQuickItem *c) { return anyShown(c, name); });
}

// What home is made of, and whether it keeps drawing when nothing changes:
// a hidden animation or a shimmer with nothing to wait for redraws the window
// many times a second.
void printCensus(Soak &s)
{
    QHash<QString, int> counts;
    int total = 0;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        ++total;
        ++counts[QString::fromLatin1(item->metaObject()->className()).section(QLatin1String("_QML"), 0, 0)];
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(s.root());
    QList<std::pair<int, QString>> sorted;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        sorted.append({it.value(), it.key()});
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    std::printf("items at home: %d\n", total);
    for (qsizetype i = 0; i < std::min<qsizetype>(15, sorted.size()); ++i)
        std::printf("  %5d %s\n", sorted.at(i).first, qPrintable(sorted.at(i).second));
    std::printf("shimmers running: %d\n", ShimmerClock::instance().subscribers());
    const int before = s.framesSoFar();
    QTest::qWait(2000);
    std::printf("frames drawn in 2 s at rest: %d\n", s.framesSoFar() - before);
    std::fflush(stdout);
}

// How many sections the demo's home has.
int homeSectionCount(const QString &dataDir)
{
    QFile file(QDir(dataDir).filePath(QStringLiteral("home_sections.json")));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(QJsonDocument::fromJson(file.readAll()).array().size());
}

bool home(Soak &s)
{
    s.router()->goNamed(QStringLiteral("HomeScreen"));
    if (!s.waitFor([&] { return homeReady(s); }, "the home sections"))
        return false;
    return s.skipTourIfShown();
}

// The demo's albums and songs in turn, a different one each round.
bool playSong(Soak &s)
{
    static int round = 0;
    const QList<std::pair<qint64, QString>> items = {{801, QStringLiteral("album")}, {702, QStringLiteral("song")},
                                                     {802, QStringLiteral("album")}, {705, QStringLiteral("song")}};
    const auto &[id, type] = items.at(round++ % items.size());
    QCoro::waitFor(PlayerActions::playItem(id, QJsonObject{{"id", id}}, type));
    // Without an audio output the song may not start; the rest goes on.
    s.waitFor([] { return MusicPlayState::instance().isPlaying(); }, "the song to play", 10000);
    return true;
}

bool discoverReady(Soak &s)
{
    QObject *state = nullptr;
    if (QQuickItem *content = findItem(s.root(), QStringLiteral("discoverContent"))) {
        for (QQuickItem *p = content; p && !state; p = p->parentItem())
            state = p->property("model").value<QObject *>();
    }
    if (!state || state->property("isLoading").toBool())
        return false;
    return s.countOf(QStringLiteral("discoverGridView")) > 0 || s.countOf(QStringLiteral("discoverListView")) > 0
        || s.visible(QStringLiteral("discoverEmptyState"));
}

bool discover(Soak &s)
{
    s.router()->goNamed(QStringLiteral("DiscoverScreen"));
    if (!s.waitFor([&] { return s.router()->location() == QStringLiteral("/DiscoverScreen") && discoverReady(s); },
                   "the discover listings"))
        return false;
    // A search typed into the header's field, then cleared.
    if (!s.clickNamed(QStringLiteral("headerSearchField")))
        return false;
    for (const char key : QByteArrayLiteral("nova"))
        QTest::keyClick(s.window(), key);
    if (!s.waitFor([&] { return discoverReady(s); }, "the search results") || !s.clickNamed(QStringLiteral("searchClearButton"))
        || !s.waitFor([&] { return discoverReady(s); }, "the listings after the search"))
        return false;
    // Every tab once. A tap may make the strip's items anew: they are looked
    // up again before each tap.
    const auto currentTabs = [&s] {
        QList<QQuickItem *> tabs;
        QQuickItem *strip = findItem(s.root(), QStringLiteral("discoverTabStrip"));
        auto *content = strip ? strip->property("contentItem").value<QQuickItem *>() : nullptr;
        if (!content)
            return tabs;
        for (QQuickItem *tab : content->childItems()) {
            if (!tab->property("title").toString().isEmpty())
                tabs.append(tab);
        }
        std::sort(tabs.begin(), tabs.end(), [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
        return tabs;
    };
    const qsizetype tabCount = currentTabs().size();
    if (tabCount == 0)
        return false;
    for (qsizetype i = 0; i <= tabCount; ++i) {
        const QList<QQuickItem *> tabs = currentTabs();
        // The last tap goes back to the first tab.
        const qsizetype at = i < tabCount ? i : 0;
        if (at >= tabs.size() || !s.click(tabs.at(at))) {
            std::fprintf(stderr, "  the tab at %lld was not there to tap\n", qlonglong(at));
            return false;
        }
        if (!s.waitFor([&] { return discoverReady(s); }, "a tab's listings"))
            return false;
    }
    return s.waitFor([&] { return discoverReady(s); }, "the first tab's listings");
}

bool artistsMap(Soak &s)
{
    s.router()->pushNamed(QStringLiteral("VectorMapScreen"), {});
    const bool ready = s.waitFor([&] {
        QQuickItem *map = findItem(s.root(), QStringLiteral("vectorMap"));
        // The markers are no property: the view's own list.
        auto *view = map ? qobject_cast<RegionMapView *>(findItem(map, QStringLiteral("regionMapView"))) : nullptr;
        return s.topRouteName() == QStringLiteral("VectorMapScreen") && view && view->isReady()
            && !view->markers().isEmpty();
    }, "the map's regions and markers");
    s.router()->pop();
    return ready && s.waitFor([&] { return s.topRouteName() != QStringLiteral("VectorMapScreen"); }, "the map to close");
}

bool dropPage(Soak &s)
{
    s.router()->pushNamed(QStringLiteral("ViewDropScreen"),
                          {{QStringLiteral("dropSlug"), QStringLiteral("harbor-nights")},
                           {QStringLiteral("dropCreatorProfileKeyword"), QStringLiteral("the-harbor-lights")}});
    const bool ready = s.waitFor([&] {
        return s.topRouteName() == QStringLiteral("ViewDropScreen") && s.visible(QStringLiteral("tierContainer"))
            && !s.visible(QStringLiteral("dropSpinner"));
    }, "the drop's tiers");
    const bool toured = s.skipTourIfShown();
    s.router()->pop();
    return ready && toured && s.waitFor([&] { return s.topRouteName() != QStringLiteral("ViewDropScreen"); }, "the drop page to close");
}

bool libraryAndPlaylist(Soak &s)
{
    s.router()->goNamed(QStringLiteral("BottomNavLibraryScreen"));
    if (!s.waitFor([&] {
            return s.countOf(QStringLiteral("libraryGridView")) > 0 || s.countOf(QStringLiteral("libraryListView")) > 0
                || s.visible(QStringLiteral("libraryEmptyState"));
        }, "the library"))
        return false;
    s.router()->pushNamed(QStringLiteral("PlaylistViewScreen"), {{QStringLiteral("playlistId"), QStringLiteral("501")}});
    const bool ready = s.waitFor([&] {
        return s.topRouteName() == QStringLiteral("PlaylistViewScreen") && s.countOf(QStringLiteral("playlistSongList")) > 0;
    }, "the playlist's songs");
    s.router()->pop();
    return ready && s.waitFor([&] { return s.topRouteName() != QStringLiteral("PlaylistViewScreen"); }, "the playlist to close");
}

bool walletSheet(Soak &s)
{
    if (!s.clickNamed(QStringLiteral("walletBlockTapArea")))
        return false;
    const bool ready = s.waitFor([&] { return s.countOf(QStringLiteral("walletTransactionsList")) > 0; }, "the wallet's history");
    return s.closeSheet(QStringLiteral("walletSideSheet")) && ready;
}

bool playQueue(Soak &s)
{
    if (!s.clickNamed(QStringLiteral("playQueueButton")))
        return false;
    const bool ready = s.waitFor([&] { return s.visible(QStringLiteral("playQueueList")); }, "the play queue");
    return s.closeSheet(QStringLiteral("playQueueSideSheet")) && ready;
}

// The player's visualizer in its window of its own, its page loaded, then
// closed as the window system's close button does: the web engine stays.
bool openVisualizerOnce(Soak &s)
{
    playSong(s);
    if (!s.clickNamed(QStringLiteral("visualizerButton")))
        return false;
    const auto visualizer = [&]() -> QQuickWindow * {
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            auto *quick = qobject_cast<QQuickWindow *>(w);
            if (quick && quick != s.window() && w->title().startsWith(QLatin1String("Visualizer")))
                return quick;
        }
        return nullptr;
    };
    if (!s.waitFor([&] { return visualizer() != nullptr; }, "the visualizer window", 60000))
        return false;
    if (!s.waitFor([&] {
            QQuickWindow *w = visualizer();
            QQuickItem *page = w ? findItem(w->contentItem(), QStringLiteral("webViewWindowPage")) : nullptr;
            return page && !page->property("loading").toBool()
                && page->property("title").toString() == QLatin1String("Visualizer");
        }, "the visualizer page", 60000))
        return false;
    visualizer()->close();
    return s.waitFor([&] { return visualizer() == nullptr; }, "the visualizer window to close");
}

const QList<Soak::Path> &userPaths()
{
    static const QList<Soak::Path> paths = {
        {QStringLiteral("home"), home},
        {QStringLiteral("play"), playSong},
        {QStringLiteral("discover"), discover},
        {QStringLiteral("map"), artistsMap},
        {QStringLiteral("drop"), dropPage},
        {QStringLiteral("library"), libraryAndPlaylist},
        {QStringLiteral("wallet"), walletSheet},
        {QStringLiteral("queue"), playQueue},
    };
    return paths;
}

// The demo platform as a process of its own; its address once it listens.
std::optional<QString> startDemoPlatform(QProcess &process, const QString &dataDir, const QString &originFile,
                                         const QString &accessTokenSeconds)
{
    process.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("demo_platform")));
    QStringList arguments{QStringLiteral("--data"), dataDir, QStringLiteral("--origin-file"), originFile,
                          QStringLiteral("--quiet")};
    if (!accessTokenSeconds.isEmpty())
        arguments << QStringLiteral("--access-token-seconds") << accessTokenSeconds;
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted())
        return std::nullopt;
    QFile file(originFile);
    if (!QTest::qWaitFor([&] { return file.exists() && file.size() > 0; }, 20000))
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace

int main(int argc, char **argv)
{
    // As the host program starts, unless told otherwise (--arenas 0 leaves
    // the allocator's own number); read here, before any thread exists.
    // --allocator-thresholds leaves glibc's moving thresholds, and
    // --renderer-defaults the scene graph's own atlas and depth buffer, to
    // compare with what the host sets.
    int arenas = 2;
    bool fixedThresholds = true;
    bool rendererBuffers = true;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--arenas") == 0 && i + 1 < argc)
            arenas = QByteArray(argv[i + 1]).toInt();
        else if (qstrcmp(argv[i], "--allocator-thresholds") == 0)
            fixedThresholds = false;
        else if (qstrcmp(argv[i], "--renderer-defaults") == 0)
            rendererBuffers = false;
    }
    if (arenas > 0)
        MemoryRelease::limitAllocatorArenas(arenas);
    if (fixedThresholds)
        MemoryRelease::fixAllocatorThresholds();
    if (rendererBuffers)
        MemoryRelease::limitRendererMemory();
    // The host's choice; QSG_RHI_BACKEND=opengl measures OpenGL on a machine
    // without a graphics device.
    RendererChoice::chooseForThisMachine();

    // Folders and a keyring service of this run only: nothing of a real
    // user's is read or left behind.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/ondrix-soak-XXXXXX"));
    if (!scratch.isValid())
        return 1;
    const QByteArray homePath = scratch.path().toUtf8();
    qputenv("HOME", homePath);
    qputenv("XDG_CONFIG_HOME", homePath + "/.config");
    qputenv("XDG_CACHE_HOME", homePath + "/.cache");
    qputenv("XDG_DATA_HOME", homePath + "/.local/share");
    qputenv("XDG_STATE_HOME", homePath + "/.local/state");
    qputenv("ONDRIX_KEYRING_SERVICE", "OndrixSoak-" + QUuid::createUuid().toByteArray(QUuid::Id128));
    qputenv("ONDRIX_INSTANCE_SCOPE", "soak-" + QUuid::createUuid().toByteArray(QUuid::Id128));

    // As the host program starts.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    WebViewModule::prepareApplication();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("ondrixapp"));
    QGuiApplication::setOrganizationName(QString::fromLatin1(ProductInfo::kCompanyName));
    QGuiApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption minutesOption(QStringLiteral("minutes"), QStringLiteral("How long to go round (20)."),
                                           QStringLiteral("N"), QStringLiteral("20"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("How long, in seconds."),
                                           QStringLiteral("N"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Stop after N rounds."),
                                          QStringLiteral("N"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("The demo data folder."),
                                        QStringLiteral("DIR"), QStringLiteral(ONDRIX_SOAK_DEMO_DATA));
    const QCommandLineOption widthOption(QStringLiteral("width"), QStringLiteral("Window width (1440)."),
                                         QStringLiteral("W"), QStringLiteral("1440"));
    const QCommandLineOption heightOption(QStringLiteral("height"), QStringLiteral("Window height (900)."),
                                          QStringLiteral("H"), QStringLiteral("900"));
    const QCommandLineOption arenasOption(QStringLiteral("arenas"),
                                          QStringLiteral("The allocator's arenas, 0 for its default (2)."),
                                          QStringLiteral("N"), QStringLiteral("2"));
    const QCommandLineOption noReleaseOption(QStringLiteral("no-idle-release"),
                                             QStringLiteral("Keep closed pages' memory (as before the release)."));
    const QCommandLineOption censusOption(
        QStringLiteral("census"), QStringLiteral("At home, list the items by type and count the frames drawn at rest."));
    // For heap profilers: what is still allocated at exit is what home holds.
    const QCommandLineOption stopAtHomeOption(QStringLiteral("stop-at-home"),
                                              QStringLiteral("Leave at once after measuring home, freeing nothing."));
    const QCommandLineOption thresholdsOption(QStringLiteral("allocator-thresholds"),
                                              QStringLiteral("Leave the allocator's own moving thresholds."));
    const QCommandLineOption rendererOption(QStringLiteral("renderer-defaults"),
                                            QStringLiteral("Leave the scene graph's own atlas size and depth buffer."));
    // Where each mapping's resident memory goes, to tell the libraries, the
    // heap and the driver's buffers apart.
    const QCommandLineOption smapsOption(QStringLiteral("smaps"), QStringLiteral("Copy /proc/self/smaps at home to FILE."),
                                         QStringLiteral("FILE"));
    const QCommandLineOption accessTokenOption(
        QStringLiteral("access-token-seconds"),
        QStringLiteral("Lifetime of the demo's access tokens (900)."), QStringLiteral("N"));
    const QCommandLineOption visualizerOption(
        QStringLiteral("visualizer"),
        QStringLiteral("Open the visualizer once before home is measured: the web engine stays loaded."));
    parser.addOptions({minutesOption, secondsOption, roundsOption, dataOption, widthOption, heightOption, arenasOption,
                       noReleaseOption, stopAtHomeOption, censusOption, thresholdsOption, rendererOption, smapsOption,
                       visualizerOption, accessTokenOption});
    parser.process(app);
    const qint64 durationMs = parser.isSet(secondsOption) ? qint64(parser.value(secondsOption).toDouble() * 1000)
                                                          : qint64(parser.value(minutesOption).toDouble() * 60000);
    const int maxRounds = parser.isSet(roundsOption) ? parser.value(roundsOption).toInt() : -1;
    const QSize size(parser.value(widthOption).toInt(), parser.value(heightOption).toInt());
    if (parser.isSet(noReleaseOption))
        OndrixAppTimings::setMemoryReleaseIdleMs(std::numeric_limits<int>::max());

    QProcess demo;
    const std::optional<QString> origin =
        startDemoPlatform(demo, parser.value(dataOption), scratch.filePath(QStringLiteral("origin")),
                          parser.value(accessTokenOption));
    if (!origin) {
        std::fprintf(stderr, "the demo platform did not start\n");
        return 1;
    }
    // The demo ending mid-run fails the run: every path after it would only
    // meet "No internet connection".
    bool demoEnded = false;
    const QMetaObject::Connection demoWatch = QObject::connect(
        &demo, &QProcess::finished, &app, [&demoEnded](int exitCode, QProcess::ExitStatus status) {
            demoEnded = true;
            std::fprintf(stderr, "the demo platform ended (%s, code %d)\n",
                         status == QProcess::CrashExit ? "crashed" : "exited", exitCode);
        });
    qputenv("ONDRIX_PLATFORM_ORIGIN", origin->toUtf8());
    qputenv("ONDRIX_CONNECTIVITY_PROBE_URL", (*origin + QStringLiteral("/")).toUtf8());
    std::printf("demo platform at %s\n", qPrintable(*origin));

    // Signed in as the demo's listener, the session stored as a sign-in stores it.
    const QJsonObject reply = QCoro::waitFor(APIService::postRequest(
        *origin + QStringLiteral("/api/v1/auth/login"), false,
        ApiMap{{QStringLiteral("email"), QStringLiteral("nova@ondrix.test")},
               {QStringLiteral("password"), QStringLiteral("LumenDemo#1")}})).toObject();
    if (!reply.value(QStringLiteral("success")).toBool()) {
        std::fprintf(stderr, "the demo sign-in failed\n");
        return 1;
    }
    QCoro::waitFor(APIService::storeJWTTokens(reply.value(QStringLiteral("access_token")).toString(),
                                              reply.value(QStringLiteral("refresh_token")).toString()));
    QCoro::waitFor(SecureStorageService::writeData(QStringLiteral("userProfileKeyword"),
                                                   reply.value(QStringLiteral("profile_keyword")).toString()));

    int code = 0;
    {
        // With the visualizer, the program's data folder beside it, where the
        // web view module is loaded from, as the host finds it.
        auto host = std::make_unique<MainWindow>(
            parser.isSet(visualizerOption) ? buildEngineProject(QCoreApplication::applicationDirPath(), {}) : EngineProject{});
        if (!host->createNativeWindow(QString::fromLatin1(ProductInfo::kWindowTitle), QPoint(0, 0), size))
            return 1;
        Soak soak(*host);
        soak.countFrames();
        // The window's set-up sizes it for the display once the splash has
        // gone home; the run's size is set after that, as a user would drag it.
        if (!soak.waitFor([&] { return soak.router() && soak.router()->location() == QStringLiteral("/HomeScreen"); },
                          "the splash screen to go home", 60000)
            || !soak.resize(size) || !home(soak)) {
            code = 1;
        }
        if (code == 0 && parser.isSet(visualizerOption)) {
            if (!openVisualizerOnce(soak) || !home(soak))
                code = 1;
        }
        if (code == 0 && !parser.isSet(noReleaseOption))
            soak.waitFor([] { return IdleMemoryRelease::releasesRun() > 0; }, "the idle release");
        // Home at rest: every section shown and the map's outlines read. The
        // sections arrive after the navigation settled, so a release follows.
        if (code == 0) {
            const int sections = homeSectionCount(parser.value(dataOption));
            soak.waitFor([&] {
                return homeSectionsShown(soak) >= sections
                    && !anyShown(soak.root(), QStringLiteral("homeSectionPlaceholders"));
            }, "every home section");
            soak.waitFor([] { return !MapRegionStore::instance().isLoading(); }, "the map's outlines");
            // A new user is shown the page's tour once the sections are in; it
            // is skipped, as a user would, so its blurred copy of the page goes.
            if (QTest::qWaitFor([&] { QObject *m = homeModel(soak); return m && m->property("tourKeysOn").toBool(); }, 5000)) {
                if (!soak.waitFor([&] { return soak.visible(QStringLiteral("tourSkip")); }, "the home tour")
                    || !soak.skipTourIfShown())
                    code = 1;
            }
            // Two frames for the render thread to drop what the closed views drew.
            for (int i = 0; i < 2; ++i) {
                const int before = soak.framesSoFar();
                soak.window()->update();
                (void)QTest::qWaitFor([&] { return soak.framesSoFar() > before; }, 2000);
            }
            if (!parser.isSet(noReleaseOption) && IdleMemoryRelease::current())
                IdleMemoryRelease::current()->releaseNow();
        }

        const MemorySample start = sampleMemory();
        std::printf("signed in, at home: %.1f MB RSS, heap %.1f MB used, %.1f MB free\n", mb(start.rss),
                    mb(start.heapUsed), mb(start.heapFree));
        if (parser.isSet(smapsOption)) {
            QFile in(QStringLiteral("/proc/self/smaps"));
            QFile out(parser.value(smapsOption));
            if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write(in.readAll());
        }
        if (parser.isSet(censusOption))
            printCensus(soak);
        if (demoEnded)
            code = 1;
        if (parser.isSet(stopAtHomeOption)) {
            std::fflush(stdout);
            QObject::disconnect(demoWatch);
            demo.terminate();
            demo.waitForFinished(5000);
            std::_Exit(code);
        }
        std::printf("%-6s %8s %8s %8s %8s %9s %9s %7s %7s %s\n", "round", "seconds", "RSS MB", "anon", "file",
                    "heap used", "heap free", "frames", "failed", "");
        std::fflush(stdout);

        QList<MemorySample> samples;
        QElapsedTimer clock;
        clock.start();
        int round = 0;
        // A step not reached fails the run once its rounds are done: its
        // figures would not be the paths' they say they are.
        int stepsFailed = 0;
        while (code == 0 && clock.elapsed() < durationMs && (maxRounds < 0 || round < maxRounds)) {
            ++round;
            QStringList failed;
            for (const Soak::Path &path : userPaths()) {
                if (!path.run(soak))
                    failed.append(path.name);
            }
            // Measured at home, where every round ends, as it stands once the
            // user rests there (the closed pages' memory released).
            const int releases = IdleMemoryRelease::releasesRun();
            if (!home(soak))
                failed.append(QStringLiteral("home"));
            if (!parser.isSet(noReleaseOption))
                soak.waitFor([&] { return IdleMemoryRelease::releasesRun() > releases; }, "the idle release");
            if (demoEnded) {
                failed.append(QStringLiteral("demo-platform"));
                code = 1;
            }
            const MemorySample m = sampleMemory();
            samples.append(m);
            std::printf("%-6d %8.0f %8.1f %8.1f %8.1f %9.1f %9.1f %7d %7lld %s\n", round, clock.elapsed() / 1000.0,
                        mb(m.rss), mb(m.anon), mb(m.file), mb(m.heapUsed), mb(m.heapFree), soak.takeFrames(),
                        qlonglong(failed.size()), qPrintable(failed.join(QLatin1Char(' '))));
            std::fflush(stdout);
            stepsFailed += int(failed.size());
        }
        if (stepsFailed > 0) {
            std::fprintf(stderr, "%d steps were not reached\n", stepsFailed);
            code = 1;
        }

        BenchTargets targets("bench_soak");
        targets.check(stepsFailed == 0 && code == 0, "no step failed (%d failed)", stepsFailed);
        if (samples.size() >= 3) {
            const MemorySample &second = samples.at(1);
            const MemorySample &last = samples.last();
            const double growth = 100.0 * double(last.rss - second.rss) / double(second.rss);
            std::printf("\nafter round 2: %.1f MB; after round %lld: %.1f MB; growth %+.1f MB (%+.1f %%)\n",
                        mb(second.rss), qlonglong(samples.size()), mb(last.rss), mb(last.rss - second.rss), growth);
            targets.check(growth <= 5.0, "resident memory grows at most 5 %% after round 2 (%+.1f %%)", growth);
        } else {
            std::printf("\nfewer than three rounds: no growth to report\n");
            if (!BenchTargets::shortRun())
                targets.check(false, "three rounds or more, for the growth after round 2 (%lld)", qlonglong(samples.size()));
        }
        // A failed step fails every run, the short one too: its figures are not the paths'.
        const int verdict = targets.exitCode();
        if (code == 0)
            code = verdict;
        host.reset();
    }

    QCoro::waitFor(SecureStorageService::clearAllData());
    QObject::disconnect(demoWatch);
    demo.terminate();
    demo.waitForFinished(5000);
    return code;
}
