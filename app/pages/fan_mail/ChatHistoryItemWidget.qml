import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Pages.FanMail

// One conversation row: the counterparty's avatar and name, the last message
// ("You: " before the user's own), its time and, while unread, a dot. The
// unread row is darker; on wide windows the open conversation's row is
// lighter. A tap (or Enter) opens it; a long press, a right click or Delete
// offers its deletion.
FFTapArea {
    id: root

    property var chat: ({})
    property string selectedKeyword

    // A tap or Enter; a long press, right click or Delete.
    signal openRequested()
    signal deleteRequested()

    readonly property var message: chat.message ?? ({})
    readonly property bool unread: message.read === false && message.isYou === false
    readonly property bool selected: selectedKeyword.length > 0 && selectedKeyword === chat.keyword

    height: 72
    ringRadius: 10
    acceptedButtons: Qt.LeftButton | Qt.RightButton
    onActivated: { HapticFeedback.lightImpact(); root.openRequested() }
    onPressAndHold: root.askDelete()
    onClicked: (mouse) => { if (mouse.button === Qt.RightButton) root.askDelete(); else root.activated() }
    Keys.onDeletePressed: root.askDelete()

    function askDelete() {
        HapticFeedback.lightImpact()
        root.deleteRequested()
    }

    Rectangle {
        objectName: "chatRowBackground"
        anchors.fill: parent
        radius: 10
        color: root.unread ? FFTheme.unreadChatBackground
             : (GlobalConstants.isLargeScreen && root.selected ? FFTheme.selectedChatBackground : "transparent")
    }

    FanMailAvatar {
        id: avatar
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 46
        height: 46
        source: FanMailFormat.avatar(root.chat.profile)
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: side.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        FFText {
            objectName: "chatRowName"
            width: parent.width
            text: root.chat.profile ? (root.chat.profile.name ?? "") : ""
            maximumLineCount: 1
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
        }
        FFText {
            objectName: "chatRowPreview"
            width: parent.width
            text: FanMailFormat.preview(root.message)
            maximumLineCount: 1
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.unreadChatMessageText })
        }
    }
    Column {
        id: side
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        FFText {
            text: root.message.shortTimestamp ?? ""
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.secondaryText })
        }
        Rectangle {
            objectName: "unreadDot"
            visible: root.unread
            anchors.right: parent.right
            width: 8
            height: 8
            radius: 4
            color: FFTheme.primary
        }
    }
}
