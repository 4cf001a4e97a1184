#pragma once
// A pool of one thread: the work queued on it runs in the order it was
// queued. Each `Tag` is a pool of its own; it lives until exit, which waits
// for the work still queued.

#include <QThreadPool>

template <typename Tag>
QThreadPool *serialPool()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(5000);
        return true;
    }();
    Q_UNUSED(configured);
    return &pool;
}
