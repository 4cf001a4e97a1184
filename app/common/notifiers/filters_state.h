#pragma once
// The filters the user chose: discover's and the artists map's filter sets,
// the profile categories offered, whether discover opens its filters sheet on
// arrival, and how many listings a list asks for at a time. One instance per
// process. Each value has its own signal, sent at once and only on a change.

#include "common/models/discover_filters_model.h"

#include <QJsonArray>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

class FiltersState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(qint64 defaultListingsCount READ defaultListingsCount NOTIFY defaultListingsCountChanged)
    Q_PROPERTY(bool openFiltersDropupOnDiscoverOpen READ openFiltersDropupOnDiscoverOpen NOTIFY openFiltersDropupOnDiscoverOpenChanged)

public:
    static FiltersState &instance();
    static FiltersState *create(QQmlEngine *, QJSEngine *);

    // None until a set has been chosen.
    std::optional<DiscoverFiltersModel> globalDiscoverFiltersModel() const { return m_globalDiscoverFiltersModel; }
    std::optional<DiscoverFiltersModel> mapPageFiltersModel() const { return m_mapPageFiltersModel; }
    QJsonArray discoverSubNounsList() const { return m_discoverSubNounsList; }
    bool openFiltersDropupOnDiscoverOpen() const { return m_openFiltersDropupOnDiscoverOpen; }
    qint64 defaultListingsCount() const { return m_defaultListingsCount; }

    // `announce` false stores without a notice (the screen that owns the set
    // changed it itself).
    void setGlobalDiscoverFiltersModel(const DiscoverFiltersModel &value, bool announce = true);
    void setMapPageFiltersModel(const DiscoverFiltersModel &value);
    void setDiscoverSubNounsList(const QJsonArray &value);
    Q_INVOKABLE void setOpenFiltersDropupOnDiscoverOpen(bool value);
    void setDefaultListingsCount(qint64 value);
    // No filter set chosen, no sub-nouns, no sheet to open: a new process's
    // state (the listing count stays, it follows the window).
    void reset();

Q_SIGNALS:
    void globalDiscoverFiltersModelChanged();
    void mapPageFiltersModelChanged();
    void discoverSubNounsListChanged();
    void openFiltersDropupOnDiscoverOpenChanged();
    void defaultListingsCountChanged();

private:
    FiltersState() = default;

    std::optional<DiscoverFiltersModel> m_globalDiscoverFiltersModel;
    std::optional<DiscoverFiltersModel> m_mapPageFiltersModel;
    QJsonArray m_discoverSubNounsList;
    bool m_openFiltersDropupOnDiscoverOpen = false;
    qint64 m_defaultListingsCount = 12;
};
