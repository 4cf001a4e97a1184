import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// Bids on one serial of an auctioned tier: the amount in PLIM, checked
// against the smallest bid the auction accepts.
Item {
    id: root

    property marketAuction auction
    property collectibleTier nft
    readonly property alias model: bidModel
    readonly property alias amountField: field
    readonly property alias placeBidButton: button

    PlaceBidDropupModel { id: bidModel; auction: root.auction; nft: root.nft }

    DropupSheetFrame {
        MarketTokenHeader {
            title: "Place Bid"
            icon: "material-stars"
            serial: bidModel.serial
            tokenId: bidModel.tokenId
            collectibleTitle: bidModel.title
            onTokenActivated: bidModel.openTokenUrl()
        }
        Item { width: 1; height: 24 }
        Rectangle {
            width: parent.width
            height: 56
            radius: 28
            color: FFTheme.inputFieldBackground
            Row {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: 6
                FFText { text: "Ᵽ "; anchors.verticalCenter: parent.verticalCenter }
                TextField {
                    id: field
                    objectName: "bidAmountField"
                    FFFocusRing {}
                    width: parent.width - 40 - usd.width
                    anchors.verticalCenter: parent.verticalCenter
                    placeholderText: "Enter Bid Amount (PLIM)"
                    placeholderTextColor: FFTheme.tertiary
                    color: FFTheme.primaryText
                    font.family: FFTheme.fontFamily
                    font.pixelSize: 16
                    background: null
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    text: bidModel.amountText
                    onTextEdited: {
                        bidModel.amountText = text
                        if (text !== bidModel.amountText)
                            text = bidModel.amountText
                    }
                    onAccepted: focus = false
                }
                FFText {
                    id: usd
                    objectName: "bidAmountUsd"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text.length > 0
                    text: bidModel.amountUsd
                    color: FFTheme.amountGreen
                }
            }
        }
        FFText {
            objectName: "bidMinimumHint"
            width: parent.width
            visible: text.length > 0
            horizontalAlignment: Text.AlignRight
            text: bidModel.minimumHint
            color: FFTheme.amountRed
        }
        Item { width: 1; height: 20 }
        DropupActionButton {
            id: button
            objectName: "placeBidButton"
            accent: true
            text: "Place Bid"
            action: () => new Promise(done => bidModel.placeBidTask().then(done))
        }
    }
}
