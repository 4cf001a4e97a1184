import QtQuick
import Ondrix.Common
import Ondrix.Components

// The drop header in a pane of its own on wide windows.
Flickable {
    id: root

    property collectibleDrop drop
    property var refreshDrop: null

    contentWidth: width
    contentHeight: column.implicitHeight + 40
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        x: GlobalConstants.pageLeftRightPadding
        y: 20
        width: root.width - 2 * GlobalConstants.pageLeftRightPadding
        DropDetailsWidget { drop: root.drop; refreshDrop: root.refreshDrop }
    }
}
