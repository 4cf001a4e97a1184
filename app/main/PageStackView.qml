import QtQuick
import Ondrix

// One page stack of the router: every page of the stack stays alive, the top
// one shows.
Item {
    id: view

    required property RouteStackModel stack
    readonly property int count: pagesRepeater.count

    // The page item on top; null while the stack is empty.
    readonly property Item topPage: pagesRepeater.count > 0 && pagesRepeater.itemAt(pagesRepeater.count - 1)
                                    ? pagesRepeater.itemAt(pagesRepeater.count - 1).item : null

    Repeater {
        id: pagesRepeater
        objectName: "pagesRepeater"
        model: view.stack

        delegate: Loader {
            id: entry
            required property int index
            required property url pageUrl
            required property var pageProperties

            width: view.width
            height: view.height
            visible: index === pagesRepeater.count - 1
            focus: visible

            Component.onCompleted: entry.setSource(entry.pageUrl, entry.pageProperties)
        }
    }
}
