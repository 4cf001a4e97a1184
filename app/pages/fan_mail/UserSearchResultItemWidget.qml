import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Pages.FanMail

// One profile found by the new-conversation search: avatar, name and the
// account type with the place.
FFTapArea {
    id: root

    property fanMailProfile user
    signal chosen()

    height: 64
    ringRadius: 10
    onActivated: { HapticFeedback.lightImpact(); root.chosen() }

    FanMailAvatar {
        id: avatar
        anchors.verticalCenter: parent.verticalCenter
        width: 42
        height: 42
        source: root.user.avatarUrl
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        FFText {
            width: parent.width
            text: root.user.name
            maximumLineCount: 1
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
        }
        FFText {
            width: parent.width
            text: root.user.details
            maximumLineCount: 1
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.unreadChatMessageText })
        }
    }
}
