/*
 * Creates the back button's model when a bar starts, announces it, and disposes it with the bar.
 */
#include "components/shared/app_bar/app_bar_models.h"

void BackButtonAppBarModel::initState(QObject *context)
{
    m_backButtonModel = createModel<BackButtonModel>(context, [this] { return new BackButtonModel(this); });
    Q_EMIT backButtonModelChanged();
}

void BackButtonAppBarModel::disposeState()
{
    if (m_backButtonModel)
        m_backButtonModel->dispose();
}
