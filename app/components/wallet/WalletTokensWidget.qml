import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The Credits tab: the zero-balance choice and one row per fungible token.
Item {
    id: root
    objectName: "walletTokens"

    // Flipped by the page to ask for a reload.
    property int refreshFlag: 0
    readonly property alias tokensModel: tokensModel

    onRefreshFlagChanged: tokensModel.pullToRefresh()

    WalletTokensModel { id: tokensModel; view: root }

    Column {
        id: toggle
        anchors.top: parent.top
        anchors.topMargin: 15
        anchors.right: parent.right
        visible: !tokensModel.isLoading
        FFTapArea {
            objectName: "zeroBalanceToggle"
            width: toggleRow.implicitWidth
            height: toggleRow.implicitHeight
            onActivated: tokensModel.toggleZeroBalance()
            Row {
                id: toggleRow
                spacing: 5
                Text {
                    objectName: "zeroBalanceText"
                    text: tokensModel.toggleText
                    font.family: "RocGrotesk"; font.pixelSize: 12; font.weight: 300; color: FFTheme.tertiary
                }
                FFSpinner { visible: tokensModel.toggling; width: 15; height: 15; strokeWidth: 2 }
                FFIcon {
                    visible: !tokensModel.toggling
                    anchors.verticalCenter: parent.verticalCenter
                    name: tokensModel.hideZero ? "ri-checkbox-blank-circle-line" : "ri-checkbox-blank-circle-fill"
                    size: 15; color: FFTheme.mutedIcon
                }
            }
        }
    }

    WalletTokensList {
        id: list
        objectName: "walletTokensList"
        tokens: tokensModel
        anchors.fill: parent
        anchors.topMargin: 45
        clip: true
        spacing: 10
        visible: !tokensModel.isLoading && !tokensModel.showEmpty
        model: tokensModel.rows
        delegate: Rectangle {
            id: row
            required property walletTokenRow modelData
            required property int index
            objectName: "tokenRow"
            width: row.ListView.view ? row.ListView.view.width : 0
            height: 92
            radius: 45
            color: FFTheme.background19
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 25
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width / 2 - 25
                spacing: 15
                Image {
                    width: 32; height: 32
                    source: row.modelData.imageUrl
                    sourceSize.width: 64; sourceSize.height: 64
                    fillMode: Image.PreserveAspectCrop
                }
                FFTapArea {
                    objectName: "tokenLink"
                    width: parent.width - 47
                    height: 40
                    focusable: row.modelData.hasLink
                    onActivated: (row.ListView.view as WalletTokensList)?.tokens?.openToken(row.index)
                    Column {
                        width: parent.width
                        spacing: 8
                        Text { width: parent.width; elide: Text.ElideRight; text: row.modelData.name; font.family: "RocGrotesk"; font.pixelSize: 15; font.weight: 300; color: "white" }
                        Text { width: parent.width; elide: Text.ElideRight; text: row.modelData.tokenId; font.family: "RocGrotesk"; font.pixelSize: 12; font.weight: 300; color: FFTheme.tertiary }
                    }
                }
            }
            Column {
                anchors.right: parent.right
                anchors.rightMargin: 25
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width / 2 - 40
                spacing: 8
                Text { objectName: "tokenSymbol"; width: parent.width; horizontalAlignment: Text.AlignRight; text: row.modelData.symbol; font.family: "RocGrotesk"; font.pixelSize: 12; font.weight: 300; color: FFTheme.tertiary }
                Text { objectName: "tokenBalance"; width: parent.width; horizontalAlignment: Text.AlignRight; fontSizeMode: Text.HorizontalFit; minimumPixelSize: 12; text: row.modelData.balanceText; font.family: "RocGrotesk"; font.pixelSize: 14; font.weight: 300; color: "white" }
                Text { objectName: "tokenUsd"; visible: row.modelData.usdText !== ""; width: parent.width; horizontalAlignment: Text.AlignRight; fontSizeMode: Text.HorizontalFit; minimumPixelSize: 11; text: row.modelData.usdText; font.family: "RocGrotesk"; font.pixelSize: 13; font.weight: 300; color: FFTheme.tertiary }
            }
        }
    }

    Column {
        anchors.fill: parent
        anchors.topMargin: 15
        spacing: 10
        visible: tokensModel.isLoading
        Repeater {
            model: 8
            delegate: Rectangle { width: parent ? parent.width : 0; height: 120; radius: 45; color: FFTheme.background19Transparent }
        }
    }

    Text {
        objectName: "tokensEmpty"
        anchors.centerIn: parent
        visible: tokensModel.showEmpty
        text: "No tokens associated with account"
        font.family: "RocGrotesk"; font.pixelSize: 14; font.weight: 300; color: FFTheme.tertiary
    }
}
