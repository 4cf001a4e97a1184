import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The frame of a quick view: the dismiss handle, then the header (cover,
// badges, title, subtitle) and the sheet's rows, or only "No data to
// display" when the listing lacks what the sheet needs.
DropupSheetFrame {
    id: frame

    property var sheetModel: null
    property bool dropVisual: false

    readonly property alias header: headerItem
    readonly property alias rowList: rows
    readonly property bool hasContent: sheetModel ? sheetModel.hasContent : false

    FFText {
        objectName: "noDataText"
        visible: frame.sheetModel !== null && !frame.hasContent
        width: parent.width
        topPadding: 40
        horizontalAlignment: Text.AlignHCenter
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                     { "fontSize": 15, "color": FFTheme.secondaryText })
        text: "No data to display"
    }

    QuickViewDropupHeader {
        id: headerItem
        objectName: "sheetHeader"
        visible: frame.hasContent
        width: parent.width
        sheetModel: frame.sheetModel
        dropVisual: frame.dropVisual
    }
    Item { width: 1; height: 24; visible: headerItem.visible && rows.children.length > 1 }

    Column {
        id: rows
        objectName: "actionRows"
        width: parent.width
        Repeater {
            model: frame.hasContent ? frame.sheetModel.rowKeys : []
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
