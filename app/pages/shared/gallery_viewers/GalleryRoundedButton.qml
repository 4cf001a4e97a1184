import QtQuick
import Ondrix.Kit

// A round previous or next button over a viewer: its arrow, or a ring while
// more items load, when it takes no tap.
FFTapArea {
    id: root

    property string icon
    property bool loading: false
    signal tapped()

    width: 40
    height: 40
    ringRadius: 20
    onActivated: if (!root.loading) root.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: FFTheme.background20Transparent
    }
    FFIcon {
        anchors.centerIn: parent
        visible: !root.loading
        name: root.icon
        size: 18
        color: "white"
    }
    FFSpinner {
        objectName: root.objectName + "Loading"
        anchors.centerIn: parent
        visible: root.loading
        width: 15
        height: 15
        strokeWidth: 2
        color: "white"
    }
}
