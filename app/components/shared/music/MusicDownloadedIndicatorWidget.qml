import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The "Available offline" mark: a filled circle with a download glyph. A tap
// shows its tooltip below it, a second tap hides it.
Item {
    id: root

    property real size: 18
    property real iconSize: 9
    readonly property bool tooltipShown: tooltip.visible

    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: root.size
        color: Qt.rgba(FFTheme.darkerPrimary.r, FFTheme.darkerPrimary.g, FFTheme.darkerPrimary.b, 0.9)

        MusicGlyph {
            anchors.centerIn: parent
            name: "material-file-download"
            size: root.iconSize
            color: FFTheme.dimmedWhite
        }
    }

    Rectangle {
        id: tooltip
        objectName: "availableOfflineTooltip"
        visible: false
        z: 10
        y: root.height + 4
        x: (root.width - width) / 2
        width: tipText.implicitWidth + 16
        height: tipText.implicitHeight + 10
        radius: 4
        color: FFTheme.background30

        Text {
            id: tipText
            anchors.centerIn: parent
            text: "Available offline"
            color: "white"
            font.family: FFTheme.fontFamily
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: {
            HapticFeedback.lightImpact()
            tooltip.visible = !tooltip.visible
        }
    }
}
