import QtQuick
import Ondrix.Components

// The rows of a quick view under its header: one action row per key of the
// sheet's `rowKeys`, labelled and run as the sheet's `rows` say.
Column {
    id: rowList

    // A QuickViewDropupModel, or the drop's SingleDropViewDropupModel.
    property var sheetModel: null
    property bool shown: false

    Repeater {
        model: rowList.shown && rowList.sheetModel ? rowList.sheetModel.rowKeys : []
        delegate: DropupActionListItemWidget {
            id: row
            required property string modelData
            // The repeater puts the rows into this list.
            readonly property var sheetModel: ((row.parent as QuickViewRowList)?.sheetModel !== undefined && (row.parent as QuickViewRowList)?.sheetModel !== null) ? (row.parent as QuickViewRowList)?.sheetModel : null
            readonly property var info: (row.sheetModel?.rows[row.modelData] !== undefined && row.sheetModel?.rows[row.modelData] !== null) ? row.sheetModel?.rows[row.modelData] : ({})
            objectName: "row_" + row.modelData
            width: row.parent ? row.parent.width : 0
            label: (row.info.label !== undefined && row.info.label !== null) ? row.info.label : ""
            iconName: (row.info.icon !== undefined && row.info.icon !== null) ? row.info.icon : ""
            iconSize: (row.info.iconSize !== undefined && row.info.iconSize !== null) ? row.info.iconSize : 24
            action: () => new Promise(done => row.sheetModel.runRowTask(row.modelData).then(done))
        }
    }
}
