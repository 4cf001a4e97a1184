#include "common/notifiers/library_state.h"

LibraryState &LibraryState::instance()
{
    static LibraryState *s = new LibraryState;
    return *s;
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
