import QtQuick
import Ondrix.Kit
import Ondrix.Components

// A song's artwork in a circle, turning once every 10 s while `rotating`:
// the placeholder while it loads, the default listing picture without an
// image or after a failed load. No layer: the software renderer repaints
// only the turning circle's box anyway, and a layer there is drawn again,
// with its box, on every frame the window paints for anything else.
Item {
    id: root

    property string source
    property string defaultSource
    property bool rotating: false

    implicitWidth: 50
    implicitHeight: 50

    Item {
        id: turning
        anchors.fill: parent

        FFRoundedImage {
            id: image
            objectName: "artworkImage"
            anchors.fill: parent
            radius: width / 2
            cache: true
            sourceSize: Qt.size(Math.max(1, Math.ceil(root.width * Screen.devicePixelRatio)), Math.max(1, Math.ceil(root.height * Screen.devicePixelRatio)))
            source: root.source
            onStatusChanged: if (status === Image.Error && root.defaultSource !== "" && source != root.defaultSource)
                                 source = root.defaultSource
        }
        VisualItemPlaceholderWidget {
            anchors.fill: parent
            borderRadius: root.width
            visible: image.status === Image.Loading
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 10000
            loops: Animation.Infinite
            running: root.rotating && root.FFOnScreen.onScreen
        }
    }
}
