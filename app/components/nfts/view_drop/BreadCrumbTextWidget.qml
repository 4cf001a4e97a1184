import QtQuick
import Ondrix.Kit

// One step of a breadcrumb trail; grey without a colour, a link with a tap action.
Text {
    id: root

    property string title
    property color textColor: FFTheme.tertiary
    property var tapAction: null

    text: title
    color: textColor
    elide: Text.ElideRight
    maximumLineCount: 1
    font.family: FFTheme.fontFamily
    font.pixelSize: 12
    font.weight: Font.Light

    MouseArea {
        anchors.fill: parent
        enabled: root.tapAction !== null
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            HapticFeedback.lightImpact()
            root.tapAction()
        }
    }
}
