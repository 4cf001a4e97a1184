pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The trading entry: the services that buy, sell and swap tokens and the
// exchanges, one tile each, as the platform lists them.
Item {
    id: root
    objectName: "buySellOptionsDropup"

    property string title
    property string subtitle
    property bool showSellOptions: false
    property var defaultPLIMToBuy: null
    // The collectible sheets' name for the amount to preset.
    property var defaultAmountToBuy: null

    readonly property alias sheetModel: sheetModel

    BuySellOptionsDropupModel {
        id: sheetModel
        view: root
        title: root.title
        subtitle: root.subtitle
        showSellOptions: root.showSellOptions
        defaultAmountToBuy: root.defaultAmountToBuy !== null && root.defaultAmountToBuy !== undefined
                            ? root.defaultAmountToBuy : root.defaultPLIMToBuy
    }

    DropupSheetFrame {
        contentSpacing: 0
        FFText {
            objectName: "buySellTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: sheetModel.title
        }
        Item { width: 1; height: sheetModel.subtitle !== "" ? 15 : 0 }
        Text {
            objectName: "buySellSubtitle"
            visible: sheetModel.subtitle !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: sheetModel.subtitle
            color: FFTheme.tertiary
            font.family: FFTheme.fontFamily; font.pixelSize: 12
        }
        Item { width: 1; height: 20 }
        FFSpinner {
            objectName: "buySellLoading"
            visible: sheetModel.isLoading
            anchors.horizontalCenter: parent.horizontalCenter
            width: 30; height: 30; strokeWidth: 2
        }
        Column {
            id: sections
            width: parent.width
            spacing: 40
            Repeater {
                model: sheetModel.sections
                delegate: Column {
                    id: section
                    required property buySellSection modelData
                    objectName: "buySellSection_" + modelData.key
                    // Not the parent's: a section leaving with its sheet has none.
                    width: sections.width
                    spacing: 15
                    Row {
                        spacing: 10
                        Text {
                            text: section.modelData.header
                            color: FFTheme.primaryText
                            font.family: FFTheme.fontFamily; font.pixelSize: 13; font.weight: Font.Light
                        }
                        Text {
                            text: section.modelData.subheader
                            color: FFTheme.secondaryText
                            font.family: FFTheme.fontFamily; font.pixelSize: 13; font.weight: Font.Light
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 10
                        Repeater {
                            model: section.modelData.tiles
                            delegate: BuySellSwapPlatformItemWidget {
                                id: tile
                                required property buySellTile modelData
                                required property int index
                                objectName: "buySellTile_" + section.modelData.key + "_" + tile.modelData.name
                                name: tile.modelData.name
                                logoUrl: tile.modelData.logoUrl
                                isEnabled: tile.modelData.enabled
                                onTapped: sheetModel.tapTile(section.modelData.key, tile.index)
                            }
                        }
                    }
                }
            }
        }
    }
}
