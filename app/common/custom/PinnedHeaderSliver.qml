import QtQuick
import Ondrix.Common

// The place of a pinned header at the head of a list or grid (its `header`):
// it takes the header's full extent in the view's content and keeps the
// header's two layers at the top of the view, shrunk by how far the view has
// scrolled past its top, so the full header scrolls away under the pinned
// bar while the rows go on under both. Being in the view's content, it lets
// the view take the drags and wheel turns that start on it.
Item {
    id: sliver

    // The view this heads.
    property Flickable view: null
    // The sliver's top in the view's content: its own y as the view's
    // header, more when it sits inside the header.
    property real topInContent: sliver.y
    property real leftInContent: sliver.x
    property alias pinnedBar: header.pinnedBar
    property alias fullHeader: header.fullHeader
    readonly property alias delegate: header

    // How far the view's top is past the sliver's own top.
    readonly property real scrolled: sliver.view ? sliver.view.contentY - sliver.topInContent : 0

    width: sliver.view ? sliver.view.width - sliver.view.leftMargin - sliver.view.rightMargin : 0
    implicitHeight: header.maxExtent
    height: implicitHeight
    // Above the rows that scroll under it.
    z: 2

    MySliverPinnedPersistentHeaderDelegate {
        id: header
        objectName: "pinnedHeader"
        // Across the whole view, margins included, at its top.
        x: sliver.view ? sliver.view.contentX - sliver.leftInContent : 0
        y: Math.max(0, sliver.scrolled)
        width: sliver.view ? sliver.view.width : sliver.width
        height: header.currentExtent
        shrinkOffset: Math.max(0, sliver.scrolled)
    }
}
