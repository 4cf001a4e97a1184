import QtQuick
import Qt5Compat.GraphicalEffects
import Ondrix.Kit
import Ondrix.Common

// One owned collectible of the library as a list row: a 70 by 70 image and
// its name and serial; a tap opens the collectible's page.
Item {
    id: root

    // From the row of the listings model.
    property string tokenId
    property string name
    property string serial
    property string imageUrl

    implicitWidth: 320
    implicitHeight: 70

    MouseArea {
        anchors.fill: parent
        onClicked: {
            HapticFeedback.lightImpact()
            if (root.tokenId.length > 0 && CurrentRouter.router)
                CurrentRouter.router.pushRoute("ViewNFTScreen", { nftTokenId: root.tokenId })
        }
    }

    Item {
        id: cover
        width: 70
        height: 70
        ListingCardGradientBox { anchors.fill: parent; visible: image.status !== Image.Ready; radius: 12 }
        Image {
            id: image
            anchors.fill: parent
            visible: false
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize: Qt.size(140, 140)
            source: root.imageUrl
        }
        Rectangle { id: mask; anchors.fill: parent; radius: 12; visible: false }
        OpacityMask { anchors.fill: parent; visible: image.status === Image.Ready; source: image; maskSource: mask }
    }

    Column {
        x: cover.width + 15
        width: root.width - x
        spacing: 4
        Text {
            width: parent.width
            text: root.name
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.family: FFTheme.fontFamily
            font.pixelSize: 14
        }
        Text {
            width: parent.width
            text: root.serial.length > 0 ? "#" + root.serial : ""
            elide: Text.ElideRight
            maximumLineCount: 1
            color: FFTheme.secondaryText
            font.family: FFTheme.fontFamily
            font.pixelSize: 12
        }
    }
}
