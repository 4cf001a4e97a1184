pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One unlockable perk: its name, description, what it requires, and its
// locked content for a user entitled to it.
Rectangle {
    id: root

    property collectiblePerk unlockable
    property collectibleTier nft
    readonly property alias model: perkModel

    width: parent ? parent.width : implicitWidth
    implicitHeight: body.implicitHeight + 40
    radius: 24
    color: FFTheme.inputFieldBackground

    TierUnlockableItemModel { id: perkModel; unlockable: root.unlockable; nft: root.nft }

    Column {
        id: body
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 20
        FFText {
            objectName: "perkName"
            width: parent.width
            text: perkModel.name
            font.pixelSize: 16
            font.weight: Font.Medium
            wrapMode: Text.Wrap
            maximumLineCount: 5
            elide: Text.ElideRight
        }
        FFText {
            width: parent.width
            text: perkModel.description
            color: FFTheme.tertiary
            wrapMode: Text.Wrap
            lineHeight: 1.5
        }
        Column {
            objectName: "perkRequired"
            width: parent.width
            visible: perkModel.requiredNfts.length > 0
            spacing: 10
            FFText { text: "Required Collectibles/Tokens"; color: FFTheme.tertiary }
            Repeater {
                model: perkModel.requiredNfts
                delegate: TierUnlockableRequiredNFTItemWidget {
                    id: requiredRow
                    required property requiredCollectibleRow modelData
                    required property int index
                    width: parent ? parent.width : 0
                    name: requiredRow.modelData.name
                    tokenId: requiredRow.modelData.tokenId
                    isThisCollectible: requiredRow.modelData.isThisCollectible
                    hideLink: requiredRow.modelData.hideLink
                    onTapped: perkModel.openRequired(requiredRow.index)
                }
            }
        }
        FFButtonWidget {
            objectName: "viewUnlockedContentButton"
            width: parent.width
            text: "View Unlocked Content"
            showLoadingIndicator: false
            options: FFButtonOptions {
                height: 44
                color: perkModel.isUnlocked ? FFTheme.darkerPrimary : FFTheme.tertiary
                borderRadius: 45
                textStyle: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, { "fontSize": 15, "color": "white" })
            }
            action: () => perkModel.viewUnlockedContent()
        }
        Rectangle {
            objectName: "perkContent"
            width: parent.width
            visible: perkModel.isUnlocked && perkModel.revealed
            height: visible ? content.implicitHeight + 30 : 0
            radius: 20
            color: "transparent"
            border.color: FFTheme.tertiary
            border.width: 0.5
            FFText {
                id: content
                x: 15
                y: 15
                width: parent.width - 30
                text: perkModel.lockedContent
                color: "white"
                wrapMode: Text.Wrap
                lineHeight: 1.5
            }
        }
    }
}
