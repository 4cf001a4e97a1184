import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Pages.FanMail

// A message from the counterparty: its avatar at the left, the platform's
// time and the bubble (links in it tappable) in a column 60% of the window wide.
Item {
    id: root

    property string body
    property string displayTimestamp
    property var profile: ({})

    // A long press or right click on the bubble; a tapped link.
    signal longPressed()
    signal linkTapped(string link)

    width: parent ? parent.width : 0
    implicitHeight: column.implicitHeight + 12

    Row {
        x: GlobalConstants.pageLeftRightPadding
        spacing: 8
        FanMailAvatar {
            width: 32
            height: 32
            source: FanMailFormat.avatar(root.profile)
        }
        Column {
            id: column
            width: WindowMetrics.windowSize.width * 0.6
            spacing: 4
            FFText {
                text: root.displayTimestamp
                maximumLineCount: 1
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.unreadChatMessageText })
            }
            Rectangle {
                objectName: "receivedBubble"
                width: Math.min(column.width, bodyText.implicitWidth + 24)
                height: bodyText.implicitHeight + 16
                radius: 12
                color: FFTheme.background19
                // The top-left corner is square.
                Rectangle { width: 12; height: 12; color: parent.color }
                Text {
                    id: bodyText
                    x: 12
                    y: 8
                    width: Math.min(column.width - 24, implicitWidth)
                    wrapMode: Text.Wrap
                    textFormat: Text.StyledText
                    color: FFTheme.primaryText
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
        }
    }

    function showActions() {
        HapticFeedback.lightImpact()
        root.longPressed()
    }
}
