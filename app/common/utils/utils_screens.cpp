/*
 * Acts on the screen in front of the user: scrolls a view into sight, opens the quick view sheet
 * for one entity, tests the discover screen's link state and shows an info toast. The sheet path
 * turns the entity type into a view name, packs the properties and waits for the current frame to
 * end. Only then does it check that the screen still exists and the sheet is still wanted, since
 * both can change during the wait.
 */
#include "common/utils/utils_screens.h"
#include "common/utils/single_entity_view_dropup.h"

#include "ff/window_metrics.h"
#include "common/notifiers/discover_state.h"
#include "common/utils/async_event.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QSharedPointer>

#include <algorithm>

namespace {

// Scrolls `flickable` so that `item` starts at its viewport's start, within
// what it can scroll.
void reveal(QQuickItem *flickable, QQuickItem *item)
{
    auto *content = flickable->property("contentItem").value<QQuickItem *>();
    if (!content)
        return;
    // Taken in the content's own coordinates, the ones contentX and contentY count in, so the
    // present scroll offset does not enter the result.
    const QPointF at = item->mapToItem(content, QPointF(0, 0));
    auto scrollAxis = [&](const char *offsetName, const char *originName, const char *sizeName,
                          double viewport, const char *startMargin, const char *endMargin, double target) {
        const double size = flickable->property(sizeName).toDouble();
        const double origin = flickable->property(originName).toDouble();
        const double before = flickable->property(startMargin).toDouble();
        const double after = flickable->property(endMargin).toDouble();
        if (size + before + after <= viewport)
            return;
        // The offset may run from the start margin to where the content's end meets the viewport's
        // end. With origin 0, size 1000, no margins and a viewport of 400, the range is 0 to 600,
        // so a target of 800 stops at 600. The origin is counted in because a ListView can move it
        // away from 0.
        const double low = origin - before;
        const double high = origin + size + after - viewport;
        // std::clamp is undefined when its upper bound lies below the lower one; the max rules
        // that out.
        flickable->setProperty(offsetName, std::clamp(target, low, std::max(low, high)));
    };
    scrollAxis("contentY", "originY", "contentHeight", flickable->height(), "topMargin", "bottomMargin", at.y());
    scrollAxis("contentX", "originX", "contentWidth", flickable->width(), "leftMargin", "rightMargin", at.x());
}

} // namespace

namespace Utils {

QCoro::Task<void> scrollToWidget(QObject *context)
{
    auto *item = qobject_cast<QQuickItem *>(context);
    if (!item)
        co_return;
    // Inner scrollables go first: scrolling one moves the item within the outer ones, and each
    // reveal measures the position afresh. The match by class name also takes in types derived
    // from Flickable, such as ListView and GridView.
    for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (parent->inherits("QQuickFlickable"))
            reveal(parent, item);
    }
    co_return;
}

std::optional<QString> singleEntityViewDropupView(const QString &entityType)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("song"), QStringLiteral("SingleSongViewDropupWidget")},
        {QStringLiteral("album"), QStringLiteral("SingleAlbumViewDropupWidget")},
        {QStringLiteral("playlist"), QStringLiteral("SinglePlaylistViewDropupWidget")},
        {QStringLiteral("profile"), QStringLiteral("SingleProfileViewDropupWidget")},
        {QStringLiteral("drop"), QStringLiteral("SingleDropViewDropupWidget")},
    };
    const auto it = names.constFind(entityType);
    if (it == names.constEnd())
        return std::nullopt;
    return *it;
}

QCoro::Task<void> showSingleEntityViewDropup(QObject *context, bool playFromPageList, QJsonObject entity,
                                             QString entityType, QVariant loadMoreCallback,
                                             PlayPage playableEntities, std::function<void()> onClosed)
{
    // The empty predicate means that the sheet is wanted without a further test.
    return showSingleEntityViewDropupWhile({}, context, playFromPageList, std::move(entity), std::move(entityType),
                                           std::move(loadMoreCallback), std::move(playableEntities),
                                           std::move(onClosed));
}

QCoro::Task<void> showSingleEntityViewDropupWhile(std::function<bool()> stillWanted, QObject *context,
                                                  bool playFromPageList, QJsonObject entity, QString entityType,
                                                  QVariant loadMoreCallback, PlayPage playableEntities,
                                                  std::function<void()> onClosed)
{
    // Held weakly from before the first wait, because the screen may be destroyed while the
    // coroutine is suspended.
    const QPointer<QObject> screen(context);
    const std::optional<QString> view = singleEntityViewDropupView(entityType);
    if (!view)
        co_return;
    QVariantMap properties{{QStringLiteral("entity"), entity.toVariantMap()}};
    // A drop's sheet gets the entity alone; the play settings go to the other types.
    if (entityType != QLatin1String("drop")) {
        properties.insert(QStringLiteral("playFromPageList"), playFromPageList);
        properties.insert(QStringLiteral("pageType"), QStringLiteral("discover"));
        properties.insert(QStringLiteral("index"), 0);
        properties.insert(QStringLiteral("playableEntities"), QVariant::fromValue(PlayPageValue{playableEntities}));
        properties.insert(QStringLiteral("loadMoreCallback"), loadMoreCallback);
    }
    const std::function<void()> closed = std::move(onClosed);

    // May be called while a view is being built: the sheet opens after the frame.
    const auto frameEnded = QSharedPointer<AsyncEvent>::create();
    // The callback and the waiting coroutine share ownership of the event, so it lives until both
    // have let go.
    FrameScheduler::afterFrame([frameEnded] { frameEnded->set(); });
    co_await AsyncEvent::wait(frameEnded);
    if (!screen)
        co_return;
    // Asked only after the wait and while the screen exists. A vanished screen ends the call
    // silently, whereas a sheet no longer wanted reports itself as closed.
    if (stillWanted && !stillWanted()) {
        if (closed)
            closed();
        co_return;
    }
    co_await DropupUtils::showDropup(DropupWidget::named(*view, properties), screen.data(),
                                     WindowMetrics::instance().windowSize().height());
    // The screen is not checked again here, so the callback must not assume that it still exists.
    if (closed)
        closed();
}

bool isOnDiscoverPageAndAppLinkingDataLoaded(QObject *context)
{
    Q_UNUSED(context);
    if (AppRouter *router = AppRouter::current(); !router || !router->shows(NavRequest::discover()))
        return false;
    const std::optional<DiscoverFiltersModel> &filters = DiscoverState::instance().localDiscoverFiltersModel();
    // Both the entity type and its keyword must be set; one alone does not count as loaded.
    return filters && filters->appLinkingEntityTypeForLoadedKeyword && filters->appLinkingEntityKeywordToLoad;
}

void showBottomSnackbar(const QString &text, int durationMs)
{
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), text, QVariant(), durationMs);
}

} // namespace Utils
