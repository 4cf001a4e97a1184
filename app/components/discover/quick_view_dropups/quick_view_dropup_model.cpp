/*
 * Sorts listing addresses by scheme before they become web links, and supplies the badge and queue
 * steps shared by the quick view models.
 */
#include "components/discover/quick_view_dropups/quick_view_dropup_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/utils/utils_links.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

#include <QRegularExpression>

using namespace MediaSheet;

namespace {

// The scheme of an address ("" for a path), lower-cased.
QString quickViewSchemeOf(const QString &address)
{
    // The scheme must start with a letter and end at a colon, so "/a:b" has none, while
    // "host:80/x" yields "host".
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
    // Without a scheme the text is a path; "song/1" becomes "/song/1", so the link helper gets a
    // leading slash either way.
    return Utils::getFullLinkFromPath(trimmed.startsWith(QLatin1Char('/')) ? trimmed : QLatin1Char('/') + trimmed);
}

QString QuickViewDropupModel::mediaAddress(const QString &path) { return webMediaAddress(path); }

QuickViewBadge QuickViewDropupModel::badge(const QString &key, const QString &label, const QString &kind, bool tappable)
{
    return {key, label, kind, tappable};
}

QCoro::Task<void> QuickViewDropupModel::queueCollection()
{
    // The model stands in when there is no view. QPointer reads null once its object is destroyed,
    // which can happen while the coroutine is suspended.
    QPointer<QObject> context(FFModel::view() ? FFModel::view() : this);
    co_await GlobalAPIActions::addItemToPlayQueue(context, entityId(), entity(), entityType(), listing());
}
