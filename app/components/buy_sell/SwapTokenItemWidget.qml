import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One token of the swap screen's pickers: its icon in a circle, its name
// and, when asked, its symbol.
Item {
    id: root

    property string tokenName
    property string tokenSymbol
    property string tokenImageUrl
    property bool showSymbol: false

    readonly property real iconSize: showSymbol ? 30 : 22

    implicitWidth: 240
    implicitHeight: Math.max(iconSize, lines.implicitHeight)

    Rectangle {
        id: circle
        width: root.iconSize; height: root.iconSize; radius: root.iconSize / 2
        anchors.verticalCenter: parent.verticalCenter
        color: FFTheme.background19
        clip: true
        Image {
            id: tokenImage
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: 64
            sourceSize.height: 64
            source: Utils.isImageUrlExtensionCheck(root.tokenImageUrl) ? root.tokenImageUrl
                                                                        : "qrc:/ondrix/images/default_music_listing.svg"
            onStatusChanged: if (status === Image.Error) source = "qrc:/ondrix/images/default_music_listing.svg"
        }
        // While the picture is on its way.
        VisualItemPlaceholderWidget {
            objectName: "swapTokenImagePlaceholder"
            anchors.fill: parent
            borderRadius: root.iconSize
            visible: tokenImage.status === Image.Loading
        }
    }
    Column {
        id: lines
        anchors.left: circle.right
        anchors.leftMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(root.width - root.iconSize - 15, root.width * 0.8)
        spacing: 6
        Text {
            visible: root.tokenName !== ""
            width: parent.width
            elide: Text.ElideRight
            maximumLineCount: 1
            text: root.tokenName
            color: FFTheme.primaryText
            font.family: FFTheme.fontFamily; font.pixelSize: root.showSymbol ? 14 : 13; font.weight: Font.Light
        }
        Text {
            visible: root.showSymbol
            width: parent.width
            elide: Text.ElideRight
            maximumLineCount: 1
            text: root.tokenSymbol
            color: root.tokenName === "" ? FFTheme.primaryText : FFTheme.unreadChatMessageText
            font.family: FFTheme.fontFamily; font.pixelSize: root.tokenName === "" ? 13 : 12; font.weight: Font.Light
        }
    }
}
