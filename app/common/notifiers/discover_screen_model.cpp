/*
 * Owns the discover screen's search controller from initState() to disposeState() and reads or
 * writes the field's text through it. No text is stored in the model itself.
 */
#include "common/notifiers/discover_screen_model.h"

TextEditingController *DiscoverScreenModel::ensureSearchTextController()
{
    if (!m_searchTextController) {
        m_searchTextController = new TextEditingController(this);
        Q_EMIT searchTextControllerChanged();
    }
    return m_searchTextController;
}

QString DiscoverScreenModel::searchText() const
{
    return m_searchTextController ? m_searchTextController->text() : QString();
}

QString DiscoverScreenModel::trimmedSearchText() const { return searchText().trimmed(); }

void DiscoverScreenModel::setSearchText(const QString &text)
{
    // Without a controller the text is dropped, not kept for one made later.
    if (m_searchTextController)
        m_searchTextController->setText(text);
}

void DiscoverScreenModel::disposeState()
{
    if (m_searchTextController) {
        // Views may still hold it for this turn of the loop.
        m_searchTextController->deleteLater();
        // Null before the signal, so that bindings let go of the old controller.
        m_searchTextController = nullptr;
        Q_EMIT searchTextControllerChanged();
    }
}
