import QtQuick
import Ondrix.Kit
import Ondrix.Pages.Shared

// A column of the promotion screen. The metrics cards and rows in it reach
// the screen's model and text style through it, their parent: a delegate
// cannot name the page's objects.
Column {
    property SongPromotionScreenModel screen: null
    property var greyStyle: FFTheme.bodyMedium()
}
