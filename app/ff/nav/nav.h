#pragma once
// Route rows, the parameters a page reads, and the navigation helpers that
// screens use. The router itself is AppRouter (app_router.h); its table is
// RouteTable (route_table.h).

#include "ff/nav/serialization_util.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppRouter;

// Query parameters of a location, in order.
using QueryParams = QList<QPair<QString, QString>>;
// Parameters as a caller builds them: a value of nothing is not sent.
using NullableParams = QList<QPair<QString, std::optional<QString>>>;

// Marker some navigations put into their extra map under kTransitionInfoKey.
struct TransitionInfo {
    friend bool operator==(const TransitionInfo &, const TransitionInfo &) { return true; }
};
Q_DECLARE_METATYPE(TransitionInfo)
inline const QString kTransitionInfoKey = QStringLiteral("__transition_info__");

// Loads a value for a parameter before its page is built.
using ParamLoader = std::function<QCoro::Task<QVariant>(const QString &)>;
using AsyncParams = QHash<QString, ParamLoader>;

// What the router matched for one page: path parameters (none in this
// application), the location's query parameters and the navigation's extra map.
struct RouterMatchState {
    QueryParams pathParameters;
    QueryParams queryParameters;
    QVariantMap extra;
};

// The parameters one page build reads.
class FFParameters {
public:
    explicit FFParameters(RouterMatchState state, AsyncParams asyncParams = {});

    const RouterMatchState &state() const { return m_state; }
    const AsyncParams &asyncParams() const { return m_asyncParams; }
    const QVariantHash &loadedValues() const { return m_loadedValues; }

    // The extra map of the navigation (empty when it had none).
    QVariantMap extraMap() const { return m_state.extra; }
    // Path, then query, then extra entries; a later one wins over an earlier
    // one of the same name.
    QVariantHash allParams() const;

    // No parameters at all, or only the transition marker in the extra map.
    bool isEmpty() const;
    // Some parameter named in asyncParams arrived as text.
    bool hasFutures() const;
    // Runs every such loader at once; keeps each value they give. True only
    // when every loader gave a value. The object must outlive the task.
    QCoro::Task<bool> completeFutures();

    // A loaded value, else the parameter converted by `type` when it is text,
    // else the value itself (an extra entry), else nothing.
    QVariant getParam(const QString &paramName, ParamType type) const;

private:
    RouterMatchState m_state;
    AsyncParams m_asyncParams;
    QVariantHash m_loadedValues;
};

// How a page takes one of its parameters.
enum class ParamUse {
    Required,        // every caller supplies it
    Optional,        // the page gets nothing when absent
    FalseWhenAbsent, // a flag: false when absent
    NotPassed,       // the route accepts it and does not hand it to the page
};

struct RouteParam {
    QString name;
    ParamType type;
    ParamUse use;
};

// One row of the route table.
struct FFRoute {
    QString name;
    // "/" + name for top-level and branch roots; a child's path is relative.
    QString path;
    AsyncParams asyncParams;
    // Reads the parameters and gives the page's initial properties. Empty:
    // the properties come from `params`.
    std::function<QVariantMap(const FFParameters &)> builder;
    std::vector<FFRoute> routes;

    // The class name of the page this route shows. The page itself is the
    // view registered under the route's name (ViewRegistry), else the placeholder.
    QString pageName;
    // The parameters the page reads, in the page's order.
    QList<RouteParam> params;
    // The shell branch of a branch route (its root or a child), -1 otherwise.
    int branchIndex = -1;
    // Every top-level page covers the whole window; a full-window one (the
    // video players, the visualizer) also keeps the narrow layout's bottom
    // bar hidden after a sheet closes over it.
    bool fullWindow = false;

    const RouteParam *param(const QString &name) const;
    // The page's initial properties: named parameter → value (nothing for an
    // absent optional one, false for an absent flag).
    QVariantMap buildPage(const FFParameters &parameters) const;
};

namespace NavParamExtensions {
// Only the entries that have a value, in their order.
QueryParams withoutNulls(const NullableParams &params);
} // namespace NavParamExtensions

namespace GoRouterLocation {
// The path of the page on top ("/ProfileScreen"); "/" without a router.
QString location(const AppRouter *router);
} // namespace GoRouterLocation

namespace NavigationExtensions {
// Pops when a page lies below, otherwise goes to "/".
void safePop(AppRouter *router);
} // namespace NavigationExtensions

// A router on "/SplashScreen". Making it the application's router
// (AppRouter::setCurrent) is the caller's.
AppRouter *createRouter(QObject *parent = nullptr);

// Readable text of a parameter value (placeholders and diagnostics).
QString paramDisplayText(const QVariant &value);
