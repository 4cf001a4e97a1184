/*
 * Keeps viewer sessions in one process-wide table, so that a route carries only a random handle.
 * Opening stores the session first and pushes the page second, because the page looks its session
 * up by handle as it starts; a refused push takes the entry out again. An entry leaves the table
 * by release, called directly or when its owner is destroyed.
 */
#include "components/shared/gallery_viewer/gallery_viewer_session.h"

#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"
#include "ff/nav/nav_request.h"

#include <QHash>
#include <QJsonObject>
#include <QUuid>

namespace {
QHash<QString, std::shared_ptr<GalleryViewerSession>> &sessions()
{
    static QHash<QString, std::shared_ptr<GalleryViewerSession>> s;
    return s;
}
} // namespace

// With a null owner nothing removes the entry automatically; it stays until release is called with
// the handle.
QString GalleryViewers::put(std::shared_ptr<GalleryViewerSession> session, QObject *owner)
{
    const QString handle = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sessions().insert(handle, std::move(session));
    if (owner)
        QObject::connect(owner, &QObject::destroyed, [handle] { GalleryViewers::release(handle); });
    return handle;
}

// Gives a null pointer for an unknown handle. The result shares ownership, so a session already
// found outlives its release.
std::shared_ptr<GalleryViewerSession> GalleryViewers::find(const QString &handle)
{
    return sessions().value(handle);
}

// Releasing twice is harmless, which matters when the owner dies after the viewer has let go.
void GalleryViewers::release(const QString &handle) { sessions().remove(handle); }

int GalleryViewers::count() { return int(sessions().size()); }

bool GalleryViewers::open(GalleryViewerSession session, QObject *owner)
{
    // Read before the session is moved from below.
    const bool videos = session.kind == GalleryViewerSession::Kind::Videos;
    if (session.items.isEmpty())
        return false;
    const QString handle = put(std::make_shared<GalleryViewerSession>(std::move(session)), owner);
    const NavRequest request = videos ? NavRequest::galleryVideosViewer(handle) : NavRequest::galleryImagesViewer(handle);
    if (request.push())
        return true;
    release(handle);
    return false;
}

bool GalleryViewers::openImage(const QString &path, QObject *owner)
{
    GalleryViewerSession session;
    session.items = QJsonArray{QJsonObject{{QStringLiteral("path"), path}}};
    return open(std::move(session), owner);
}

QString GalleryViewers::imageAddress(const QJsonObject &item)
{
    const QJsonValue path = item.value(QLatin1String("path"));
    // A path that is not text would otherwise be turned into an address from an empty string.
    if (!path.isString() || path.toString().isEmpty())
        return {};
    const QString address = Formatters::imagePathToURL(path.toString());
    return Utils::isImageUrlExtensionCheck(address) ? address : QString();
}
