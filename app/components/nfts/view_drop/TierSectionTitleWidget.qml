import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The heading of a tier section: an icon, the title, "Optional" when asked,
// and a thin line below (grey when muted).
Column {
    id: root

    property string title
    property string iconName
    property bool showOptional: false
    property bool mutedLine: false

    width: parent ? parent.width : 300
    spacing: 25

    Item {
        width: root.width
        height: Math.max(titleText.implicitHeight, 18)
        Row {
            spacing: 10
            anchors.verticalCenter: parent.verticalCenter
            MusicGlyph { name: root.iconName; size: 16; visible: root.iconName !== "" }
            Text {
                id: titleText
                text: root.title
                color: "white"
                font.family: FFTheme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Light
            }
        }
        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.showOptional
            text: "Optional"
            color: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Light
        }
    }
    Rectangle {
        width: root.width
        height: 0.5
        color: root.mutedLine ? FFTheme.tertiary : FFTheme.darkerPrimary
    }
}
