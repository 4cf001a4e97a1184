import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The action sheet of the song the player holds: its title, then like,
// review, save to playlist, the play-queue row, copy link and share.
Item {
    id: root
    objectName: "playerActionsDropup"

    readonly property alias model: sheetModel

    PlayerActionsDropupModel { id: sheetModel }

    DropupSheetFrame {
        FFText {
            objectName: "noDataText"
            visible: !sheetModel.hasContent
            width: parent.width
            topPadding: 40
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { "fontSize": 15, "color": FFTheme.secondaryText })
            text: "No data to display"
        }

        Item {
            visible: sheetModel.hasContent
            width: parent.width
            height: titleMarquee.implicitHeight + 24
            Marquee {
                id: titleMarquee
                objectName: "playerActionsTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, 0.8 * (WindowMetrics.windowSize.width > 0 ? WindowMetrics.windowSize.width : parent.width),
                                parent.width)
                text: sheetModel.title
                gap: 0.2 * WindowMetrics.windowSize.width
                font.family: "RocGrotesk"
                font.pixelSize: 26
            }
        }

        MediaActionRowsColumn {
            objectName: "actionRows"
            sheetModel: root.model
            width: parent.width
            spacing: 10
            Repeater {
                model: sheetModel.hasContent ? sheetModel.rowKeys : []
                delegate: DropupActionListItemWidget {
                    id: actionRow
                    required property string modelData
                    // The repeater puts the rows into the column.
                    readonly property MediaActionsDropupModel sheetModel: ((actionRow.parent as MediaActionRowsColumn)?.sheetModel !== undefined && (actionRow.parent as MediaActionRowsColumn)?.sheetModel !== null) ? (actionRow.parent as MediaActionRowsColumn)?.sheetModel : null
                    readonly property var info: (actionRow.sheetModel?.rows[actionRow.modelData] !== undefined && actionRow.sheetModel?.rows[actionRow.modelData] !== null) ? actionRow.sheetModel?.rows[actionRow.modelData] : ({})
                    objectName: "row_" + actionRow.modelData
                    width: actionRow.parent ? actionRow.parent.width : 0
                    label: (info.label !== undefined && info.label !== null) ? info.label : ""
                    iconName: (info.icon !== undefined && info.icon !== null) ? info.icon : ""
                    iconSize: (info.iconSize !== undefined && info.iconSize !== null) ? info.iconSize : 24
                    action: () => new Promise(done => actionRow.sheetModel.runRowTask(actionRow.modelData).then(done))
                }
            }
        }
    }
}
