import QtQuick
import Ondrix.Kit
import Ondrix.Pages.Shared

// The column of a song's listens. Its rows reach the screen's model and text
// style through it, their parent: a delegate cannot name the page's objects.
Column {
    property SongTransactionsHistoryScreenModel screen: null
    property var greyStyle: FFTheme.bodyMedium()
}
