import QtQuick
import Ondrix.Kit
import Ondrix.Common

// A token picker of the swap screen: the kit's searchable drop-down whose
// menu rows are token rows (`tokens`, swapTokenOption values in the order of
// `options`), filtered a second after the search text last changed; the
// closed button draws `chosen`, by its name alone when it has one.
FFDropDown {
    id: picker

    property var tokens: []
    // A swapTokenOption, or null.
    property var chosen: null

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
        readonly property var option: picker.tokens[row.optionIndex] ?? null
        objectName: "swapMenuToken_" + (row.option?.id ?? "")
        tokenName: row.option?.name ?? ""
        tokenSymbol: row.option?.symbol ?? ""
        tokenImageUrl: row.option?.icon ?? ""
        showSymbol: true
    }
    currentDelegate: SwapTokenItemWidget {
        objectName: "swapChosenToken"
        tokenName: picker.chosen?.name ?? ""
        tokenSymbol: picker.chosen?.symbol ?? ""
        tokenImageUrl: picker.chosen?.icon ?? ""
        showSymbol: (picker.chosen?.name ?? "") === ""
    }
}
