import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One hop of the swap route: the token's icon over its symbol.
Column {
    id: root

    property string tokenSymbol
    property string tokenImageUrl

    spacing: 8
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 24; height: 24; radius: 12
        color: FFTheme.background19
        clip: true
        Image {
            id: tokenImage
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: 48
            sourceSize.height: 48
            source: Utils.isImageUrlExtensionCheck(root.tokenImageUrl) ? root.tokenImageUrl
                                                                        : "qrc:/ondrix/images/default_music_listing.svg"
            onStatusChanged: if (status === Image.Error) source = "qrc:/ondrix/images/default_music_listing.svg"
        }
        // While the picture is on its way.
        VisualItemPlaceholderWidget {
            objectName: "swapPathTokenImagePlaceholder"
            anchors.fill: parent
            borderRadius: 24
            visible: tokenImage.status === Image.Loading
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, 80)
        elide: Text.ElideRight
        maximumLineCount: 1
        text: root.tokenSymbol
        color: FFTheme.unreadChatMessageText
        font.family: FFTheme.fontFamily; font.pixelSize: 12; font.weight: Font.Light
    }
}
