/*
 * Works out whether one address is to be shown as an image, a video or neither, and publishes the
 * answer through kindChanged. A changed input emits inputChanged and goes to restart(), which
 * clears the last answer and queues examine() for after a frame. examine() awaits the header
 * checks and writes its result only if m_generation still has the value it started with.
 */
#include "components/nfts/view_drop/drop_visual_item_model.h"

#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"
#include "ff/frame_scheduler.h"

#include <QPointer>

void DropVisualItemModel::initState(QObject *)
{
    m_started = true;
    restart();
}

void DropVisualItemModel::setVisual(const CollectibleVisual &visual)
{
    if (visual == m_visual)
        return;
    m_visual = visual;
    Q_EMIT inputChanged();
    restart();
}

void DropVisualItemModel::setDefaultImage(const QString &image)
{
    if (image == m_defaultImage)
        return;
    m_defaultImage = image;
    Q_EMIT inputChanged();
    restart();
}

void DropVisualItemModel::setThumbnail(bool value)
{
    if (value == m_thumbnail)
        return;
    m_thumbnail = value;
    Q_EMIT inputChanged();
    restart();
}

bool DropVisualItemModel::isSvg() const { return Utils::isImagePathSVG(m_mediaUrl); }

QString DropVisualItemModel::address() const
{
    if (!m_defaultImage.isEmpty())
        return m_defaultImage;
    if (m_thumbnail && !m_visual.thumbnailUrl.isEmpty())
        return m_visual.thumbnailUrl;
    return m_visual.visualUrl;
}

void DropVisualItemModel::restart()
{
    // Setters that run before initState() only store their value, so the initial properties cause
    // no check of their own.
    if (!m_started)
        return;
    // An examine() still waiting sees the number move and gives up: one begun at 3 drops its
    // answer once this makes it 4.
    ++m_generation;
    m_isLoading = true;
    m_isImage = false;
    m_isVideo = false;
    m_mediaUrl.clear();
    Q_EMIT kindChanged();
    QPointer<DropVisualItemModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (self && !self->isDisposed())
            self->examine();
    }, this);
}

QCoro::Task<void> DropVisualItemModel::examine()
{
    QPointer<DropVisualItemModel> self(this);
    const int generation = m_generation;
    const QString address = this->address();
    const bool thumbnail = m_thumbnail;
    // self is tested first because the model may be destroyed during a co_await; the captured
    // locals live on in the coroutine's frame.
    auto stale = [&] { return !self || self->isDisposed() || self->m_generation != generation; };
    bool image = false;
    bool video = false;
    if (!address.trimmed().isEmpty()) {
        image = co_await Utils::isImageUrlHeaderCheck(address);
        if (stale())
            co_return;
        if (!image || Utils::isPlaceholderImagePath(address)) {
            video = co_await Utils::isVideoUrlHeaderCheck(address);
            if (stale())
                co_return;
        }
    }
    // A thumbnail shows the placeholder address as the default picture.
    if (thumbnail && image && Utils::isPlaceholderImagePath(address) && !video)
        image = false;
    // Video wins when both checks say yes, so isImage and isVideo are never true together.
    self->m_isVideo = video;
    self->m_isImage = image && !video;
    self->m_mediaUrl = (image || video) ? Formatters::formatMediaResourceUrl(address) : QString();
    self->m_isLoading = false;
    Q_EMIT self->kindChanged();
}
