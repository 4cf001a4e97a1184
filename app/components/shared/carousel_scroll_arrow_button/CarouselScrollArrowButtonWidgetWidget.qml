import QtQuick
import Ondrix.Kit
import Ondrix.Components

// A round 42 × 42 button with an icon glyph, at either end of a carousel. A
// tap calls `pressed` after the current frame.
Item {
    id: root

    property color backgroundColor: "white"
    // 0 to 1, applied to backgroundColor.
    property real backgroundOpacity: 1
    // A catalogue icon name (Icons).
    property string icon
    property color iconColor: FFTheme.primaryBackground

    signal pressed()

    implicitWidth: 42
    implicitHeight: 42

    CarouselScrollArrowButtonWidgetState {
        id: arrowState
        onPressed: root.pressed()
    }

    Rectangle {
        objectName: "carouselArrowBox"
        anchors.fill: parent
        radius: 40
        color: Qt.rgba(root.backgroundColor.r, root.backgroundColor.g, root.backgroundColor.b,
                       root.backgroundColor.a * Math.max(0, Math.min(1, root.backgroundOpacity)))

        Text {
            objectName: "carouselArrowIcon"
            anchors.centerIn: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: Icons.glyph(root.icon)
            font.family: Icons.family(root.icon)
            font.pixelSize: 16
            color: root.iconColor
        }
    }

    FFTapArea {
        ringRadius: Math.min(width, height) / 2
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onActivated: arrowState.press()
    }
}
