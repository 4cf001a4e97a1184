import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The row-shaped skeleton a list shows while it loads: the cover box and
// two text bars beside it.
Item {
    id: root

    readonly property real coverSize: 70

    implicitWidth: 320
    implicitHeight: coverSize

    Rectangle {
        id: cover
        width: root.coverSize
        height: root.coverSize
        radius: 12
        color: FFTheme.darkerPrimary
    }

    Column {
        x: cover.width + 15
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, root.width - x)
        spacing: 10

        VisualItemPlaceholderWidget {
            width: Math.min(parent.width, WindowMetrics.windowSize.width * 0.6)
            height: 12
            borderRadius: 6
        }
        VisualItemPlaceholderWidget {
            width: Math.min(parent.width, WindowMetrics.windowSize.width * 0.4)
            height: 10
            borderRadius: 5
        }
    }
}
