import QtQuick
import Ondrix.Kit
import Ondrix.Common

// One hop of the swap route: the token's icon over its symbol.
Column {
    id: root

    property string tokenSymbol
    property string tokenImageUrl

    spacing: 8
    SwapTokenIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        size: 24
        url: root.tokenImageUrl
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
