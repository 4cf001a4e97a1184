import QtQuick
import Ondrix.Kit

// One song of the play queue: cover, title and artist, and a remove button.
// A tap plays it; a long press picks it up to be dropped elsewhere.
Item {
    id: root

    property string title
    property string artistName
    property string artwork
    property bool removable: true

    signal tapped()
    signal removeRequested()

    implicitWidth: 400
    implicitHeight: 60

    Image {
        id: cover
        x: 0
        anchors.verticalCenter: parent.verticalCenter
        width: 45; height: 45
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: 90
        sourceSize.height: 90
        asynchronous: true
        source: root.artwork
        onStatusChanged: if (status === Image.Error) source = "qrc:/ondrix/images/default_music_listing.svg"
    }
    Column {
        anchors.left: cover.right
        anchors.leftMargin: 12
        anchors.right: removeButton.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.title
            font.pixelSize: 13
            color: FFTheme.primaryText
        }
        Text {
            width: parent.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.artistName
            font.pixelSize: 11
            color: FFTheme.text7C
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
    FFIcon {
        id: removeButton
        objectName: "playQueueRemoveButton"
        visible: root.removable
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        name: "ri-close-line"
        size: 18
        color: FFTheme.text7C
        MouseArea { anchors.fill: parent; onClicked: root.removeRequested() }
    }
}
