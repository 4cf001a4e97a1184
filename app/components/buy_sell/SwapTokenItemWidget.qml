import QtQuick
import Ondrix.Kit
import Ondrix.Common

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

    SwapTokenIcon {
        id: circle
        anchors.verticalCenter: parent.verticalCenter
        size: root.iconSize
        url: root.tokenImageUrl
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
