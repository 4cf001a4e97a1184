/*
 * Shades the gallery tile from the sheet's colour with factor 0.8, and closes the route found from
 * the content item, passing the gallery's text form as the result.
 */
#include "components/shared/dropups/upload_option_selection_model.h"

#include "common/upload/upload_data.h"
#include "common/utils/utils_colors.h"
#include "components/shared/dropups/dropup_actions.h"

QColor UploadOptionSelectionModel::tileColor(const QColor &background) { return Utils::getDarkerShadeOfColor(background, 0.8); }

void UploadOptionSelectionModel::chooseGallery(QObject *content)
{
    DropupActions::close(DropupActions::routeOf(content), mediaSourceText(MediaSource::photoGallery));
}
