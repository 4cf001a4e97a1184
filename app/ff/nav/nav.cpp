/*
 * Merges what the router matched into one map of names to values, lets asynchronous loaders supply
 * values for text parameters, and turns the result into a page's initial properties. For buildPage
 * to see loaded values, completeFutures must finish first: getParam looks in m_loadedValues and
 * otherwise converts the raw text. The remaining functions wrap the router for callers that may
 * have none, and render a parameter value as text, type by type.
 */
#include "ff/nav/nav.h"

#include "ff/lat_lng.h"
#include "ff/nav/app_router.h"
#include "ff/place.h"
#include "ff/uploaded_file.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <exception>

FFParameters::FFParameters(RouterMatchState state, AsyncParams asyncParams)
    : m_state(std::move(state)), m_asyncParams(std::move(asyncParams))
{
}

QVariantHash FFParameters::allParams() const
{
    QVariantHash all;
    // insert replaces an entry of the same name, so the order of these three loops sets the
    // precedence. With id=1 in the query and id=2 in the extra map, the result holds 2.
    for (const auto &[name, value] : m_state.pathParameters)
        all.insert(name, value);
    for (const auto &[name, value] : m_state.queryParameters)
        all.insert(name, value);
    for (auto it = m_state.extra.begin(); it != m_state.extra.end(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

bool FFParameters::isEmpty() const
{
    // The transition marker alone is no parameter; text parameters beside it are.
    if (!m_state.pathParameters.isEmpty() || !m_state.queryParameters.isEmpty())
        return false;
    return m_state.extra.isEmpty() || (m_state.extra.size() == 1 && m_state.extra.contains(kTransitionInfoKey));
}

bool FFParameters::hasFutures() const
{
    if (m_asyncParams.isEmpty())
        return false;
    const QVariantHash all = allParams();
    for (auto it = all.begin(); it != all.end(); ++it) {
        // Only text is waiting for a loader. An extra entry that already carries an object under
        // the same name has replaced the text in the merged map, and needs no loading.
        if (m_asyncParams.contains(it.key()) && it.value().metaType().id() == QMetaType::QString)
            return true;
    }
    return false;
}

namespace {

// Both arguments are taken by value so that the coroutine owns them: completeFutures passes
// temporaries, which are gone once the first suspension returns to it.
QCoro::Task<QVariant> runLoader(ParamLoader loader, QString value)
{
    try {
        co_return co_await loader(value);
    } catch (...) {
        // A loader that fails counts as one that gave nothing.
        co_return QVariant();
    }
}

} // namespace

QCoro::Task<bool> FFParameters::completeFutures()
{
    struct Pending {
        QString name;
        QCoro::Task<QVariant> task;
    };
    std::vector<Pending> pending;
    const QVariantHash all = allParams();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (!m_asyncParams.contains(it.key()) || it.value().metaType().id() != QMetaType::QString)
            continue;
        // Tasks start at once, so the loaders run side by side.
        pending.push_back(Pending{it.key(), runLoader(m_asyncParams.value(it.key()), it.value().toString())});
    }
    bool allLoaded = true;
    // Awaiting in turn does not delay the loaders, which are already running. A failed one does
    // not end the loop, so the others still deliver their values.
    for (Pending &p : pending) {
        const QVariant value = co_await p.task;
        if (!value.isValid() || value.metaType().id() == QMetaType::Nullptr) {
            // Nothing is stored for this name, so getParam falls back to converting the
            // parameter's text.
            allLoaded = false;
            continue;
        }
        m_loadedValues.insert(p.name, value);
    }
    co_return allLoaded;
}

QVariant FFParameters::getParam(const QString &paramName, ParamType type) const
{
    if (m_loadedValues.contains(paramName))
        return m_loadedValues.value(paramName);
    const QVariantHash all = allParams();
    const auto it = all.constFind(paramName);
    if (it == all.constEnd())
        return QVariant();
    // Text is converted by the declared type, whichever of the three sources it came from; other
    // values are returned as they are and `type` is ignored.
    if (it.value().metaType().id() == QMetaType::QString)
        return deserializeParam(it.value().toString(), type);
    return it.value();
}

QVariantMap FFRoute::buildPage(const FFParameters &parameters) const
{
    if (builder)
        return builder(parameters);
    QVariantMap properties;
    for (const RouteParam &p : params) {
        if (p.use == ParamUse::NotPassed)
            continue;
        const QVariant value = parameters.getParam(p.name, p.type);
        // A flag is set even when its text could not be converted, because an invalid value counts
        // as absent here.
        if (p.use == ParamUse::FalseWhenAbsent)
            properties.insert(p.name, value.isValid() ? value.toBool() : false);
        else if (value.isValid())
            // An absent one is left out: the page keeps its own default (an
            // undefined initial value cannot be set on a typed property).
            properties.insert(p.name, value);
    }
    return properties;
}

QueryParams NavParamExtensions::withoutNulls(const NullableParams &params)
{
    QueryParams out;
    out.reserve(params.size());
    for (const auto &[name, value] : params) {
        // Tests for presence, not content: an entry holding empty text stays, only nullopt is
        // dropped.
        if (value)
            out.append({name, *value});
    }
    return out;
}

QString GoRouterLocation::location(const AppRouter *router)
{
    return router ? router->location() : QStringLiteral("/");
}

void NavigationExtensions::safePop(AppRouter *router)
{
    if (router)
        router->safePop();
}

AppRouter *createRouter(QObject *parent) { return new AppRouter(parent); }

QString paramDisplayText(const QVariant &value)
{
    if (!value.isValid() || value.metaType().id() == QMetaType::Nullptr)
        return QStringLiteral("null");
    const int id = value.metaType().id();
    if (id == QMetaType::QJsonValue)
        return jsonText(value.toJsonValue());
    if (id == QMetaType::QJsonObject)
        return jsonText(QJsonValue(value.toJsonObject()));
    if (id == QMetaType::QJsonArray)
        return jsonText(QJsonValue(value.toJsonArray()));
    if (id == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (id == QMetaType::Double || id == QMetaType::Float)
        return realText(value.toDouble());
    if (id == QMetaType::QDateTime)
        return value.toDateTime().toString(Qt::ISODateWithMs);
    if (id == QMetaType::QColor)
        return cssColorText(value.value<QColor>());
    if (id == qMetaTypeId<LatLng>())
        return value.value<LatLng>().toString();
    if (id == qMetaTypeId<FFPlace>())
        return value.value<FFPlace>().toString();
    if (id == qMetaTypeId<FFUploadedFile>())
        return value.value<FFUploadedFile>().toString();
    if (id == qMetaTypeId<DateTimeRange>()) {
        const auto r = value.value<DateTimeRange>();
        return r.start.toString(Qt::ISODateWithMs) + QStringLiteral(" - ") + r.end.toString(Qt::ISODateWithMs);
    }
    if (id == qMetaTypeId<TransitionInfo>())
        return QStringLiteral("TransitionInfo");
    // Comes after the specific types because a date or a double also converts to QString, and
    // would otherwise lose the format chosen above.
    if (value.canConvert<QString>())
        return value.toString();
    // A type with no text form is shown by its type name.
    return QString::fromLatin1(value.metaType().name());
}
