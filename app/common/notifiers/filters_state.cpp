/*
 * Stores the chosen filters in one shared object and signals when a value changes. The setters go
 * through StateSetter::assign, apart from the one for discover's set, whose caller may ask for no
 * signal. reset() puts both filter sets back to none.
 */
#include "common/notifiers/filters_state.h"

#include "common/notifiers/state_setter.h"

#include <QJSEngine>

using StateSetter::assign;

FiltersState &FiltersState::instance()
{
    static FiltersState *s = new FiltersState;
    return *s;
}

FiltersState *FiltersState::create(QQmlEngine *, QJSEngine *)
{
    FiltersState *s = &instance();
    // QML asks create() for the singleton, but C++ callers hold the same object, so the engine
    // must not delete it.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void FiltersState::setGlobalDiscoverFiltersModel(const DiscoverFiltersModel &value, bool announce)
{
    // After a silent store, a later call with the same value returns here and stays silent too.
    if (m_globalDiscoverFiltersModel == value)
        return;
    m_globalDiscoverFiltersModel = value;
    if (announce)
        Q_EMIT globalDiscoverFiltersModelChanged();
}

void FiltersState::setMapPageFiltersModel(const DiscoverFiltersModel &value)
{
    assign(this, m_mapPageFiltersModel, std::optional<DiscoverFiltersModel>(value), &FiltersState::mapPageFiltersModelChanged);
}

void FiltersState::setDiscoverSubNounsList(const QJsonArray &value)
{
    assign(this, m_discoverSubNounsList, value, &FiltersState::discoverSubNounsListChanged);
}

void FiltersState::setOpenFiltersDropupOnDiscoverOpen(bool value)
{
    assign(this, m_openFiltersDropupOnDiscoverOpen, value, &FiltersState::openFiltersDropupOnDiscoverOpenChanged);
}

void FiltersState::reset()
{
    // The setters take a model, not an optional, so "none" has to be written to these two fields
    // directly.
    assign(this, m_globalDiscoverFiltersModel, std::optional<DiscoverFiltersModel>(), &FiltersState::globalDiscoverFiltersModelChanged);
    assign(this, m_mapPageFiltersModel, std::optional<DiscoverFiltersModel>(), &FiltersState::mapPageFiltersModelChanged);
    setDiscoverSubNounsList({});
    setOpenFiltersDropupOnDiscoverOpen(false);
}

void FiltersState::setDefaultListingsCount(qint64 value)
{
    assign(this, m_defaultListingsCount, value, &FiltersState::defaultListingsCountChanged);
}
