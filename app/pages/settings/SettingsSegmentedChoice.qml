pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit

// A segmented choice between the given options; the indicator marks `current`
// and slides in 500 ms. It keeps no choice of its own: `chosen` asks for one
// and the owner shows it by giving a new `current`.
Item {
    id: root

    property var options: []
    property string current
    signal chosen(string option)

    readonly property int currentIndex: root.options.indexOf(root.current)
    readonly property real segmentWidth: root.options.length > 0 ? width / root.options.length : 0

    implicitWidth: 170
    implicitHeight: 32

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: FFTheme.background30
    }
    Rectangle {
        objectName: "segmentIndicator"
        visible: root.currentIndex >= 0
        width: root.segmentWidth
        height: root.height
        radius: height / 2
        x: Math.max(0, root.currentIndex) * root.segmentWidth
        color: FFTheme.darkerPrimary
        Behavior on x { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
    }
    Row {
        anchors.fill: parent
        Repeater {
            model: root.options
            delegate: Item {
                id: segment
                required property string modelData
                required property int index
                objectName: "segment_" + modelData
                width: root.segmentWidth
                height: root.height
                FFText {
                    anchors.centerIn: parent
                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13 })
                    text: segment.modelData
                }
                FFTapArea {
                    anchors.fill: parent
                    ringRadius: height / 2
                    onActivated: {
                        HapticFeedback.lightImpact()
                        root.chosen(segment.modelData)
                    }
                }
            }
        }
    }
}
