import QtQuick
import Ondrix.Kit

// One info tab of a tier: the label, white and bolder with a bar below when
// selected; a stop in the Tab order that Enter and Space select.
Item {
    id: root

    property string title
    property bool isSelected: false
    signal tap()

    implicitWidth: Math.max(label.implicitWidth, isSelected ? 70 : 0)
    implicitHeight: 33

    Text {
        id: label
        text: root.title
        color: root.isSelected ? "white" : FFTheme.textTurquoise
        font.family: FFTheme.fontFamily
        font.pixelSize: 16
        font.weight: root.isSelected ? Font.Medium : Font.Light
    }
    Rectangle {
        visible: root.isSelected
        y: label.height + 8
        width: 70
        height: 2
        radius: 30
        color: FFTheme.darkerPrimary
    }
    FFTapArea {
        objectName: "tierInfoTabTap"
        anchors.fill: parent
        onActivated: root.tap()
    }
}
