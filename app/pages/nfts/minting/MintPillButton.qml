pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit

// A rounded button of the minting sheets: a label, an optional icon name,
// and a spinner while `busy`.
Rectangle {
    id: root

    property string text
    property string icon
    property bool busy: false
    property bool accent: false
    signal activated()

    implicitWidth: row.implicitWidth + 40
    implicitHeight: 44
    radius: height / 2
    color: accent ? FFTheme.darkerPrimary : FFTheme.inputFieldBackground

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        FFSpinner { visible: root.busy; width: 14; height: 14; anchors.verticalCenter: parent.verticalCenter }
        FFIcon { visible: !root.busy && root.icon.length > 0; name: root.icon; size: 16; color: FFTheme.primaryText; anchors.verticalCenter: parent.verticalCenter }
        FFText {
            anchors.verticalCenter: parent.verticalCenter
            style: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, { "fontSize": 14, "color": root.accent ? "white" : FFTheme.primaryText })
            text: root.text
        }
    }
    FFTapArea { objectName: root.objectName + "Tap"; anchors.fill: parent; ringRadius: root.radius; onActivated: root.activated() }
}
