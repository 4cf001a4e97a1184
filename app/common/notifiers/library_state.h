#pragma once
// State of the library screens. One instance per process, made on first use,
// never freed. Setters store and notify at once unless told not to.

#include "common/models/library_page_data_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

class LibraryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static LibraryState &instance();
    static LibraryState *create(QQmlEngine *, QJSEngine *);

    // The library page named by the last opened web address, waiting to be shown.
    const std::optional<LibraryPageDataModel> &appLinkingModel() const { return m_appLinkingModel; }
    void setAppLinkingModel(const std::optional<LibraryPageDataModel> &model, bool shouldNotifyListeners = true);
    // Forgets that page; the navigation bars call it, without a notice, before
    // they open the library branch.
    void resetAppLinkingData(bool shouldNotifyListeners = false);

Q_SIGNALS:
    // Every change notice.
    void notified();
    void appLinkingModelChanged();

private:
    LibraryState() = default;

    std::optional<LibraryPageDataModel> m_appLinkingModel;
};
