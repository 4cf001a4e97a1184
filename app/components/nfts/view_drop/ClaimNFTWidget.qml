import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The drop creator's claim of every minted collectible of a tier.
CollectiblePriceBox {
    id: root

    property collectibleTier nft

    ClaimNFTDropupModel { id: opener; view: root }

    Text {
        text: "Claim Collectibles"
        color: "white"
        font.family: FFTheme.fontFamily
        font.pixelSize: 16
    }
    // The drop page's main button, as "Get Notified" is drawn.
    DropupActionButton {
        objectName: "claimAllButton"
        width: parent.width
        height: 50
        text: "Claim All"
        action: () => opener.openClaimAll(root, root.nft)
    }
}
