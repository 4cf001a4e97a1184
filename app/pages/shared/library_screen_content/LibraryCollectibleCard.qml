import QtQuick
import Qt5Compat.GraphicalEffects
import Ondrix.Kit
import Ondrix.Common

// One owned collectible of the library as a grid card: its image (or the
// listing gradient) and its name; a tap opens the collectible's page. The
// collectibles subsystem's own card is used instead when it is registered.
Item {
    id: root

    // From the row of the listings model.
    property string tokenId
    property string name
    property string serial
    property string imageUrl

    implicitWidth: GlobalConstants.standardListingCardWidth
    implicitHeight: GlobalConstants.standardListingCardParentWrapperHeight

    MouseArea {
        anchors.fill: parent
        onClicked: {
            HapticFeedback.lightImpact()
            if (root.tokenId.length > 0 && CurrentRouter.router)
                CurrentRouter.router.pushRoute("ViewNFTScreen", { nftTokenId: root.tokenId })
        }
    }

    Item {
        id: visual
        width: parent.width
        height: GlobalConstants.standardListingCardImageHeight

        ListingCardGradientBox {
            anchors.fill: parent
            visible: image.status !== Image.Ready
            radius: GlobalConstants.standardListingCardBorderRadius
        }
        Image {
            id: image
            anchors.fill: parent
            visible: false
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize: Qt.size(width * 2, height * 2)
            source: root.imageUrl
        }
        Rectangle { id: mask; anchors.fill: parent; radius: GlobalConstants.standardListingCardBorderRadius; visible: false }
        OpacityMask {
            anchors.fill: parent
            visible: image.status === Image.Ready
            source: image
            maskSource: mask
        }
    }

    Column {
        anchors.top: visual.bottom
        anchors.topMargin: 10
        width: parent.width
        spacing: 4
        Text {
            width: parent.width
            text: root.name
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.family: FFTheme.fontFamily
            font.pixelSize: GlobalConstants.listingCardTitleFontSize
        }
        Text {
            width: parent.width
            text: root.serial.length > 0 ? "#" + root.serial : ""
            elide: Text.ElideRight
            maximumLineCount: 1
            color: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: GlobalConstants.listingCardSubtitleFontSize
        }
    }
}
