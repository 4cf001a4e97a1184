#include "common/notifiers/library_state.h"

#include <QJSEngine>

LibraryState &LibraryState::instance()
{
    static LibraryState *s = new LibraryState;
    return *s;
}

LibraryState *LibraryState::create(QQmlEngine *, QJSEngine *)
{
    // One instance for every engine of the process; no engine may delete it.
    LibraryState *s = &instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void LibraryState::setAppLinkingModel(const std::optional<LibraryPageDataModel> &model, bool shouldNotifyListeners)
{
    m_appLinkingModel = model;
    if (!shouldNotifyListeners)
        return;
    Q_EMIT appLinkingModelChanged();
    Q_EMIT notified();
}

void LibraryState::resetAppLinkingData(bool shouldNotifyListeners)
{
    setAppLinkingModel(std::nullopt, shouldNotifyListeners);
}
