import QtQuick
import Ondrix.Common
import Ondrix.Kit

// The frame of the visible app bars: a transparent strip across the window
// with the page's side padding, 10 above and the bar padding below. On a large
// window the strip is the bar; on a narrow one it sits in a 0xFF111111 toolbar
// of `narrowToolbarHeight`. The content is centred vertically in the strip.
Item {
    id: root

    // The content, laid out by the bar across the strip's width.
    default property alias content: strip.data
    // The content's own height.
    property real contentHeight: 0
    property real narrowToolbarHeight: 66
    property real bottomPadding: GlobalConstants.appBarBottomPadding
    // The height a page frame gives the bar, when the bar has one.
    property var preferredHeight: undefined

    readonly property bool large: GlobalConstants.isLargeScreen
    readonly property real topPadding: GlobalConstants.appBarTopPadding
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding
    readonly property real naturalHeight: large ? topPadding + contentHeight + bottomPadding : narrowToolbarHeight
    readonly property alias stripItem: strip

    implicitWidth: WindowMetrics.windowSize.width
    implicitHeight: preferredHeight !== undefined ? preferredHeight : naturalHeight

    Rectangle {
        objectName: "appBarToolbar"
        visible: !root.large
        width: parent.width
        height: root.narrowToolbarHeight
        color: FFTheme.primaryBackground
    }

    Item {
        id: strip
        objectName: "appBarStrip"
        x: root.sidePadding
        y: root.topPadding
        width: Math.max(0, root.width - 2 * root.sidePadding)
        height: Math.max(root.contentHeight,
                         (root.large ? root.height : root.narrowToolbarHeight) - root.topPadding - root.bottomPadding)
    }
}
