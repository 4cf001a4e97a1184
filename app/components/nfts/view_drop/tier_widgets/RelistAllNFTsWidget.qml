import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The way to relist every serial of the tier one holds, on the same terms.
Rectangle {
    id: root

    property collectibleTier nft
    readonly property alias model: relistModel
    readonly property alias relistButton: button

    RelistAllNFTsModel { id: relistModel; nft: root.nft }

    width: parent ? parent.width : implicitWidth
    height: content.implicitHeight + 40
    radius: 32
    color: FFTheme.inputFieldBackground

    Column {
        id: content
        x: 20
        y: 20
        width: root.width - 40
        spacing: 10
        Text { font.family: FFTheme.fontFamily; text: "Relist All Collectibles"; color: FFTheme.secondaryText; font.pixelSize: 16 }
        Text {
            objectName: "relistAllDescription"
            width: parent.width
            visible: relistModel.hasDescription
            wrapMode: Text.Wrap
            text: relistModel.description
            color: FFTheme.secondaryText
            font.family: FFTheme.fontFamily
            font.pixelSize: 12
        }
        Item { width: 1; height: 10 }
        DropupActionButton {
            id: button
            objectName: "relistAllButton"
            accent: true
            text: "Relist All Collectibles"
            action: () => new Promise(done => relistModel.relistAll(root).then(done))
        }
    }
}
