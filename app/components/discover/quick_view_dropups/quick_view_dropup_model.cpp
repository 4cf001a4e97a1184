#include "components/discover/quick_view_dropups/quick_view_dropup_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/utils/snack_bar_helper.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_links.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/haptic_feedback.h"

#include <QRegularExpression>
#include <QUrl>

using namespace MediaSheet;

namespace {

// The scheme of an address ("" for a path), lower-cased.
QString quickViewSchemeOf(const QString &address)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    const QRegularExpressionMatch match = scheme.match(address.trimmed());
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

bool quickViewIsWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

QuickViewDropupModel::QuickViewDropupModel(QObject *parent) : MediaActionsDropupModel(parent) {}

QString QuickViewDropupModel::webLink(const QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString scheme = quickViewSchemeOf(trimmed);
    if (!scheme.isEmpty())
        return quickViewIsWebScheme(scheme) ? trimmed : QString();
    return Utils::getFullLinkFromPath(trimmed.startsWith(QLatin1Char('/')) ? trimmed : QLatin1Char('/') + trimmed);
}

QString QuickViewDropupModel::mediaAddress(const QString &path) { return webMediaAddress(path); }

QuickViewBadge QuickViewDropupModel::badge(const QString &key, const QString &label, const QString &kind, bool tappable)
{
    return {key, label, kind, tappable};
}

QCoro::Task<void> QuickViewDropupModel::shareEntity(QString entityType, QString name, QString linkPath)
{
    const QString link = webLink(linkPath);
    if (link.isEmpty()) {
        SnackBarHelper::showInfo(QStringLiteral("Error"), QStringLiteral("This %1 has no link to share yet").arg(entityType));
        co_return;
    }
    co_await showShareSheet(FFModel::view(), entityType, name, link, false);
}

QCoro::Task<void> QuickViewDropupModel::confirmDelete(QString title, QString confirmText, QString endpoint,
                                                      QVariant onDeleted)
{
    QPointer<QuickViewDropupModel> self(this);
    const QVariant onConfirm = DropupCallback::wrap(
        [self, endpoint, onDeleted]() -> QCoro::Task<void> {
            if (self)
                co_await self->deleteEntity(endpoint, onDeleted);
        },
        this);
    co_await confirm(title, confirmText, onConfirm);
}

QCoro::Task<void> QuickViewDropupModel::deleteEntity(QString endpoint, QVariant onDeleted)
{
    HapticFeedback::instance().lightImpact();
    QPointer<QuickViewDropupModel> self(this);
    QPointer<QObject> context(FFModel::view());
    QPointer<DropupRoute> route(sheet());
    const QString url = endpoint + QLatin1Char('/')
                        + QString::fromUtf8(QUrl::toPercentEncoding(idText(entity().value(QLatin1String("id")))));
    const ApiReply reply(co_await APIService::deleteRequest(url));
    if (!reply.success()) {
        if (self && self->mounted())
            reply.showErrorToast(5000);
        co_return;
    }
    if (context)
        co_await DropupActions::awaitCallback(context, onDeleted);
    if (self && self->mounted())
        SnackBarHelper::showSuccess(reply.message());
    // The confirmation closes itself once this returns; the quick view goes with it.
    DropupActions::close(route);
}

QCoro::Task<bool> QuickViewDropupModel::runQueuedAsOneAction(QString key, QString entityType, bool *liked)
{
    const QVariant onLiked = actionPerformed();
    // Awaited into a local, outside the condition: this compiler mishandles temporaries there.
    const bool shared = co_await runCollectionAction(key, entityType, liked, onLiked);
    if (shared)
        co_return true;
    if (key != QLatin1String("playQueue"))
        co_return false;
    QPointer<QObject> context(FFModel::view() ? FFModel::view() : this);
    co_await GlobalAPIActions::addItemToPlayQueue(context, entity().value(QLatin1String("id")), entity(),
                                                  MediaSheet::text(entity(), QStringLiteral("type")), listing());
    co_return true;
}
