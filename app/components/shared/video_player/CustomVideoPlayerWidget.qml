import QtQuick
import QtQuick.Window
import QtMultimedia
import Ondrix.Components

// An inline video: muted, cropped to cover its box or contained in it, with
// no controls, and the visual placeholder until it has a player.
Item {
    id: root

    property string videoUrl
    // Null (or infinite): the window's width; null height: the width's 16:9 height.
    property var videoWidth: null
    property var videoHeight: null
    property bool autoplay: true
    property bool looping: true
    property bool paused: false
    property bool coverFit: true

    readonly property CustomVideoPlayerModel model: playerModel
    readonly property real windowWidth: Window.window ? Window.width : 0
    readonly property real boxWidth: playerModel.resolvedWidth(root.videoWidth, root.windowWidth)
    readonly property real boxHeight: playerModel.resolvedHeight(root.videoHeight, root.boxWidth)

    implicitWidth: boxWidth
    implicitHeight: boxHeight
    clip: true

    CustomVideoPlayerModel {
        id: playerModel
        videoUrl: root.videoUrl
        autoplay: root.autoplay
        looping: root.looping
        paused: root.paused
        videoOutput: output
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        visible: playerModel.hasController
    }

    VideoOutput {
        id: output
        objectName: "customVideoPlayerOutput"
        width: root.boxWidth
        height: root.boxHeight
        anchors.centerIn: parent
        visible: playerModel.hasController
        fillMode: root.coverFit ? VideoOutput.PreserveAspectCrop : VideoOutput.PreserveAspectFit
    }

    VisualItemPlaceholderWidget {
        objectName: "customVideoPlayerPlaceholder"
        visible: !playerModel.hasController
        anchors.centerIn: parent
        width: root.boxWidth
        height: root.boxHeight
    }
}
