import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The placeholder of an image while it loads, at the image's size. Without a
// borderRadius the corners are 16 on a large window and 14 on a narrow one.
ShimmerBox {
    id: root

    // A number, or undefined for the window-dependent default.
    property var borderRadius: undefined

    // Re-read when the window crosses the large-screen line.
    radius: VisualItemPlaceholderStyle.cornerRadius(borderRadius, GlobalConstants.isLargeScreen)
    fillStartColor: FFTheme.primaryText
    fillEndColor: FFTheme.transparent
    baseColor: FFTheme.background30
    highlightColor: FFTheme.background19Transparent
}
