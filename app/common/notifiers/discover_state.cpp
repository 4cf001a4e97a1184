#include "common/notifiers/discover_state.h"

DiscoverState &DiscoverState::instance()
{
    static DiscoverState *state = new DiscoverState;
    return *state;
}

void DiscoverState::setLocalDiscoverFiltersModel(const DiscoverFiltersModel &model, bool shouldNotifyListeners)
{
    m_localDiscoverFiltersModel = model;
    if (shouldNotifyListeners)
        Q_EMIT notified();
}

void DiscoverState::setAppLinkingDiscoverFiltersModel(const DiscoverFiltersModel &model, bool shouldNotifyListeners)
{
    m_appLinkingDiscoverFiltersModel = model;
    if (shouldNotifyListeners)
        Q_EMIT notified();
}
