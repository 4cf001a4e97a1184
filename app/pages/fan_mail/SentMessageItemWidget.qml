import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Pages.FanMail

// A message the user sent: the platform's time and a light bubble (links in
// it tappable) in a column 60% of the window wide, "Read" under it once the
// counterparty read it, and the user's avatar at the right.
Item {
    id: root

    property string body
    property string displayTimestamp
    property bool read: false
    property var profile: ({})

    // A long press or right click on the bubble; a tapped link.
    signal longPressed()
    signal linkTapped(string link)

    width: parent ? parent.width : 0
    implicitHeight: column.implicitHeight + 12

    Row {
        anchors.right: parent.right
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
        spacing: 8
        layoutDirection: Qt.LeftToRight
        Column {
            id: column
            width: WindowMetrics.windowSize.width * 0.6
            spacing: 4
            FFText {
                anchors.right: parent.right
                text: root.displayTimestamp
                maximumLineCount: 1
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.unreadChatMessageText })
            }
            Rectangle {
                objectName: "sentBubble"
                anchors.right: parent.right
                width: Math.min(column.width, bodyText.implicitWidth + 24)
                height: bodyText.implicitHeight + 16
                radius: 12
                color: FFTheme.alternate
                // The top-right corner is square.
                Rectangle { anchors.right: parent.right; width: 12; height: 12; color: parent.color }
                Text {
                    id: bodyText
                    x: 12
                    y: 8
                    width: Math.min(column.width - 24, implicitWidth)
                    wrapMode: Text.Wrap
                    textFormat: Text.StyledText
                    color: FFTheme.primaryBackground
                    font.family: "RocGrotesk"
                    font.pixelSize: 14
                    text: FanMailFormat.linkedText(root.body, FFTheme.linkText)
                    onLinkActivated: (link) => root.linkTapped(link)
                }
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    cursorShape: bodyText.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: (mouse) => {
                        if (mouse.button === Qt.RightButton) { root.showActions(); return }
                        const link = bodyText.linkAt(mouse.x - bodyText.x, mouse.y - bodyText.y)
                        if (link) root.linkTapped(link)
                    }
                    onPressAndHold: root.showActions()
                }
            }
            Row {
                objectName: "readMark"
                visible: root.read
                anchors.right: parent.right
                spacing: 4
                FFText {
                    text: "Read"
                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.unreadChatMessageText })
                }
                FFIcon { name: "ri-check-double-line"; size: 14; color: FFTheme.unreadChatMessageText }
            }
        }
        FanMailAvatar {
            width: 32
            height: 32
            source: FanMailFormat.avatar(root.profile)
        }
    }

    function showActions() {
        HapticFeedback.lightImpact()
        root.longPressed()
    }
}
