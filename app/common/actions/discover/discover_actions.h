#pragma once
// The discover actions: for now the debounced search that the header bar's
// search field starts. The loading of discover results joins here with the
// discover screen; until then a search ends in searchRequested.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class DiscoverActions : public QObject {
    Q_OBJECT

public:
    static constexpr int kSearchDebounceMs = 1200;
    // The wait after switching to the discover branch before the search loads.
    static constexpr int kBranchSwitchSettleMs = 1000;

    static DiscoverActions &instance();

    // Cancels the pending search and starts it again after 1200 ms (at once
    // when `immediate`). When it runs away from the discover page: one light
    // haptic impact, the switch to the discover branch and a wait of 1000 ms.
    void runDiscoverSearch(QObject *context, bool immediate);
    bool searchPending() const { return m_debounce.isActive(); }

    // The text a search loads with: the header's trimmed search text when not
    // empty, else the discover page's own search field.
    static QString searchText(const QString &discoverScreenSearchText = QString());

Q_SIGNALS:
    // A search is due, with its text.
    void searchRequested(const QString &searchText);

private:
    DiscoverActions();
    void runSearch();

    QTimer m_debounce;
    QTimer m_settle;
};
