#include "common/notifiers/discover_state.h"

#include <QJSEngine>

DiscoverState &DiscoverState::instance()
{
    static DiscoverState *s = new DiscoverState;
    return *s;
}

DiscoverState *DiscoverState::create(QQmlEngine *, QJSEngine *)
{
    // One instance for every engine of the process; no engine may delete it.
    DiscoverState *s = &instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void DiscoverState::setLocalDiscoverFiltersModel(const DiscoverFiltersModel &model, bool shouldNotifyListeners)
{
    m_localDiscoverFiltersModel = model;
    if (!shouldNotifyListeners)
        return;
    Q_EMIT localDiscoverFiltersModelChanged();
    Q_EMIT notified();
}

void DiscoverState::setAppLinkingDiscoverFiltersModel(const std::optional<DiscoverFiltersModel> &model,
                                                      bool shouldNotifyListeners)
{
    m_appLinkingDiscoverFiltersModel = model;
    if (!shouldNotifyListeners)
        return;
    Q_EMIT appLinkingDiscoverFiltersModelChanged();
    Q_EMIT notified();
}
