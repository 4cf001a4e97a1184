import QtQuick
import Ondrix.Kit
import Ondrix.Components

// One item of the bottom navigation bar: its icon above its label. A tap
// sends `tapped` and then brings back a player that leaving a page had
// dismissed.
Item {
    id: root

    property string label: ""
    property string iconName: ""
    property color iconColor: FFTheme.primaryText
    property bool isSelected: false
    // On a tap, before the player comes back.
    signal tapped()

    implicitWidth: Math.max(icon.width, labelText.implicitWidth)
    implicitHeight: icon.height + 10 + labelText.implicitHeight

    BottomNavBarItemModel { id: itemModel }

    function tap() {
        itemModel.beforeTap()
        root.tapped()
        itemModel.afterTap()
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        spacing: 10

        FFIcon {
            id: icon
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.iconName
            size: 20
            color: root.iconColor
        }
        Text {
            id: labelText
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label
            font.family: "RocGrotesk"
            font.pixelSize: 13
            font.weight: 300
            color: root.isSelected ? FFTheme.primary : FFTheme.secondaryText
        }
    }

    FFTapArea {
        anchors.fill: parent
        onActivated: root.tap()
    }
}
