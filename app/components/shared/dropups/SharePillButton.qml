import QtQuick
import Ondrix.Kit

// The share button of the share sheets: a full-width pill outlined in white,
// the label centred and the share glyph at its end; a tap anywhere emits tap().
Item {
    id: root

    property string label
    property color fill: "transparent"
    property color glyphColor: FFTheme.darkerPrimary

    readonly property alias labelText: labelItem
    readonly property alias glyph: glyphItem

    signal tap()

    width: parent ? parent.width : implicitWidth
    implicitHeight: 50

    Rectangle {
        anchors.fill: parent
        radius: Math.min(45, height / 2)
        color: root.fill
        border.color: "white"
        border.width: 1
    }

    FFText {
        id: labelItem
        objectName: "shareButtonLabel"
        anchors.centerIn: parent
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
            "fontSize": 15,
            "fontWeight": 400,
            "color": "white"
        })
        text: root.label
    }

    Text {
        id: glyphItem
        objectName: "shareGlyph"
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        text: Icons.glyph("ri-share-circle-line")
        font.family: Icons.family("ri-share-circle-line")
        font.pixelSize: 24
        color: root.glyphColor
        textFormat: Text.PlainText
    }

    FFTapArea {
        ringRadius: Math.min(width, height) / 2
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onActivated: root.tap()
    }
}
