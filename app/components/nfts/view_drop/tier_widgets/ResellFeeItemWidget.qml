import QtQuick
import Ondrix.Kit
import Ondrix.Components

// One serial's listing fee: the title and sale type with the fee in PLIM,
// the serial's token id with the fee in dollars.
Rectangle {
    id: root

    property resaleFeeRow row

    width: parent ? parent.width : implicitWidth
    height: content.implicitHeight + 24
    radius: 16
    color: "transparent"
    border.color: FFTheme.subtleBorder
    border.width: 1

    Column {
        id: content
        x: 14
        y: 12
        width: root.width - 28
        spacing: 6
        Item {
            width: parent.width
            height: Math.max(titleColumn.implicitHeight, plim.implicitHeight)
            Column {
                id: titleColumn
                width: parent.width - plim.width - 12
                FFText { width: parent.width; elide: Text.ElideRight; text: root.row.title; color: "white" }
                Text { font.family: FFTheme.fontFamily; text: root.row.saleTypeLabel; color: FFTheme.secondaryText; font.pixelSize: 12 }
            }
            Row {
                id: plim
                anchors.right: parent.right
                Text { text: "~Ᵽ "; color: FFTheme.amountGreen; font.family: "NotoSans"; font.pixelSize: 14 }
                FFText { objectName: "feeRowPlim"; text: root.row.plimText; color: FFTheme.amountGreen }
            }
        }
        Item {
            width: parent.width
            height: Math.max(token.implicitHeight, usd.implicitHeight)
            Text {
                id: token
                objectName: "feeRowToken"
                width: parent.width - usd.width - 12
                elide: Text.ElideRight
                text: "Token ID " + root.row.tokenText
                color: FFTheme.secondaryText
                font.family: FFTheme.fontFamily
                font.pixelSize: 12
            }
            FFText {
                id: usd
                objectName: "feeRowUsd"
                anchors.right: parent.right
                text: "$ " + root.row.usdText
                color: FFTheme.secondaryText
            }
        }
    }
}
