import QtQuick
import QtQuick.Window
import QtMultimedia
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The route "NFTVisualVideoPlayerScreen": a collectible's visual video with
// its sound and controls, full screen while the window is wider than tall.
// Space toggles play and pause; no other key acts while the page has focus.
Item {
    id: page
    objectName: "nftVisualVideoPlayerScreen"

    property string videoUrl

    readonly property NFTVisualVideoPlayerScreenModel model: playerModel
    readonly property real windowWidth: Window.window ? Window.width : width
    readonly property real windowHeight: Window.window ? Window.height : height

    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onPressed: event => { event.accepted = playerModel.handleKey(event.key, false) }
    Keys.onReleased: event => { event.accepted = playerModel.handleKey(event.key, true) }
    onWindowWidthChanged: playerModel.windowMetricsChanged(windowWidth, windowHeight)
    onWindowHeightChanged: playerModel.windowMetricsChanged(windowWidth, windowHeight)

    NFTVisualVideoPlayerScreenModel {
        id: playerModel
        videoUrl: page.videoUrl
        videoOutput: output
        Component.onCompleted: windowMetricsChanged(page.windowWidth, page.windowHeight)
    }

    Item { id: unfocusNode }

    CustomPageScaffold {
        anchors.fill: parent
        pageName: RouteNames.nftVisualVideoPlayer
        showBottomNavigationBar: false
        onTap: unfocusNode.forceActiveFocus()

        Rectangle {
            width: page.width
            height: page.height
            color: FFTheme.videoBackdrop

            FFSpinner {
                objectName: "nftVideoLoading"
                visible: playerModel.isLoading
                anchors.centerIn: parent
                width: 35
                height: 35
                strokeWidth: 2
                color: "white"
            }

            Item {
                visible: !playerModel.isLoading && playerModel.hasController
                anchors.centerIn: parent
                width: playerModel.isFullScreen ? parent.width : Math.min(parent.width, parent.height * 16 / 9)
                height: playerModel.isFullScreen ? parent.height : width * 9 / 16

                Rectangle {
                    anchors.fill: parent
                    color: "black"
                }
                VideoOutput {
                    id: output
                    objectName: "nftVideoOutput"
                    anchors.fill: parent
                    fillMode: VideoOutput.PreserveAspectFit
                }
                VideoPlayerControls {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    playerModel: playerModel
                }
            }

            Rectangle {
                objectName: "nftVideoBackButton"
                x: 16
                y: 25
                width: 42
                height: 42
                radius: 36
                color: FFTheme.background20Transparent
                FFIcon {
                    anchors.centerIn: parent
                    name: "ri-arrow-left-s-line"
                    size: 24
                    color: "white"
                }
                TapHandler { onTapped: CurrentRouter.router ? CurrentRouter.router.safePop() : undefined }
            }
        }
    }
}
