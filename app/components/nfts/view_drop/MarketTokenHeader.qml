import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The head of an auction's sheets: the title, the serial, the token (a link)
// and the collectible's title.
Column {
    id: root

    property string title
    // A catalogue icon name (Icons).
    property string icon
    property string serial
    property string tokenId
    property string collectibleTitle
    signal tokenActivated()

    width: parent ? parent.width : implicitWidth
    spacing: 8

    FFText {
        objectName: "sheetTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: root.title
        font.pixelSize: 22
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: Icons.glyph(root.icon)
        font.family: Icons.family(root.icon)
        font.pixelSize: 45
        color: FFTheme.tertiary
    }
    FFText {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: "Serial #" + root.serial
        color: FFTheme.tertiary
    }
    MarketLinkText {
        objectName: "sheetTokenId"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 22
        text: root.tokenId
        onActivated: root.tokenActivated()
    }
    FFText {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: root.collectibleTitle
        color: FFTheme.tertiary
    }
}
