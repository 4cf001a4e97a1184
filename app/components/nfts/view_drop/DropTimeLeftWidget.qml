import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The sale window's countdown: to the start, then to the end; one refresh of
// the page when the end has passed.
Rectangle {
    id: root

    property collectibleDrop drop
    property var refreshDrop: null

    readonly property DropTimeLeftModel model: countdown

    width: parent ? parent.width : 300
    height: column.implicitHeight + 40
    radius: 32
    color: FFTheme.background1B

    DropTimeLeftModel { id: countdown; view: root; drop: root.drop; handle: root.refreshDrop }

    Column {
        id: column
        x: 20
        y: 20
        width: root.width - 40
        spacing: 16

        // The headings and the badge spread apart; a lone badge stands at the right end.
        Row {
            id: headerRow
            readonly property real itemsWidth: {
                let total = badge.width
                for (let i = 0; i < headingRepeater.count; ++i)
                    total += headingRepeater.itemAt(i) ? headingRepeater.itemAt(i).implicitWidth : 0
                return total
            }
            width: parent.width
            height: badge.height
            layoutDirection: headingRepeater.count === 0 ? Qt.RightToLeft : Qt.LeftToRight
            spacing: headingRepeater.count > 0 ? Math.max(8, (width - itemsWidth) / headingRepeater.count) : 0
            Repeater {
                id: headingRepeater
                model: countdown.headings
                delegate: Text {
                    required property string modelData
                    required property int index
                    objectName: "countdownHeading" + index
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData
                    color: FFTheme.tertiary
                    font.family: FFTheme.fontFamily
                    font.pixelSize: 12
                }
            }
            Rectangle {
                id: badge
                width: badgeText.implicitWidth + 16
                height: badgeText.implicitHeight + 8
                radius: 6
                color: countdown.badgeGreen ? FFTheme.amountGreen : FFTheme.tertiary
                Text {
                    id: badgeText
                    objectName: "countdownBadge"
                    anchors.centerIn: parent
                    text: countdown.badgeText
                    color: "white"
                    font.family: FFTheme.fontFamily
                    font.pixelSize: 10
                }
            }
        }

        Flow {
            objectName: "countdownNumbers"
            visible: !countdown.countdownOver
            width: parent.width
            spacing: GlobalConstants.isLargeScreen ? 8 : Math.max(8, (width - 4 * 70) / 3)
            Repeater {
                model: [countdown.days + " days", countdown.hours + " hrs", countdown.minutes + " min", countdown.seconds + " sec"]
                delegate: Text {
                    required property string modelData
                    width: GlobalConstants.isLargeScreen ? implicitWidth : 70
                    text: modelData
                    color: "white"
                    font.family: FFTheme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Light
                }
            }
        }

        Item {
            width: parent.width
            height: Math.max(startColumn.implicitHeight, endColumn.implicitHeight, 50)
            Column {
                id: startColumn
                width: parent.width / 2 - 10
                anchors.verticalCenter: parent.verticalCenter
                Text { text: countdown.startLabel; color: FFTheme.tertiary; font.family: FFTheme.fontFamily; font.pixelSize: 12 }
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    text: countdown.startText
                    color: "white"
                    font.family: FFTheme.fontFamily
                    font.pixelSize: 12
                }
            }
            Column {
                anchors.centerIn: parent
                spacing: 3
                Repeater { model: 10; delegate: Rectangle { width: 1; height: 2; color: FFTheme.secondary } }
            }
            Column {
                id: endColumn
                anchors.right: parent.right
                width: parent.width / 2 - 10
                anchors.verticalCenter: parent.verticalCenter
                Text { anchors.right: parent.right; text: countdown.endLabel; color: FFTheme.tertiary; font.family: FFTheme.fontFamily; font.pixelSize: 12 }
                Text {
                    anchors.right: parent.right
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideRight
                    text: countdown.endText
                    color: "white"
                    font.family: FFTheme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }
}
