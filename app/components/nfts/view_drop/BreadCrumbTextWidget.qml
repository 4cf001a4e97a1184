import QtQuick
import Ondrix.Kit

// One step of a breadcrumb trail; grey without a colour, a link that sends
// `activated` when `linked`.
Text {
    id: root

    property string title
    property color textColor: FFTheme.tertiary
    property bool linked: false
    signal activated()

    text: title
    color: textColor
    elide: Text.ElideRight
    maximumLineCount: 1
    font.family: FFTheme.fontFamily
    font.pixelSize: 12
    font.weight: Font.Light

    MouseArea {
        anchors.fill: parent
        enabled: root.linked
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            HapticFeedback.lightImpact()
            root.activated()
        }
    }
}
