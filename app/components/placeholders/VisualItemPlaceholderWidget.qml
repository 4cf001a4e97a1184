import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The placeholder of an image while it loads, at the image's size. Without a
// borderRadius the corners are 16 on a large window and 14 on a narrow one.
// The shimmer is made only while the placeholder shows: once hidden (the image
// has come) a painted box would keep its picture and texture for as long as
// its card lives.
Item {
    id: root

    // A number, or undefined for the window-dependent default.
    property var borderRadius: undefined
    // False for a still box (nothing is on its way).
    property bool running: true

    // Re-read when the window crosses the large-screen line.
    readonly property real radius: VisualItemPlaceholderStyle.cornerRadius(borderRadius, GlobalConstants.isLargeScreen)

    Loader {
        anchors.fill: parent
        active: root.visible && root.width > 0 && root.height > 0
        sourceComponent: ShimmerBox {
            fillStartColor: FFTheme.primaryText
            fillEndColor: FFTheme.transparent
            baseColor: FFTheme.background30
            highlightColor: FFTheme.background19Transparent
        }
        onLoaded: {
            item.radius = Qt.binding(() => root.radius)
            item.running = Qt.binding(() => root.running)
        }
    }
}
