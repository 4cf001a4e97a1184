import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The frame of an action sheet: the dismiss handle, then the header (visual,
// title, subtitle) and the rows of its model, or only "No data to display"
// when the listing lacks what the sheet needs.
DropupSheetFrame {
    id: frame

    property MediaActionsDropupModel sheetModel: null
    // The video and drop sheets' model, whose visual replaces the artwork.
    property InlineVisualDropupModel inlineVisualModel: null

    readonly property alias header: headerItem
    readonly property alias rowList: rows

    FFText {
        objectName: "noDataText"
        visible: frame.sheetModel && !frame.sheetModel.hasContent
        width: parent.width
        topPadding: 40
        horizontalAlignment: Text.AlignHCenter
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                     { "fontSize": 15, "color": FFTheme.secondaryText })
        text: "No data to display"
    }

    MediaActionsDropupHeader {
        id: headerItem
        objectName: "sheetHeader"
        visible: frame.sheetModel && frame.sheetModel.hasContent
        width: parent.width
        title: frame.sheetModel ? frame.sheetModel.title : ""
        subtitle: frame.sheetModel ? frame.sheetModel.subtitle : ""
        visualUrl: frame.sheetModel ? frame.sheetModel.visualUrl : ""
        inlineVisualModel: frame.inlineVisualModel
        titleTappable: frame.sheetModel ? frame.sheetModel.titleTappable : false
        subtitleTappable: frame.sheetModel ? frame.sheetModel.subtitleTappable : false
        onTitleTapped: frame.sheetModel.tapTitle()
        onSubtitleTapped: frame.sheetModel.tapSubtitle()
    }
    Item { width: 1; height: 24; visible: headerItem.visible }

    MediaActionRowsColumn {
        id: rows
        objectName: "actionRows"
        sheetModel: frame.sheetModel
        width: parent.width
        Repeater {
            model: frame.sheetModel && frame.sheetModel.hasContent ? frame.sheetModel.rowKeys : []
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
