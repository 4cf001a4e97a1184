pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit

// One page stack of the router: every page of the stack stays alive, the top
// one shows. Each page is the view its row names, made through the registry.
// Sheets and pages form one stack: a page pushed while a sheet is open goes
// into `sheetLayer` (the host of the sheets), above that sheet and below
// any opened after it.
Item {
    id: stackView

    required property RouteStackModel stack
    // Where the pages pushed over a sheet go; without one they stay here.
    // A stack inside a page (a shell branch's) takes the layer of the
    // stack that page belongs to.
    property Item sheetLayer: null
    Component.onCompleted: {
        if (stackView.sheetLayer)
            return
        for (let p = stackView.parent; p; p = p.parent) {
            if (p instanceof PageStackEntry) {
                stackView.sheetLayer = Qt.binding(() => (p as PageStackEntry).sheetLayer)
                return
            }
        }
    }
    readonly property int count: pagesRepeater.count

    // The entry on top; null while the stack is empty.
    readonly property PageStackEntry topEntry: pagesRepeater.count > 0 ? pagesRepeater.itemAt(pagesRepeater.count - 1) as PageStackEntry : null
    // The page item on top; null while the stack is empty.
    readonly property Item topPage: topEntry ? topEntry.item : null
    // The top page says it paints all of itself (FFPage.paintsWholePage, as
    // a page scaffold does): whatever lies behind the stack is hidden.
    readonly property bool topPageOpaque: topEntry !== null && topEntry.traits !== null && topEntry.traits.paintsWholePage

    Repeater {
        id: pagesRepeater
        objectName: "pagesRepeater"
        model: stackView.stack
        delegate: PageStackEntry {
            stackHost: stackView
            sheetLayer: stackView.sheetLayer
            stackCount: stackView.count
        }
    }
}
