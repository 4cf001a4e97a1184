import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Pages.Shared

// What lies over either viewer: previous at the left edge's middle, next at
// the right's (a ring while more load), and the close button at the top left.
Item {
    id: root

    required property SwipeableGalleryViewerModel viewerModel
    signal previous()
    signal next()

    GalleryRoundedButton {
        objectName: "galleryViewerPrevious"
        visible: root.viewerModel.showPrevious
        x: GlobalConstants.pageLeftRightPadding
        anchors.verticalCenter: parent.verticalCenter
        icon: "ri-arrow-left-line"
        onTapped: root.previous()
    }
    GalleryRoundedButton {
        objectName: "galleryViewerNext"
        visible: root.viewerModel.showNext
        x: root.width - width - GlobalConstants.pageLeftRightPadding
        anchors.verticalCenter: parent.verticalCenter
        icon: "ri-arrow-right-line"
        loading: root.viewerModel.loading
        onTapped: root.next()
    }
    FFTapArea {
        objectName: "galleryViewerClose"
        x: 16
        y: 25
        width: 42
        height: 42
        ringRadius: 21
        onActivated: if (CurrentRouter.router) CurrentRouter.router.pop()
        Rectangle {
            anchors.fill: parent
            radius: 36
            color: FFTheme.background20Transparent
        }
        FFIcon {
            anchors.centerIn: parent
            name: "ri-close-line"
            size: 24
            color: "white"
        }
    }
}
