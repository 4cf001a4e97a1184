import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// An owned collectible serial as a grid card: media, name, token with serial.
// A tap opens the minted collectible's page.
Item {
    id: root

    property var nft: ({})
    readonly property alias model: cardModel

    implicitWidth: WindowMetrics.windowSize.width >= 1080 ? 160 : 110
    implicitHeight: GlobalConstants.standardListingCardParentWrapperHeight

    NFTListingCardModel { id: cardModel; nft: root.nft }

    FFTapArea {
        anchors.fill: parent
        onActivated: cardModel.tap()
    }

    NFTListingMedia {
        id: media
        objectName: "nftCardMedia"
        width: parent.width
        height: GlobalConstants.standardListingCardImageHeight
        radius: GlobalConstants.standardListingCardBorderRadius
        model: cardModel
    }

    Column {
        anchors.top: media.bottom
        anchors.topMargin: 10
        width: parent.width
        spacing: 4
        FFText {
            objectName: "nftCardTitle"
            width: parent.width
            text: cardModel.title
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: GlobalConstants.listingCardTitleFontSize
        }
        FFText {
            objectName: "nftCardToken"
            width: parent.width
            text: cardModel.tokenIdWithSerial
            elide: Text.ElideRight
            maximumLineCount: 1
            font.weight: Font.Light
            font.pixelSize: GlobalConstants.listingCardSubtitleFontSize
        }
    }
}
