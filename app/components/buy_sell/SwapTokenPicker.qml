import QtQuick
import Ondrix.Kit
import Ondrix.Common

// A token picker of the swap screen: the kit's searchable drop-down whose
// menu rows are token rows (`rowData`: swapTokenOption values in the order
// of `options`), filtered a second after the search text last changed; the
// closed button draws the chosen token, by its name alone when it has one.
FFDropDown {
    id: picker

    height: 50
    isSearchable: true
    searchHintText: "Search token"
    filterDelayMs: 1000
    emptyText: "No tokens found"
    maxMenuHeight: 350
    rowSpacing: 20
    rowDelegate: SwapTokenItemWidget {
        id: row
        property int optionIndex: -1
        property var rowData: null
        readonly property var option: row.rowData && row.optionIndex >= 0 ? ((row.rowData[row.optionIndex] !== undefined && row.rowData[row.optionIndex] !== null) ? row.rowData[row.optionIndex] : null) : null
        objectName: "swapMenuToken_" + ((row.option?.id !== undefined && row.option?.id !== null) ? row.option?.id : "")
        tokenName: (row.option?.name !== undefined && row.option?.name !== null) ? row.option?.name : ""
        tokenSymbol: (row.option?.symbol !== undefined && row.option?.symbol !== null) ? row.option?.symbol : ""
        tokenImageUrl: (row.option?.icon !== undefined && row.option?.icon !== null) ? row.option?.icon : ""
        showSymbol: true
    }
    currentDelegate: SwapTokenItemWidget {
        id: current
        property int optionIndex: -1
        property var rowData: null
        readonly property var option: current.rowData && current.optionIndex >= 0 ? ((current.rowData[current.optionIndex] !== undefined && current.rowData[current.optionIndex] !== null) ? current.rowData[current.optionIndex] : null) : null
        objectName: "swapChosenToken"
        tokenName: (current.option?.name !== undefined && current.option?.name !== null) ? current.option?.name : ""
        tokenSymbol: (current.option?.symbol !== undefined && current.option?.symbol !== null) ? current.option?.symbol : ""
        tokenImageUrl: (current.option?.icon !== undefined && current.option?.icon !== null) ? current.option?.icon : ""
        showSymbol: ((current.option?.name !== undefined && current.option?.name !== null) ? current.option?.name : "") === ""
    }
}
