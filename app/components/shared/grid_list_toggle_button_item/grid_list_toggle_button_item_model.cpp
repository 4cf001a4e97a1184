/*
 * Describes the toggle by the form a tap leads to, not the one on show: a list view in compact
 * size gives "Grid" with icon size 13, padding 8 and label size 10.
 */
#include "components/shared/grid_list_toggle_button_item/grid_list_toggle_button_item_model.h"

#include "ff/icons.h"

GridListToggleLook GridListToggleButtonItemModel::lookFor(bool isListView, bool compact)
{
    GridListToggleLook look;
    const IconGlyph glyph{QString::fromLatin1(Icons::kRemixFamily), isListView ? kGridGlyph : kListGlyph};
    look.label = isListView ? QStringLiteral("Grid") : QStringLiteral("List");
    look.iconFamily = glyph.family;
    look.iconText = glyph.text();
    look.iconCodePoint = int(glyph.codePoint);
    look.iconSize = compact ? 13 : 15;
    look.boxPadding = compact ? 8 : 9;
    look.labelSize = compact ? 10 : 11;
    return look;
}
