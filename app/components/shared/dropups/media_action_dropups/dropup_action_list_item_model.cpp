/*
 * Shows a row as busy while its tapped action runs.
 */
#include "components/shared/dropups/media_action_dropups/dropup_action_list_item_model.h"

#include "ff/async_action.h"
#include "ff/haptic_feedback.h"

#include <QPointer>

void DropupActionListItemModel::tap(const QJSValue &action)
{
    HapticFeedback::instance().lightImpact();
    // Set before the action starts, since an action that finishes at once would otherwise clear
    // the flag first and leave the ring showing.
    setBusy(true);
    QPointer<DropupActionListItemModel> self(this);
    AsyncAction::run(this, action, [self](bool) {
        if (self && !self->isDisposed())
            self->setBusy(false);
    });
}

void DropupActionListItemModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}
