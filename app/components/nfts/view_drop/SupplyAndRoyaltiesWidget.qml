import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The supply and royalties of a tier in a rounded box.
Rectangle {
    id: root

    property collectibleTier nft
    property OverviewDetailsModel model: null

    width: parent ? parent.width : implicitWidth
    implicitHeight: body.implicitHeight + 40
    radius: 24
    color: FFTheme.inputFieldBackground

    Component { id: ownModel; OverviewDetailsModel {} }
    Component.onCompleted: if (!model) model = ownModel.createObject(root, { nft: root.nft })
    onNftChanged: if (model) model.nft = nft

    Column {
        id: body
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 12
        FFText { anchors.horizontalCenter: parent.horizontalCenter; text: "Total Supply"; color: FFTheme.tertiary }
        FFText {
            objectName: "totalSupply"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            font.pixelSize: 22
            color: FFTheme.amountGreen
            text: root.model ? root.model.totalSupply : ""
        }
        // A dashed rule of plain boxes: drawn in the scene's order, so a sheet
        // over the page covers it.
        Item {
            objectName: "supplyRule"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 150
            height: 1
            clip: true
            Row {
                spacing: 2
                Repeater {
                    model: 26
                    Rectangle { width: 4; height: 1; color: FFTheme.tertiary }
                }
            }
        }
        Item {
            objectName: "royaltiesRow"
            readonly property bool hasStreaming: root.model !== null && root.model.streamingRoyalty.length > 0
            readonly property bool hasCreator: root.model !== null && root.model.creatorRoyalty.length > 0
            width: parent.width
            height: visible ? 50 : 0
            visible: hasStreaming || hasCreator
            Column {
                visible: parent.hasStreaming
                x: parent.hasCreator ? 0 : (parent.width - width) / 2
                anchors.verticalCenter: parent.verticalCenter
                FFText { text: "Streaming Royalty"; color: FFTheme.tertiary }
                FFText { objectName: "streamingRoyalty"; text: root.model ? root.model.streamingRoyalty : "" }
            }
            Rectangle {
                visible: parent.hasStreaming && parent.hasCreator
                anchors.centerIn: parent
                width: 1
                height: 50
                color: FFTheme.tertiary
            }
            Column {
                visible: parent.hasCreator
                x: parent.hasStreaming ? parent.width - width : (parent.width - width) / 2
                anchors.verticalCenter: parent.verticalCenter
                FFText { text: "Creator Royalty"; color: FFTheme.tertiary }
                FFText { objectName: "creatorRoyalty"; text: root.model ? root.model.creatorRoyalty : "" }
            }
        }
    }
}
