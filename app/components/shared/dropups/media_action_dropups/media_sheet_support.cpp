/*
 * Small helpers the action sheets share: reading loosely typed values from views and listings,
 * comparing ids, building media addresses, logging likes and opening the share sheet. The readers
 * do not fail on a missing or wrongly typed value but fall back to an empty object, an empty
 * string or false.
 */
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "ff/window_metrics.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/snack_bar_helper.h"
#include "components/shared/dropups/share_dropup_model.h"
#include "ff/nav/app_router.h"
#include "ff/nav/route_table.h"
#include "ff/value_text.h"

#include <QJSValue>
#include <QRegularExpression>
#include <QJsonDocument>

#include <cmath>

namespace MediaSheet {

QJsonValue toJson(const QVariant &value)
{
    // The script wrapper comes off first, since what it holds may itself be one of the JSON types
    // tested below.
    QVariant v = value;
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        v = v.value<QJSValue>().toVariant();
    if (v.metaType() == QMetaType::fromType<QJsonValue>())
        return v.value<QJsonValue>();
    if (v.metaType() == QMetaType::fromType<QJsonObject>())
        return v.value<QJsonObject>();
    if (v.metaType() == QMetaType::fromType<QJsonArray>())
        return v.value<QJsonArray>();
    // Keeps "no value" apart from null: fromVariant() would turn an invalid QVariant into Null.
    if (!v.isValid())
        return QJsonValue(QJsonValue::Undefined);
    return QJsonValue::fromVariant(v);
}

QJsonObject toObject(const QVariant &value) { return toJson(value).toObject(); }

QJsonObject entityOf(const QJsonObject &listing) { return listing.value(QLatin1String("entity")).toObject(); }

// Strict: a missing key, 1 or the string "true" all give false.
bool isTrue(const QJsonObject &map, const QString &key) { return map.value(key) == QJsonValue(true); }

QString text(const QJsonObject &map, const QString &key)
{
    const QJsonValue v = map.value(key);
    return v.isString() ? v.toString() : QString();
}

QString webMediaAddress(const QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return {};
    // A scheme must start the text and hold no slash, so "covers/a:b.jpg" is a path, while
    // "data:abc" has the scheme "data" and gives an empty address. Upper-case "HTTPS" is accepted,
    // and the trimmed text is returned with its case unchanged.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    const QRegularExpressionMatch match = scheme.match(trimmed);
    if (match.hasMatch()) {
        const QString name = match.captured(1).toLower();
        return name == QLatin1String("http") || name == QLatin1String("https") ? trimmed : QString();
    }
    return Formatters::imagePathToURL(trimmed);
}

bool sameId(const QJsonValue &a, const QJsonValue &b)
{
    // Ids are compared as text, and an empty text matches nothing, so two entities without ids are
    // not taken for the same one.
    const QString left = idText(a);
    return !left.isEmpty() && left == idText(b);
}

double windowHeight() { return WindowMetrics::instance().windowSize().height(); }

void logLikeAction(const QString &entityType)
{
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("like_action")}, {QStringLiteral("entity_type"), entityType}});
}

QCoro::Task<void> showShareSheet(QObject *context, QString entityType, QString name, QString link,
                                 bool manipulateMobileBottomPlayerDisplay)
{
    DropupOptions options;
    options.manipulateMobileBottomPlayerDisplay = manipulateMobileBottomPlayerDisplay;
    // The height is worked out as the sheet opens: a window 800 high gives 480.
    co_await DropupUtils::showDropup(ShareDropupModel::widget(entityType, name, link), context,
                                     0.6 * windowHeight(), options);
}

} // namespace MediaSheet
