import QtQuick
import Ondrix.Kit

// The address on one line (cut with an ellipsis) and, at its end, the copy
// glyph; a tap on the glyph emits copy().
Item {
    id: root

    property string link
    property color glyphColor: FFTheme.tertiary

    readonly property alias linkText: linkLabel
    readonly property alias copyGlyph: glyph

    signal copy()

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(linkLabel.implicitHeight, glyph.height)

    FFText {
        id: linkLabel
        objectName: "shareLinkText"
        anchors.left: parent.left
        anchors.right: glyph.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        maximumLineCount: 1
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
            "fontSize": 12,
            "fontWeight": 300,
            "color": FFTheme.tertiary
        })
        text: root.link
    }

    Text {
        id: glyph
        objectName: "copyGlyph"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        // Material Icons: content_copy.
        text: Icons.glyph("material-content-copy")
        font.family: Icons.family("material-content-copy")
        font.pixelSize: 20
        color: root.glyphColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText

        FFTapArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onActivated: root.copy()
        }
    }
}
