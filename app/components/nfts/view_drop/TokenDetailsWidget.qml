pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// Where a minted collectible lives on the network and where its metadata is
// stored; each value but the mint date opens its page.
Column {
    id: root

    property collectibleTier nft
    property var visuals: []
    property CollectibleSongsModel songs: null
    property bool hideLinks: false
    readonly property alias model: detailsModel

    width: parent ? parent.width : implicitWidth
    spacing: 35

    TokenDetailsModel {
        id: detailsModel
        nft: root.nft
        visuals: (root.visuals !== undefined && root.visuals !== null) ? root.visuals : []
        songs: root.songs
        hideLinks: root.hideLinks
    }

    TierSectionTitleWidget { width: root.width; title: "TOKEN DETAILS"; iconName: "ion-ios-information-circle-outline" }

    Repeater {
        objectName: "tokenDetailRows"
        model: detailsModel.rows
        delegate: Item {
            id: row
            required property tokenDetailRow modelData
            required property int index
            width: root.width
            height: 22
            FFText {
                width: parent.width * 0.5
                text: row.modelData.label
                font.pixelSize: 14
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Row {
                anchors.right: parent.right
                spacing: 6
                MarketLinkText {
                    objectName: "tokenDetailValue" + row.index
                    width: Math.min(implicitWidth, root.width * 0.45)
                    text: row.modelData.value
                    onActivated: detailsModel.tapRow(row.index)
                }
                Text {
                    visible: row.modelData.showLinkIcon
                    text: Icons.glyph("ion-md-link")
                    font.family: Icons.family("ion-md-link")
                    font.pixelSize: 16
                    color: FFTheme.textTurquoise
                    MouseArea { anchors.fill: parent; onClicked: detailsModel.tapRow(row.index) }
                }
            }
        }
    }
}
