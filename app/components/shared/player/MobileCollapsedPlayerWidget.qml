import QtQuick
import Ondrix.Components

// The collapsed player: a 55 px bubble of the turning artwork, ringed in the
// cover colour, that stands in for the dismissed floating player; a tap
// brings the floating player back.
Item {
    id: root
    objectName: "mobileCollapsedPlayer"

    readonly property alias playerModel: playerModel

    implicitWidth: 55
    implicitHeight: 55

    MobileCollapsedPlayerModel { id: playerModel }

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: -3
        radius: width / 2
        color: Qt.rgba(playerModel.coverColor.r, playerModel.coverColor.g, playerModel.coverColor.b, 0.4)
    }
    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: -3
        radius: width / 2
        color: FFTheme.artworkDim
    }
    PlayerCircleArtwork {
        objectName: "collapsedPlayerArtwork"
        anchors.fill: parent
        source: playerModel.artworkSource
        defaultSource: playerModel.defaultArtwork
        rotating: playerModel.rotateArtwork
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: playerModel.coverColor
    }
    TapHandler {
        onTapped: playerModel.restore()
    }
}
