import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One owner of a serial: photo and name (to the profile), the Hedera account
// (to its page), the serial's token id (to the minted collectible) and, on
// the user's own row, "Sell NFT".
Column {
    id: root

    property nftOwnerRow owner
    property int ownerIndex: -1
    property OwnersTabModel tabModel: null

    readonly property bool isMine: root.owner.isMine
    readonly property alias sellButton: sell

    spacing: 12

    Item {
        width: root.width
        height: Math.max(left.height, right.height)
        Row {
            id: left
            width: root.width - right.width - 12
            spacing: 10
            MarketAvatar {
                width: 30
                height: 30
                anchors.verticalCenter: parent.verticalCenter
                source: root.owner.photoUrl
                isImage: source.length > 0 && Utils.isImageUrlExtensionCheck(source)
                FFTapArea {
                    anchors.fill: parent
                    focusable: root.owner.profileKeyword.length > 0
                    ringRadius: 15
                    onActivated: root.tabModel.openProfile(root.ownerIndex)
                }
            }
            Column {
                width: Math.min(parent.width - 40, 0.8 * WindowMetrics.windowSize.width)
                spacing: 6
                FFText {
                    objectName: "ownerName"
                    width: parent.width
                    elide: Text.ElideRight
                    text: root.owner.profileName
                    color: "white"
                    FFTapArea {
                        anchors.fill: parent
                        focusable: false
                        onActivated: root.tabModel.openProfile(root.ownerIndex)
                    }
                }
                Text {
                    objectName: "ownerAccount"
                    width: parent.width
                    elide: Text.ElideRight
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                    text: root.owner.accountId
                    color: FFTheme.secondaryText
                    font.family: FFTheme.fontFamily
                    font.pixelSize: 12
                    FFTapArea { anchors.fill: parent; onActivated: root.tabModel.openAccount(root, root.ownerIndex) }
                }
            }
        }
        Column {
            id: right
            anchors.right: parent.right
            spacing: 12
            Text { font.family: FFTheme.fontFamily; anchors.right: parent.right; text: "Token ID"; color: FFTheme.secondaryText; font.pixelSize: 12 }
            Item {
                anchors.right: parent.right
                width: tokenRow.implicitWidth
                height: tokenRow.implicitHeight
                Row {
                    id: tokenRow
                    spacing: 4
                    FFText { objectName: "ownerToken"; text: root.owner.tokenId; color: "white" }
                    MusicGlyph { name: "material-open-in-new"; size: 18; color: FFTheme.secondaryText }
                }
                FFTapArea {
                    anchors.fill: parent
                    onActivated: root.tabModel.openToken(root.ownerIndex)
                }
            }
        }
    }
    FFButtonWidget {
        id: sell
        objectName: "ownerSellButton"
        visible: root.isMine
        width: 110
        text: "Sell NFT"
        options: FFButtonOptions {
            height: 36
            color: "transparent"
            borderSide: ({ "color": FFTheme.lightBorder, "width": 1 })
            borderRadius: 18
            textStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": "white" })
        }
        action: () => new Promise(done => root.tabModel.sell(root, root.ownerIndex).then(done))
    }
}
