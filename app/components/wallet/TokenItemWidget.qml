pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One token of the Credits tab: its logo, name and token id on the left (a
// tap opens the token's explorer page), its symbol, balance and dollar value
// on the right. A balance or value too long even at its smallest size
// scrolls sideways.
Rectangle {
    id: root
    objectName: "tokenRow"

    required property walletTokenRow modelData
    required property int index
    // The tab's model, which opens the token's page.
    property WalletTokensModel tokens: null

    readonly property string defaultPicture: "qrc:/ondrix/images/default_music_listing.svg"
    readonly property bool hasPicture: modelData.imageUrl !== "" && Utils.isImageUrlExtensionCheck(modelData.imageUrl)
    readonly property real marqueeGap: 0.1 * WindowMetrics.windowSize.width

    height: 92
    radius: 45
    color: FFTheme.background19

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 25
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width / 2 - 25
        spacing: 15
        Item {
            width: 32
            height: 32
            Image {
                id: logo
                objectName: "tokenLogo"
                anchors.fill: parent
                property bool failed: false
                // A logo that is missing, not a picture or fails shows the default one.
                source: !root.hasPicture || failed ? root.defaultPicture : root.modelData.imageUrl
                sourceSize.width: 64
                sourceSize.height: 64
                fillMode: Image.PreserveAspectCrop
                onStatusChanged: if (status === Image.Error) failed = true
            }
            VisualItemPlaceholderWidget {
                objectName: "tokenLogoPlaceholder"
                anchors.fill: parent
                borderRadius: 32
                visible: logo.status === Image.Loading
            }
        }
        FFTapArea {
            objectName: "tokenLink"
            width: parent.width - 47
            height: 40
            focusable: root.modelData.hasLink
            onActivated: root.tokens?.openToken(root.index)
            Column {
                width: parent.width
                spacing: 8
                Text { width: parent.width; elide: Text.ElideRight; text: root.modelData.name; font.family: "RocGrotesk"; font.pixelSize: 15; font.weight: 300; color: "white" }
                Text { width: parent.width; elide: Text.ElideRight; text: root.modelData.tokenId; font.family: "RocGrotesk"; font.pixelSize: 12; font.weight: 300; color: FFTheme.tertiary }
            }
        }
    }
    Column {
        id: right
        anchors.right: parent.right
        anchors.rightMargin: 25
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width / 2 - 40
        spacing: 8
        Text { objectName: "tokenSymbol"; width: parent.width; horizontalAlignment: Text.AlignRight; text: root.modelData.symbol; font.family: "RocGrotesk"; font.pixelSize: 12; font.weight: 300; color: FFTheme.tertiary }
        Item {
            width: parent.width
            height: balance.height
            TextMetrics { id: balanceAtSmallest; font.family: "RocGrotesk"; font.pixelSize: 12; font.weight: 300; text: root.modelData.balanceText }
            readonly property bool scrolls: balanceAtSmallest.advanceWidth > width
            Text {
                id: balance
                objectName: "tokenBalance"
                visible: !parent.scrolls
                width: parent.width
                horizontalAlignment: Text.AlignRight
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                maximumLineCount: 1
                text: root.modelData.balanceText
                font.family: "RocGrotesk"; font.pixelSize: 14; font.weight: 300; color: "white"
            }
            Marquee {
                objectName: "tokenBalanceMarquee"
                visible: parent.scrolls
                anchors.fill: parent
                text: visible ? root.modelData.balanceText : ""
                startDelay: 1000
                scrollDuration: 15000
                restartDelay: 5000
                gap: root.marqueeGap
                color: "white"
                font.family: "RocGrotesk"; font.pixelSize: 12; font.weight: 300
            }
        }
        Item {
            width: parent.width
            height: usd.height
            visible: root.modelData.usdText !== ""
            TextMetrics { id: usdAtSmallest; font.family: "RocGrotesk"; font.pixelSize: 12; font.weight: 300; text: root.modelData.usdText }
            readonly property bool scrolls: usdAtSmallest.advanceWidth > width
            Text {
                id: usd
                objectName: "tokenUsd"
                visible: !parent.scrolls
                width: parent.width
                horizontalAlignment: Text.AlignRight
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                maximumLineCount: 1
                text: root.modelData.usdText
                font.family: "RocGrotesk"; font.pixelSize: 13; font.weight: 300; color: FFTheme.tertiary
            }
            Marquee {
                objectName: "tokenUsdMarquee"
                visible: parent.scrolls
                anchors.fill: parent
                text: visible ? root.modelData.usdText : ""
                startDelay: 1000
                scrollDuration: 15000
                restartDelay: 5000
                gap: root.marqueeGap
                color: FFTheme.tertiary
                font.family: "RocGrotesk"; font.pixelSize: 11; font.weight: 300
            }
        }
    }
}
