// The wallet's history over a long past: one reply of N rows (transfers,
// streams with their listen, collectibles) as the wallet's transactions route
// sends them, read into typed rows, put in the history's list model and laid
// out in a ListView of the history tab's row cards, then scrolled end to end
// offscreen on the software renderer, one screen-tenth per frame. Prints the
// time from the reply's bytes to the first rows drawn (the cached first page
// showing before it, as the History tab shows it), the worst frame after
// warm-up and how many frames took over 16 ms, and of those how many spent
// under 16 ms of this thread's own time and were switched out meanwhile (the
// machine's other work, not the list's).
//
//   bench_wallet [N] [width] [height]  (10000 rows, 820 x 900)
//
// Each frame is a full synchronous render (grabWindow): its time is what one
// frame of scrolling costs, without the display's pacing.

#include "common/models/wallet_values.h"
#include "components/wallet/transaction_item_model.h"
#include "ff/frame_scheduler.h"
#include "ff/theme_controller.h"
#include "ff/window_metrics.h"

#include "bench_targets.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QStandardPaths>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One history row of the kinds the demo wallet holds, newest first; every
// tenth second shares its timestamp with the row before, as ledger batches do.
QJsonObject makeRow(int i)
{
    const qint64 seconds = 1717400000 - qint64(i / 2) * 60;
    const QString timestamp = QStringLiteral("%1.%2").arg(seconds).arg(i % 2 + 1, 9, 10, QLatin1Char('0'));
    const QString other = QStringLiteral("0.0.%1").arg(4802 + i % 3);
    const bool incoming = i % 3 != 0;
    QJsonObject row{{"transaction_id", QStringLiteral("0.0.4801@%1-%2").arg(timestamp).arg(i)},
                    {"timestamp", timestamp},
                    {"sender", incoming ? other : QStringLiteral("0.0.4801")},
                    {"receiver", incoming ? QStringLiteral("0.0.4801") : other},
                    {"memo", i % 5 == 0 ? QStringLiteral("Thanks for the show") : QString()},
                    {"transaction_url", "https://hashscan.io/mainnet/transaction/" + timestamp},
                    {"sender_account_url", "https://hashscan.io/mainnet/account/" + other},
                    {"receiver_account_url", QStringLiteral("https://hashscan.io/mainnet/account/0.0.4801")}};
    switch (i % 4) {
    case 0:
    case 1:
        row.insert("type", "TRANSFER");
        row.insert("amount", 10000000 + qint64(i) * 1234567 % 5000000000LL);
        row.insert("isPlim", true);
        row.insert("symbol", "PLIM");
        row.insert("isNFT", false);
        row.insert("listen_or_video_play", QJsonValue::Null);
        break;
    case 2:
        row.insert("type", "STREAM");
        row.insert("amount", 30000000);
        row.insert("isPlim", true);
        row.insert("symbol", "PLIM");
        row.insert("isNFT", false);
        row.insert("listen_or_video_play",
                   QJsonObject{{"song", QJsonObject{{"title", QStringLiteral("Song %1").arg(i % 97)},
                                                    {"profile", QJsonObject{{"name", "Nova Lumen"}, {"sqr_path", ""},
                                                                            {"keyword", "nova-lumen"}}}}},
                               {"user", QJsonObject{{"name", QStringLiteral("Listener %1").arg(i % 41)}, {"sqr_path", ""},
                                                    {"keyword", QStringLiteral("listener-%1").arg(i % 41)}}},
                               {"is_mine", false},
                               {"seconds", 30 + i % 200},
                               {"timestamp", seconds - 120},
                               {"transfer_tx_ids", QJsonArray{"https://hashscan.io/mainnet/transaction/" + timestamp}}});
        break;
    default:
        row.insert("type", "NFT");
        row.insert("amount", 0);
        row.insert("isPlim", false);
        row.insert("symbol", "HNG");
        row.insert("isNFT", true);
        row.insert("listen_or_video_play", QJsonValue::Null);
        break;
    }
    return row;
}

// Times the scheduler took this thread off the CPU against its will.
long involuntarySwitches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The software renderer: what a machine without a GPU draws with.
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = app.arguments();
    const int n = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 10000;
    const int width = args.size() > 2 ? args.at(2).toInt() : 820;
    const int height = args.size() > 3 ? args.at(3).toInt() : 900;
    WindowMetrics::instance().setWindowSize(QSizeF(width, height));
    WindowMetrics::instance().setPageContainerWidth(width);
    WindowMetrics::instance().setPageContainerHeight(height);

    // The reply's body, as it comes off the wire.
    QByteArray body;
    {
        QJsonArray rows;
        for (int i = 0; i < n; ++i)
            rows.append(makeRow(i));
        body = QJsonDocument(QJsonObject{{"success", true}, {"transactions", rows}}).toJson(QJsonDocument::Compact);
    }

    // The program loads its fonts with its theme at start, before any page.
    ThemeController::instance();
    auto *rows = new WalletTransactionRows;
    QQmlEngine engine;
    FrameScheduler::instance();
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.rootContext()->setContextProperty(QStringLiteral("benchRows"), rows);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Ondrix.Components
ListView {
    id: list
    model: benchRows
    // As the History tab's list: clipped to its box.
    clip: true
    spacing: 10
    reuseItems: true
    property int made: 0
    delegate: SideSheetTransactionItemWidget {
        width: ListView.view.width
        rows: benchRows
        Component.onCompleted: list.made++
    }
}
)",
                      QUrl(QStringLiteral("qrc:/bench/WalletHistory.qml")));
    auto *view = qobject_cast<QQuickItem *>(component.create());
    if (!view) {
        for (const QQmlError &e : component.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(width, height);
    view->setParentItem(window.contentItem());
    view->setSize(QSizeF(width, height));
    window.show();
    FrameScheduler::instance().attachWindow(&window);
    const auto frame = [&] {
        QCoreApplication::processEvents();
        window.grabWindow();
    };
    frame();
    // The History tab shows its cached first page while the reply is on its
    // way: the rows' fonts, glyphs and images are warm when the reply comes.
    {
        QJsonArray cached;
        for (int i = 0; i < std::min(n, 20); ++i)
            cached.append(makeRow(i));
        rows->reset(cached);
        for (int i = 0; i < 3; ++i)
            frame();
    }

    // The reply read as the history reads a page: parsed, each row told
    // apart from the ones before by its identity, then shown; a row is read
    // into its typed value when it is first drawn.
    QElapsedTimer firstRows;
    const double firstRowsCpuStart = threadCpuMs();
    firstRows.start();
    const QJsonArray page = QJsonDocument::fromJson(body).object().value("transactions").toArray();
    const double parsedMs = double(firstRows.nsecsElapsed()) / 1e6;
    QJsonArray fresh;
    QSet<QString> seen;
    int unreadable = 0;
    for (const QJsonValue &value : page) {
        const QString identity = WalletTransaction::identityOf(value.toObject());
        if (!seen.contains(identity)) {
            seen.insert(identity);
            fresh.append(value);
        }
    }
    const double typedMs = double(firstRows.nsecsElapsed()) / 1e6;
    rows->reset(fresh);
    const double resetMs = double(firstRows.nsecsElapsed()) / 1e6;
    frame();
    const double firstRowsMs = double(firstRows.nsecsElapsed()) / 1e6;
    const double firstRowsCpuMs = threadCpuMs() - firstRowsCpuStart;
    // Outside the timing, and outside the list: its rows stay underived.
    for (const QJsonValue &value : page)
        unreadable += WalletTransaction::fromJson(value.toObject()).amount ? 0 : 1;
    if (view->property("count").toInt() != int(fresh.size()) || view->property("made").toInt() == 0) {
        std::fprintf(stderr, "the list did not show the rows\n");
        return 1;
    }

    for (int i = 0; i < 10; ++i)
        frame();
    const double step = height / 10.0;
    const int warmUp = 30;
    std::vector<double> times;
    std::vector<double> cpu;
    std::vector<long> switched;
    QElapsedTimer total;
    QElapsedTimer one;
    total.start();
    for (int i = 0;; ++i) {
        // A ListView's content height is an estimate that settles as rows are made.
        const double end = view->property("contentHeight").toDouble() - height + view->property("originY").toDouble();
        const double y = std::min(end, view->property("originY").toDouble() + i * step);
        view->setProperty("contentY", y);
        one.start();
        const double cpuStart = threadCpuMs();
        const long switchesStart = involuntarySwitches();
        frame();
        times.push_back(double(one.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
        switched.push_back(involuntarySwitches() - switchesStart);
        if (y >= end && view->property("atYEnd").toBool())
            break;
    }
    const double seconds = double(total.nsecsElapsed()) / 1e9;
    const auto from = times.begin() + std::min<qsizetype>(warmUp, qsizetype(times.size()) - 1);
    const double worst = *std::max_element(from, times.end());
    std::vector<double> sorted(from, times.end());
    std::sort(sorted.begin(), sorted.end());
    const double p95 = sorted.at(size_t(double(sorted.size() - 1) * 0.95));
    int over16 = 0;
    int cpuOver16 = 0;
    int preempted = 0;
    double worstCpu = 0;
    for (size_t i = size_t(from - times.begin()); i < times.size(); ++i) {
        over16 += times.at(i) > 16.0 ? 1 : 0;
        cpuOver16 += cpu.at(i) > 16.0 ? 1 : 0;
        preempted += times.at(i) > 16.0 && cpu.at(i) <= 16.0 && switched.at(i) > 0 ? 1 : 0;
        worstCpu = std::max(worstCpu, cpu.at(i));
    }

    std::printf("rows                  %d (%lld bytes of reply, %d without an amount)\n", n, qlonglong(body.size()), unreadable);
    std::printf("reply parsed          %.2f ms\n", parsedMs);
    std::printf("rows told apart       %.2f ms\n", typedMs);
    std::printf("rows in the list      %.2f ms\n", resetMs);
    std::printf("first rows drawn      %.2f ms after the reply (target: under 100 ms)\n", firstRowsMs);
    std::printf("first rows, CPU time  %.2f ms\n", firstRowsCpuMs);
    std::printf("frames                %zu (first %d are warm-up)\n", times.size(), warmUp);
    std::printf("frames per second     %.1f\n", double(times.size()) / seconds);
    std::printf("worst frame           %.2f ms (after warm-up; target: 16 ms)\n", worst);
    std::printf("95th percentile frame %.2f ms\n", p95);
    std::printf("frames over 16 ms     %d (%d of them switched out, under 16 ms of CPU)\n", over16, preempted);
    std::vector<double> cpuSorted(cpu.begin() + (from - times.begin()), cpu.end());
    std::sort(cpuSorted.begin(), cpuSorted.end());
    std::printf("median frame, CPU     %.2f ms\n", cpuSorted.at(cpuSorted.size() / 2));
    std::printf("worst frame, CPU time %.2f ms (this thread's own work)\n", worstCpu);
    std::printf("CPU over 16 ms        %d\n", cpuOver16);
    std::printf("delegates made        %d\n", view->property("made").toInt());
    delete view;
    delete rows;
    // Held in this thread's own CPU time, which the machine's other work does not add to.
    BenchTargets targets("bench_wallet");
    targets.check(firstRowsCpuMs < 100, "first rows drawn under 100 ms of own CPU after the reply (%.2f ms)", firstRowsCpuMs);
    targets.check(cpuOver16 == 0, "no frame over 16 ms of own CPU after warm-up (%d)", cpuOver16);
    return targets.exitCode();
}
