pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Pages.Shared
import Ondrix.Components

// The route "SwipeableGalleryImagesView": images one page each across the
// window, swiped by drag or flick or the arrow keys, each zoomed by the wheel
// or a pinch and panned once zoomed; previous and next jump, a ring on next
// while more load, the close button or Escape closes.
FocusScope {
    id: page
    objectName: "galleryImagesViewer"

    property string viewerSession
    readonly property SwipeableGalleryViewerModel model: viewerModel
    readonly property alias pager: pager
    readonly property string defaultArtwork: "qrc:/ondrix/images/default_music_listing.svg"

    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onLeftPressed: pager.step(-1)
    Keys.onRightPressed: pager.step(1)

    SwipeableGalleryViewerModel {
        id: viewerModel
        view: page
        viewerSession: page.viewerSession
        onJumpTo: (index, report) => pager.jump(index, report)
    }

    CustomPageScaffold {
        anchors.fill: parent
        pageName: RouteNames.galleryImagesViewer
        showBottomNavigationBar: false
        bodyCoversPage: true

        Rectangle {
            width: page.width
            height: page.height
            color: FFTheme.black

            ListView {
                id: pager
                objectName: "galleryViewerPager"
                anchors.fill: parent
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                highlightMoveDuration: 0
                boundsBehavior: Flickable.StopAtBounds
                cacheBuffer: 0
                clip: true
                model: viewerModel.pages
                // A zoomed page pans instead.
                property bool pageZoomed: false
                interactive: !pageZoomed
                // Off while the pager is put on a page that is not the user's move.
                property bool reports: false
                onCurrentIndexChanged: if (reports) viewerModel.pageChanged(currentIndex)
                Component.onCompleted: {
                    jump(viewerModel.selectedIndex, false)
                    reports = true
                }

                function jump(index, report) {
                    const was = reports
                    reports = report && was
                    positionViewAtIndex(index, ListView.Beginning)
                    currentIndex = index
                    reports = was
                }
                // The arrow keys: as a swipe to the neighbour.
                function step(delta) {
                    const next = currentIndex + delta
                    if (next >= 0 && next < count)
                        jump(next, true)
                }

                delegate: Item {
                    id: photoPage
                    required property int index
                    required property string address
                    readonly property bool zoomed: photo.scale > 1.01 && ListView.isCurrentItem
                    onZoomedChanged: pager.pageZoomed = zoomed
                    objectName: "galleryViewerPage_" + index
                    width: pager.width
                    height: pager.height
                    clip: true

                    Image {
                        id: photo
                        objectName: "galleryViewerImage_" + photoPage.index
                        width: parent.width
                        height: parent.height
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                        sourceSize.width: Math.min(2048, width * 2)
                        property bool failed: false
                        source: photoPage.address === "" || failed ? page.defaultArtwork : photoPage.address
                        onStatusChanged: if (status === Image.Error && !failed) {
                            viewerModel.imageFailed(photoPage.address)
                            failed = true
                        }
                    }
                    FFSpinner {
                        objectName: "galleryViewerImageLoading_" + photoPage.index
                        anchors.centerIn: parent
                        visible: photo.status === Image.Loading
                        width: 20
                        height: 20
                        strokeWidth: 2
                        color: "white"
                    }
                    PinchHandler {
                        target: photo
                        minimumScale: 1
                        maximumScale: 4
                    }
                    WheelHandler {
                        onWheel: event => {
                            photo.scale = Math.max(1, Math.min(4, photo.scale * (event.angleDelta.y > 0 ? 1.1 : 0.9)))
                            if (photo.scale <= 1.01) {
                                photo.scale = 1
                                photo.x = 0
                                photo.y = 0
                            }
                        }
                    }
                    DragHandler {
                        target: photo
                        enabled: photoPage.zoomed
                    }
                }
            }

            GalleryViewerControls {
                anchors.fill: parent
                viewerModel: viewerModel
                onPrevious: viewerModel.selectPrevious()
                onNext: viewerModel.selectNext()
            }
        }
    }
}
