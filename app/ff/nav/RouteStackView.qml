import QtQuick
import Ondrix

// One page stack of the router. Every page of the stack stays alive while it
// is on the stack; only the top one is shown and takes input.
Item {
    id: view

    property RouteStackModel model: null
    // The top page's item, for tests and measurements.
    readonly property Item currentItem: pages.count > 0 && pages.itemAt(pages.count - 1)
                                        ? pages.itemAt(pages.count - 1).item : null

    clip: true

    Repeater {
        id: pages
        model: view.model

        delegate: Loader {
            required property int index
            required property url pageUrl
            required property var pageProperties
            required property int pageKey

            width: view.width
            height: view.height
            visible: index === pages.count - 1
            enabled: visible
            asynchronous: false

            Component.onCompleted: setSource(pageUrl, pageProperties)
            // Parameters loaded after the page was made give it afresh.
            onPagePropertiesChanged: setSource(pageUrl, pageProperties)
        }
    }
}
