import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Pages.FanMail

// One message of a conversation. Sent by the user: at the right, the
// platform's time over a light bubble in a column 60% of the window wide,
// "Read" under it once the counterparty read it, the user's avatar beside
// it. From the counterparty: mirrored, its avatar at the left, a darker
// bubble. Links in the text are tappable. One widget draws either side, so
// a row makes only what it shows; plain items placed by hand, no
// positioners: a long conversation makes many of these while it scrolls.
Item {
    id: root

    // A delegate of FanMailMessageList: its roles.
    required property int messageId
    required property bool isYou
    // The message text with its links.
    required property string linkedBody
    // The text itself where plain text draws it the same; empty otherwise.
    required property string plainBody
    required property string displayTimestamp
    required property bool read
    // The avatar's address (FanMailFormat.avatar); empty for the shipped picture.
    property string avatarUrl

    // A long press or right click on the bubble; a tapped link.
    signal longPressed()
    signal linkTapped(string link)

    readonly property real columnWidth: WindowMetrics.windowSize.width * 0.6
    readonly property real side: GlobalConstants.pageLeftRightPadding
    // The column's left edge: after the avatar for a received message, before it for a sent one.
    readonly property real columnX: isYou ? width - side - 32 - 8 - columnWidth : side + 32 + 8

    implicitHeight: (readMark.visible ? readMark.y + readMark.height : bubble.y + bubble.height) + 12

    FanMailAvatar {
        x: root.isYou ? root.width - root.side - 32 : root.side
        width: 32
        height: 32
        source: root.avatarUrl
    }

    Text {
        id: time
        x: root.isYou ? root.columnX + root.columnWidth - width : root.columnX
        text: root.displayTimestamp
        maximumLineCount: 1
        textFormat: Text.PlainText
        font.family: FFTheme.fontFamily
        font.pixelSize: 12
        color: FFTheme.unreadChatMessageText
    }

    Rectangle {
        id: bubble
        objectName: root.isYou ? "sentBubble" : "receivedBubble"
        x: root.isYou ? root.columnX + root.columnWidth - width : root.columnX
        y: time.height + 4
        width: Math.min(root.columnWidth, bodyText.implicitWidth + 24)
        height: bodyText.implicitHeight + 16
        radius: 12
        color: root.isYou ? FFTheme.alternate : FFTheme.background19
        // The corner at the avatar's side, on top, is square. Its radius,
        // too small to round a pixel, keeps the software renderer from
        // taking it for an opaque square and cutting it out of the region it
        // repaints: one hole a bubble made every moved frame's region ragged.
        Rectangle {
            x: root.isYou ? parent.width - 12 : 0
            width: 12
            height: 12
            radius: 0.01
            antialiasing: false
            color: parent.color
        }
        Text {
            id: bodyText
            objectName: "messageBody"
            x: 12
            y: 8
            width: Math.min(root.columnWidth - 24, implicitWidth)
            wrapMode: Text.Wrap
            // Rich text, whose links take their colour and plain look from
            // the markup; styled text would draw them blue and underlined.
            // A message that plain text draws the same is laid out as plain
            // text: no document is built for it.
            textFormat: root.plainBody.length > 0 ? Text.PlainText : Text.RichText
            color: root.isYou ? FFTheme.primaryBackground : FFTheme.primaryText
            font.family: "RocGrotesk"
            font.pixelSize: 14
            text: root.plainBody.length > 0 ? root.plainBody : root.linkedBody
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

    Text {
        id: readMark
        objectName: "readMark"
        visible: root.isYou && root.read
        x: root.columnX + root.columnWidth - width - readIcon.width - 4
        y: bubble.y + bubble.height + 4
        text: "Read"
        textFormat: Text.PlainText
        font.family: FFTheme.fontFamily
        font.pixelSize: 12
        color: FFTheme.unreadChatMessageText
        FFIcon {
            id: readIcon
            x: parent.width + 4
            anchors.verticalCenter: parent.verticalCenter
            name: "ri-check-double-line"
            size: 14
            color: FFTheme.unreadChatMessageText
        }
    }

    function showActions() {
        HapticFeedback.lightImpact()
        root.longPressed()
    }
}
