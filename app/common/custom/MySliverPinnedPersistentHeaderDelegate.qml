import QtQuick

// A header that shrinks as its list scrolls: the full header (with its
// background) moves up by the shrink offset under the bar that stays pinned
// at the top. Its extents come from the two views: the pinned bar gives the
// smallest, the full header the largest.
Item {
    id: root

    property Component pinnedBar: null
    property Component fullHeader: null
    // How far the list has scrolled the header in (0 = fully open).
    property real shrinkOffset: 0

    readonly property real minExtent: ((pinned.item as Item)?.implicitHeight !== undefined && (pinned.item as Item)?.implicitHeight !== null) ? (pinned.item as Item)?.implicitHeight : 0
    readonly property real maxExtent: Math.max(minExtent, ((full.item as Item)?.implicitHeight !== undefined && (full.item as Item)?.implicitHeight !== null) ? (full.item as Item)?.implicitHeight : 0)
    readonly property real currentExtent: Math.max(minExtent, maxExtent - Math.max(0, shrinkOffset))

    implicitHeight: currentExtent
    clip: true

    Loader {
        id: full
        objectName: "fullHeader"
        x: 0
        y: -Math.max(0, root.shrinkOffset)
        width: root.width
        height: root.height + Math.max(0, root.shrinkOffset)
        sourceComponent: root.fullHeader
    }

    Loader {
        id: pinned
        objectName: "pinnedBar"
        x: 0
        y: 0
        width: root.width
        sourceComponent: root.pinnedBar
    }
}
