#pragma once
// What a full-window gallery viewer shows and whom it answers: the items,
// the one shown first, the caller's load-more (it answers the whole list to
// show from then on) and the caller's viewer-open callback. The items and the
// callbacks never travel in a route: the caller keeps the session here and
// the viewer's page gets an opaque handle, which it turns back into the
// session when it starts and lets go of when it closes.

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include "ff/frame_scheduler.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

struct GalleryViewerSession {
    enum class Kind { Images, Videos };
    Kind kind = Kind::Images;
    int initialIndex = 0;
    // Images: maps with `path`; videos: gallery video maps.
    QJsonArray items;
    // The complete list from now on; none keeps the viewer's list (the
    // caller is gone). Empty: never asked, the list stays.
    std::function<QCoro::Task<std::optional<QJsonArray>>()> loadMore;
    // True as the viewer opens, false as it closes; may be empty.
    std::function<void(bool)> viewerOpen;
};

class GalleryViewers {
public:
    GalleryViewers() = delete;

    // Keeps `session` until the viewer let go of it or `owner` is destroyed.
    static QString put(std::shared_ptr<GalleryViewerSession> session, QObject *owner);
    static std::shared_ptr<GalleryViewerSession> find(const QString &handle);
    static void release(const QString &handle);
    static int count();

    // Keeps the session and pushes its viewer's page over the frame; false
    // (and nothing kept) when the router took no page.
    static bool open(GalleryViewerSession session, QObject *owner);
    // One cover image alone, asked for nothing more.
    static bool openImage(const QString &path, QObject *owner);

    // A load-more that asks `owner` (its loadMoreForViewer) while it lives;
    // none once it is gone, so the viewer keeps its list.
    template <typename Owner>
    static std::function<QCoro::Task<std::optional<QJsonArray>>()> loadMoreOf(Owner *owner)
    {
        QPointer<Owner> self(owner);
        return [self] { return askForMore(self); };
    }

    // A viewer-open callback that sets `owner`'s flag and emits its change
    // after the frame, unless the owner is gone by then or the flag holds
    // the value already.
    template <typename Owner>
    static std::function<void(bool)> openFlagSetter(Owner *owner, bool Owner::*flag, void (Owner::*changed)())
    {
        QPointer<Owner> self(owner);
        return [self, flag, changed](bool open) {
            FrameScheduler::afterFrame(
                [self, flag, changed, open] {
                    if (!self || (*self).*flag == open)
                        return;
                    (*self).*flag = open;
                    Q_EMIT((*self).*changed)();
                },
                self);
        };
    }

    template <typename Owner>
    static QCoro::Task<std::optional<QJsonArray>> askForMore(QPointer<Owner> owner)
    {
        if (!owner || owner->isDisposed())
            co_return std::nullopt;
        const std::optional<QJsonArray> list = co_await owner->loadMoreForViewer();
        co_return list;
    }

    // The image of one item: its `path` as an address, or none for a missing
    // path or one without an image's extension (the default artwork shows).
    static QString imageAddress(const QJsonObject &item);
};

// For views: a cover image alone in the full-window image viewer.
class GalleryViewerIntents : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // One for the process, whatever engine asks.
    static GalleryViewerIntents *create(QQmlEngine *, QJSEngine *)
    {
        static GalleryViewerIntents one;
        QQmlEngine::setObjectOwnership(&one, QQmlEngine::CppOwnership);
        return &one;
    }
    Q_INVOKABLE bool openImage(const QString &path) { return GalleryViewers::openImage(path, nullptr); }

private:
    // Made by create() only, so every engine shares it.
    GalleryViewerIntents() = default;
};
