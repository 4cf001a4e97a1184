import QtQuick
import Ondrix.Kit
import Ondrix.Components

// An owned collectible serial as a list row: a 70 x 70 cover, then its name
// over its token with serial. A tap opens the minted collectible's page.
Item {
    id: root

    property var nft: ({})
    readonly property alias model: tileModel

    implicitWidth: 300
    implicitHeight: 70

    NFTListingTileModel { id: tileModel; nft: root.nft }

    FFTapArea {
        anchors.fill: parent
        onActivated: tileModel.tap()
    }

    NFTListingMedia {
        id: cover
        width: 70
        height: 70
        radius: 12
        model: tileModel
    }

    Column {
        anchors.left: cover.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        FFText {
            objectName: "nftTileTitle"
            width: parent.width
            text: tileModel.title
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 15
        }
        FFText {
            objectName: "nftTileToken"
            width: parent.width
            text: tileModel.tokenIdWithSerial
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 13
            color: FFTheme.tertiary
        }
    }
}
