/*
 * Makes the divider's model before announcing it, and at disposal releases it only if it still
 * exists.
 */
#include "pages/profile/album_details_model.h"

void AlbumDetailsModel::initState(QObject *context)
{
    m_lineDividerModel = createModel<LineDividerModel>(context, [this] { return new LineDividerModel(this); });
    Q_EMIT lineDividerModelChanged();
}

void AlbumDetailsModel::disposeState()
{
    if (m_lineDividerModel)
        m_lineDividerModel->maybeDispose();
}
