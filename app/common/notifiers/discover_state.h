#pragma once
// The state of the discover screen, shared with the header-bar search, deep
// links and the session bootstrap. One instance per process, created on
// first use and never freed. The discover screen adds its listings and
// paging state to it.

#include "common/models/discover_filters_model.h"

#include <QObject>

#include <optional>

class DiscoverState : public QObject {
    Q_OBJECT

public:
    static DiscoverState &instance();

    // The discover screen's filters; none until first set (by the session
    // bootstrap's default filters or by the discover screen).
    const std::optional<DiscoverFiltersModel> &localDiscoverFiltersModel() const { return m_localDiscoverFiltersModel; }
    void setLocalDiscoverFiltersModel(const DiscoverFiltersModel &model, bool shouldNotifyListeners = true);

    // The filters a web address asks the discover screen to apply.
    const std::optional<DiscoverFiltersModel> &appLinkingDiscoverFiltersModel() const
    {
        return m_appLinkingDiscoverFiltersModel;
    }
    void setAppLinkingDiscoverFiltersModel(const DiscoverFiltersModel &model, bool shouldNotifyListeners = true);

Q_SIGNALS:
    // Every change notice.
    void notified();

private:
    DiscoverState() = default;
    std::optional<DiscoverFiltersModel> m_localDiscoverFiltersModel;
    std::optional<DiscoverFiltersModel> m_appLinkingDiscoverFiltersModel;
};
