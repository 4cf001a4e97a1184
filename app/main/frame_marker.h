#pragma once
// Start-up markers for the start-up benchmark (bench/startup/run.sh), off
// unless ONDRIX_FRAME_MARKERS names a file. Lines are appended to it:
//
//   first-frame <ns>            the window's first frame has been swapped
//   settled <path> <ns>         `kSettleFrames` frames have been swapped since settle(path)
//   released <ns>               the idle memory release ran (main/idle_memory_release.h)
//
// <ns> is the wall clock in nanoseconds since the epoch, so that a launcher can
// subtract the moment it started the process. The benchmark's yardstick program
// includes this header as well: both are measured by the same code.
//
// Header only, with nothing but Qt, so that program needs nothing else.

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>

namespace FrameMarker {

inline constexpr int kSettleFrames = 60;

inline QString fileName()
{
    static const QString name = qEnvironmentVariable("ONDRIX_FRAME_MARKERS");
    return name;
}

inline bool enabled()
{
    return !fileName().isEmpty();
}

inline void write(const QByteArray &what)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const qint64 ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    QFile file(fileName());
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(what + ' ' + QByteArray::number(ns) + '\n');
}

inline QPointer<QQuickWindow> &watchedWindow()
{
    static QPointer<QQuickWindow> window;
    return window;
}

// Marks the first swapped frame of `window`, the one settle() counts on.
inline void watch(QQuickWindow *window)
{
    if (!enabled() || !window)
        return;
    watchedWindow() = window;
    auto done = std::make_shared<std::atomic_bool>(false);
    // Direct: the time is taken on the render thread, right after the swap.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [done] {
            if (!done->exchange(true))
                write("first-frame");
        },
        Qt::DirectConnection);
}

// Asks the watched window for `kSettleFrames` frames and marks when they have
// been swapped: a fixed amount of work after `path` was shown, not a guess of time.
inline void settle(const QString &path)
{
    QQuickWindow *window = watchedWindow();
    if (!enabled() || !window)
        return;
    auto remaining = std::make_shared<int>(kSettleFrames);
    auto connection = std::make_shared<QMetaObject::Connection>();
    const QByteArray line = "settled " + path.toUtf8();
    // Queued to the window's thread, where a frame may be asked for.
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window,
                                   [window, remaining, connection, line] {
                                       if (--*remaining > 0) {
                                           window->update();
                                           return;
                                       }
                                       QObject::disconnect(*connection);
                                       write(line);
                                   },
                                   Qt::QueuedConnection);
    window->update();
}

} // namespace FrameMarker
