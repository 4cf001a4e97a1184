import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One bid of an auction: who bid, how much and when.
Item {
    id: root

    property marketBid bid
    readonly property alias model: bidModel

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(avatar.height, who.implicitHeight, amount.implicitHeight)

    BidItemModel { id: bidModel; bid: root.bid }

    MarketAvatar {
        id: avatar
        objectName: "bidderPhoto"
        width: 40
        height: 40
        source: bidModel.photo
        isImage: bidModel.photoIsImage
        MouseArea { anchors.fill: parent; onClicked: bidModel.openProfile() }
    }

    Column {
        id: who
        anchors.left: avatar.right
        anchors.leftMargin: 10
        width: parent.width * 0.5 - avatar.width
        spacing: 2
        FFText {
            objectName: "bidderName"
            width: parent.width
            text: bidModel.name
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        MarketLinkText {
            objectName: "bidderAccount"
            width: parent.width
            visible: bidModel.accountId.length > 0
            text: bidModel.accountId
            font.pixelSize: 12
            color: FFTheme.tertiary
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            onActivated: bidModel.openAccount()
        }
    }

    Column {
        id: amount
        anchors.right: parent.right
        width: parent.width * 0.45
        spacing: 2
        FFText {
            objectName: "bidAmount"
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: bidModel.amountPlim
            color: FFTheme.amountGreen
        }
        FFText {
            objectName: "bidAmountUsd"
            width: parent.width
            visible: text.length > 0
            horizontalAlignment: Text.AlignRight
            text: bidModel.amountUsd
            color: FFTheme.tertiary
        }
        FFText {
            objectName: "bidTime"
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: bidModel.time
            font.pixelSize: 12
            color: FFTheme.secondaryText
        }
    }
}
