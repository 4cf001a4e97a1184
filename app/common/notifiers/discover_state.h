#pragma once
// State of the discover screen, shared by discover, the header-bar search,
// deep links and the session bootstrap. One instance per process, made on
// first use, never freed. Setters store and notify at once unless told not to.

#include "common/models/discover_filters_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

class DiscoverState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static DiscoverState &instance();
    static DiscoverState *create(QQmlEngine *, QJSEngine *);

    // The filters in force; none until the session bootstrap first sets them.
    const std::optional<DiscoverFiltersModel> &localDiscoverFiltersModel() const { return m_localDiscoverFiltersModel; }
    void setLocalDiscoverFiltersModel(const DiscoverFiltersModel &model, bool shouldNotifyListeners = true);

    // Filters an opened web address asks for, until the discover screen takes them over.
    const std::optional<DiscoverFiltersModel> &appLinkingDiscoverFiltersModel() const
    {
        return m_appLinkingDiscoverFiltersModel;
    }
    void setAppLinkingDiscoverFiltersModel(const std::optional<DiscoverFiltersModel> &model,
                                           bool shouldNotifyListeners = true);

Q_SIGNALS:
    // Every change notice.
    void notified();
    void localDiscoverFiltersModelChanged();
    void appLinkingDiscoverFiltersModelChanged();

private:
    DiscoverState() = default;

    std::optional<DiscoverFiltersModel> m_localDiscoverFiltersModel;
    std::optional<DiscoverFiltersModel> m_appLinkingDiscoverFiltersModel;
};
