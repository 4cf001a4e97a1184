pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Common
import Ondrix.Components
import Ondrix.Kit

// The visuals of a collectible: a sideways strip of large visuals and, with
// two or more, a strip of thumbnails; a tap on either selects that visual
// and brings the other strip to it.
Column {
    id: root

    property var visuals: []
    property int selectedVisualIndex: -1

    readonly property int count: visuals ? visuals.length : 0
    readonly property real viewWidth: WindowMetrics.windowSize.width
    readonly property real step: (GlobalConstants.isLargeScreen ? 350 : viewWidth) - 2 * GlobalConstants.pageLeftRightPadding
    readonly property alias largeStrip: large
    readonly property alias thumbnailStrip: thumbs

    width: parent ? parent.width : viewWidth
    spacing: 10

    // The first large visual and the first thumbnail (none with fewer than
    // two visuals), when their strips have made them.
    function firstVisual() { return root.count > 0 ? large.itemAtIndex(0) : null }
    function firstThumbnail() { return thumbs.visible && root.count >= 2 ? thumbs.itemAtIndex(0) : null }

    function selectVisual(index, isThumbnailClicked) {
        root.selectedVisualIndex = index
        if (isThumbnailClicked) {
            largeAnimation.to = Math.min(index * root.step, Math.max(0, large.contentWidth - large.width))
            largeAnimation.restart()
        } else if (root.count >= 2) {
            thumbAnimation.to = Math.min(index * 80, Math.max(0, thumbs.contentWidth - thumbs.width))
            thumbAnimation.restart()
        }
    }

    // The first visual is selected once the strips are laid out, also when
    // the visuals arrive after the strips were made.
    function selectFirstLater() {
        if (root.count > 0 && root.selectedVisualIndex < 0)
            FFUtil.afterFrame(root, () => { if (root.selectedVisualIndex < 0 && root.count > 0) root.selectVisual(0, false) })
    }
    Component.onCompleted: selectFirstLater()
    onCountChanged: selectFirstLater()

    NumberAnimation { id: largeAnimation; target: large; property: "contentX"; duration: 1000; easing.type: Easing.InOutQuad }
    NumberAnimation { id: thumbAnimation; target: thumbs; property: "contentX"; duration: 1000; easing.type: Easing.InOutQuad }

    ListView {
        id: large
        width: Math.min(root.width, root.viewWidth)
        height: 280
        orientation: ListView.Horizontal
        spacing: 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.count
        delegate: DropVisualItemWidget {
            id: largeVisual
            required property int index
            visual: root.visuals[largeVisual.index]
            offeredWidth: root.viewWidth
            offeredHeight: 280
            onTapped: root.selectVisual(largeVisual.index, false)
        }
    }

    ListView {
        id: thumbs
        visible: root.count >= 2
        width: Math.min(root.width, root.viewWidth)
        height: visible ? 80 : 0
        orientation: ListView.Horizontal
        spacing: 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: visible ? root.count : 0
        delegate: VisualThumbnailItemWidget {
            id: thumbnail
            required property int index
            visual: root.visuals[thumbnail.index]
            isSelected: thumbnail.index === root.selectedVisualIndex
            onTap: root.selectVisual(thumbnail.index, true)
        }
    }
}
