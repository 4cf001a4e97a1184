import QtQuick
import Ondrix.Kit

// One collectible or token an unlockable perk requires.
Rectangle {
    id: root

    property string name
    property string tokenId
    property bool isThisCollectible: false
    property bool hideLink: false
    signal tapped()

    width: parent ? parent.width : implicitWidth
    implicitHeight: 56
    radius: height / 2
    color: FFTheme.primaryBackgroundLighter

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.right: link.left
        anchors.verticalCenter: parent.verticalCenter
        FFText {
            width: parent.width
            text: root.name + (root.isThisCollectible ? " (This collectible)" : "")
            color: FFTheme.tertiary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        FFText { text: root.tokenId; color: FFTheme.secondaryText; maximumLineCount: 1 }
    }
    Item {
        id: link
        objectName: "requiredNftLink"
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        visible: !root.isThisCollectible && !root.hideLink
        width: visible ? 22 : 0
        height: 22
        Text {
            anchors.centerIn: parent
            text: Icons.glyph("ion-md-link")
            font.family: Icons.family("ion-md-link")
            font.pixelSize: 18
            color: FFTheme.primary
        }
        MouseArea { anchors.fill: parent; onClicked: root.tapped() }
    }
}
