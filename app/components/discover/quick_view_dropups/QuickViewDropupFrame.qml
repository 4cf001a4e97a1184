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

    QuickViewRowList {
        id: rows
        objectName: "actionRows"
        width: parent.width
        sheetModel: frame.sheetModel
        shown: frame.hasContent
    }
}
