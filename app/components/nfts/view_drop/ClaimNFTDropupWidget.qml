import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// Confirms and sends a claim: every minted collectible of a tier ("All
// Tokens"), or the one serial of an auction ("Serial #n"). Closes itself once
// the platform has delivered; a refusal keeps it open for another try.
Item {
    id: root

    // A marketAuction for one serial; unset claims the whole tier.
    property var auction: null
    property collectibleTier nft
    property ClaimNFTDropupModel model: null

    readonly property alias claimButton: button

    Component { id: ownModel; ClaimNFTDropupModel {} }
    Component.onCompleted: {
        if (!model)
            model = FFModels.providedModel(root, "ClaimNFTDropupModel") || ownModel.createObject(root)
        if (root.auction)
            model.auction = root.auction
        model.nft = root.nft
    }

    DropupSheetFrame {
        FFText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: "Claim Collectible"
        }
        Item { width: 1; height: 16 }
        MusicGlyph { anchors.horizontalCenter: parent.horizontalCenter; name: "material-stars"; size: 45; color: FFTheme.secondaryText }
        Item { width: 1; height: 16 }
        Text {
            objectName: "claimSubtitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.model ? root.model.subtitle : ""
            color: "white"
            font.family: FFTheme.fontFamily
            font.pixelSize: 14
        }
        Text {
            objectName: "claimTokenId"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.model ? root.model.tokenIdText : ""
            color: "white"
            font.family: FFTheme.fontFamily
            font.pixelSize: 22
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: root.model.openTokenUrl(root) }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.model ? root.model.title : ""
            color: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: 13
        }
        Item { width: 1; height: 24 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "By clicking the button below, you will receive all of the minted collectibles in your account."
            color: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: 12
        }
        Item { width: 1; height: 16 }
        DropupActionButton {
            id: button
            objectName: "claimButton"
            accent: true
            text: "Claim"
            action: () => root.model && !root.model.isClaiming ? root.model.claim(root) : null
        }
    }
}
