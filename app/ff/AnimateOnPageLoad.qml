import QtQuick
import Ondrix.Kit

// Wraps its content and plays `animationInfo` once when first built.
Item {
    id: root

    // An AnimationInfo, or a list of effect maps ({kind, delay, duration, begin, end, curve}).
    property var animationInfo
    default property alias content: body.data
    readonly property alias animation: player

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    Item {
        id: body
        anchors.fill: parent
        transform: [
            Scale {
                id: zoom
                origin.x: body.width / 2
                origin.y: body.height / 2
            },
            Translate {
                id: shift
            }
        ]
    }

    PageLoadAnimation {
        id: player
        target: body
        translate: shift
        scaleTransform: zoom
        info: root.animationInfo
    }
}
