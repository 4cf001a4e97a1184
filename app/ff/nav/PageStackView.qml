import QtQuick
import Ondrix.Kit

// One page stack of the router: every page of the stack stays alive, the top
// one shows. Each page is the view its row names, made through the registry.
Item {
    id: stackView

    required property RouteStackModel stack
    readonly property int count: pagesRepeater.count

    // The page item on top; null while the stack is empty.
    readonly property Item topPage: pagesRepeater.count > 0 && pagesRepeater.itemAt(pagesRepeater.count - 1)
                                    ? pagesRepeater.itemAt(pagesRepeater.count - 1).item : null
    // The top page says it paints all of itself (a page scaffold does):
    // whatever lies behind the stack is hidden.
    readonly property bool topPageOpaque: topPage !== null && topPage.paintsWholePage === true

    Repeater {
        id: pagesRepeater
        objectName: "pagesRepeater"
        model: stackView.stack

        delegate: FocusScope {
            id: entry
            required property int index
            required property string view
            required property var pageProperties
            // The page made for this row; null when its view was refused.
            property Item item: null

            // `view` here is the row's own property; the stack is `stackView`.
            width: stackView.width
            height: stackView.height
            visible: index === pagesRepeater.count - 1
            focus: visible

            Component.onCompleted: {
                // A refused view is reported by the registry; the row stays empty.
                const component = ViewRegistry.componentFor(entry.view, entry)
                if (!component)
                    return
                const page = component.createObject(entry, entry.pageProperties)
                if (!page) {
                    console.warn("Page", entry.view, "cannot be made:", component.errorString())
                    return
                }
                page.anchors.fill = entry
                entry.item = page
            }
        }
    }
}
