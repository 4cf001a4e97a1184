import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The title block of a collectible: title, drop title (a link), sale type,
// the open and share buttons unless links are hidden, and the creator row.
Column {
    id: root

    property collectibleTier nft
    property bool showDropTitle: false
    property bool hideLinks: false
    // The open-single-collectible button; none while links are hidden.
    readonly property Item openSingleButton: hideLinks ? null : openButton

    readonly property NFTDetailsModel model: detailsModel

    width: parent ? parent.width : 300
    spacing: 0

    NFTDetailsModel {
        id: detailsModel
        view: root
        nft: root.nft
    }

    Item {
        width: root.width
        height: Math.max(texts.implicitHeight, links.implicitHeight)
        Column {
            id: texts
            width: root.width - (links.visible ? links.width + 10 : 0)
            Text {
                objectName: "nftTitle"
                width: parent.width
                text: detailsModel.title
                color: "white"
                wrapMode: Text.Wrap
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                font.family: FFTheme.fontFamily
                font.pixelSize: 21
                lineHeight: 1.5
            }
            Item { width: 1; height: root.showDropTitle ? 8 : 0 }
            Text {
                objectName: "nftDropTitle"
                visible: root.showDropTitle
                width: parent.width
                text: detailsModel.dropTitle
                color: FFTheme.textTurquoise
                elide: Text.ElideRight
                font.family: FFTheme.fontFamily
                font.pixelSize: 12
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: { HapticFeedback.lightImpact(); detailsModel.openDrop() }
                }
            }
            Item { width: 1; height: detailsModel.saleType !== "" ? (root.showDropTitle ? 20 : 10) : 0 }
            Row {
                visible: detailsModel.saleType !== ""
                spacing: 6
                MusicGlyph {
                    name: detailsModel.saleType === "AUCTION" ? "material-gavel"
                        : detailsModel.saleType === "FIXED_PRICE" ? 0xE54E
                        : detailsModel.saleType === "NOT_FOR_SALE" ? 0xE14B : 0xE887
                    size: 18
                    color: FFTheme.secondaryText
                }
                Text {
                    objectName: "nftSaleTypeLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: detailsModel.saleTypeLabel
                    color: FFTheme.tertiary
                    font.family: FFTheme.fontFamily
                    font.pixelSize: 11
                }
            }
        }
        Row {
            id: links
            objectName: "nftLinks"
            visible: !root.hideLinks
            anchors.right: parent.right
            spacing: 10
            MusicGlyph {
                id: openButton
                objectName: "openSingleNFTButton"
                name: "material-open-in-new"
                size: 24
                color: FFTheme.tertiary
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: { HapticFeedback.lightImpact(); detailsModel.openSingleCollectible() }
                }
            }
            MusicGlyph {
                objectName: "shareNFTButton"
                name: "material-share"
                size: 24
                color: FFTheme.tertiary
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: { HapticFeedback.lightImpact(); detailsModel.share(root) }
                }
            }
        }
    }

    Item { width: 1; height: 20 }

    Item {
        objectName: "creatorRow"
        width: root.width
        height: 50
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: detailsModel.openCreatorProfile() }
        Item {
            id: photo
            width: 50
            height: 50
            Rectangle { id: photoMask; anchors.fill: parent; radius: 25; color: FFTheme.inputFieldBackground; clip: true
                Image {
                    anchors.fill: parent
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 100
                    sourceSize.height: 100
                    source: detailsModel.creatorImageKind === 0 ? "qrc:/ondrix/images/default_music_listing.svg"
                                                                : detailsModel.creatorImageUrl
                }
            }
        }
        Column {
            x: 60
            width: parent.width - 60 - 34
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                text: "By " + detailsModel.creatorTitle
                color: "white"
                elide: Text.ElideRight
                font.family: FFTheme.fontFamily
                font.pixelSize: 13
            }
            Text {
                width: parent.width
                text: detailsModel.creatorAccountType
                color: FFTheme.tertiary
                elide: Text.ElideRight
                font.family: FFTheme.fontFamily
                font.pixelSize: 12
            }
        }
        MusicGlyph {
            objectName: "creatorActions"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "material-more-vert"
            size: 24
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: detailsModel.openCreatorActions(root) }
        }
    }
}
