/*
 * Enters the shared sheets in the view registry, so that a DropupWidget carrying only a name can
 * be matched to a QML view. The names come from the models' own view() functions, which keeps
 * registration and opening in step.
 */
#include "components/shared/dropups/dropup_views.h"

#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/kyc_required_dropup_model.h"
#include "components/shared/dropups/logout_dropup_model.h"
#include "components/shared/dropups/name_edit_dropup_model.h"
#include "components/shared/dropups/playlist_delete_dropup_model.h"
#include "components/shared/dropups/share_dropup_model.h"
#include "components/shared/dropups/two_actions_dropup_model.h"
#include "components/shared/dropups/upload_option_selection_model.h"
#include "ff/nav/view_registry.h"

namespace DropupViews {

void install()
{
    // A sheet added to this group needs its view() in the list below. The album, video and
    // collectible action sheets are not among them.
    ViewRegistry &views = ViewRegistry::instance();
    // Each sheet's view is the QML type of its own name.
    for (const QString &name : {ConfirmationDropupModel::view(), TwoActionsDropupModel::view(),
                                KYCRequiredDropupModel::view(), PlaylistDeleteDropupModel::view(),
                                NameEditDropupModel::view(), LogoutDropupModel::view(),
                                ShareDropupModel::view(), WhatsAppSmsShareDropupModel::view(),
                                UploadOptionSelectionModel::view()})
        views.registerView(name, name, QmlModule::kComponents);
}

} // namespace DropupViews
