import QtQuick
import Ondrix.Kit

// A chip that fills the From amount with a share of the balance.
FFTapArea {
    id: root

    property string label
    signal selected()

    implicitWidth: chipText.implicitWidth + 16
    implicitHeight: chipText.implicitHeight + 10
    ringRadius: 8
    onActivated: root.selected()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: FFTheme.background19
    }
    Text {
        id: chipText
        anchors.centerIn: parent
        text: root.label
        color: FFTheme.primaryText
        font.family: FFTheme.fontFamily; font.pixelSize: 10; font.weight: Font.Light
    }
}
