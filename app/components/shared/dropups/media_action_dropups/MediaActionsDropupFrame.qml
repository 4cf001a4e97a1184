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

    Column {
        id: rows
        objectName: "actionRows"
        width: parent.width
        Repeater {
            model: frame.sheetModel && frame.sheetModel.hasContent ? frame.sheetModel.rowKeys : []
            delegate: DropupActionListItemWidget {
                required property string modelData
                readonly property var info: frame.sheetModel.rows[modelData] ?? ({})
                objectName: "row_" + modelData
                width: rows.width
                label: info.label ?? ""
                iconName: info.icon ?? ""
                iconSize: info.iconSize ?? 24
                action: () => new Promise(done => frame.sheetModel.runRowTask(modelData).then(done))
            }
        }
    }
}
