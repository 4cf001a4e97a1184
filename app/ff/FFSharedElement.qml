import QtQuick
import Ondrix.Kit

// A shared element: its content, and, when a page with an element of the same
// tag has just gone (or still stands under this one), a flight of the content
// from the twin's place in the window to this one's, above the page.
Item {
    id: element

    property string tag
    property int flightDurationMs: 300
    default property alias content: holder.data
    readonly property bool flying: flight.running
    // The content's box (for tests): in flight, in window coordinates.
    readonly property alias contentBox: holder

    property bool arrived: false
    // Only an element that comes with its page flies; one shown later (the
    // other layout of a resized page) just stands in its place.
    readonly property double createdAt: Date.now()

    function windowRect() {
        const p = element.mapToItem(null, 0, 0)
        return Qt.rect(p.x, p.y, element.width, element.height)
    }
    function shown() { return element.visible && element.width > 0 && element.height > 0 && element.Window.window !== null }
    function update() {
        if (!element.tag.length || !element.shown())
            return
        if (!element.arrived) {
            element.arrived = true
            const from = Date.now() - element.createdAt < 1000 ? SharedElementFlights.takeSource(element.tag, element)
                                                                : undefined
            if (from !== undefined && from !== null && from.width > 0)
                element.fly(from)
        }
        if (!flight.running)
            SharedElementFlights.place(element.tag, element, element.windowRect())
    }
    function fly(from) {
        const to = element.windowRect()
        holder.parent = element.Window.contentItem
        holder.z = 1000
        holder.x = from.x
        holder.y = from.y
        holder.width = from.width
        holder.height = from.height
        fx.to = to.x
        fy.to = to.y
        fw.to = to.width
        fh.to = to.height
        flight.restart()
    }
    function land() {
        holder.parent = element
        holder.z = 0
        holder.x = 0
        holder.y = 0
        holder.width = Qt.binding(() => element.width)
        holder.height = Qt.binding(() => element.height)
        element.update()
    }

    onXChanged: update()
    onYChanged: update()
    onWidthChanged: update()
    onHeightChanged: update()
    onVisibleChanged: update()
    Component.onCompleted: settle.start()
    Component.onDestruction: SharedElementFlights.leave(element.tag, element)

    // Once the page has laid out: where the element stands is known then.
    Timer {
        id: settle
        interval: 0
        onTriggered: element.update()
    }

    Item {
        id: holder
        width: element.width
        height: element.height
    }

    ParallelAnimation {
        id: flight
        NumberAnimation { id: fx; target: holder; property: "x"; duration: element.flightDurationMs; easing.type: Easing.OutCubic }
        NumberAnimation { id: fy; target: holder; property: "y"; duration: element.flightDurationMs; easing.type: Easing.OutCubic }
        NumberAnimation { id: fw; target: holder; property: "width"; duration: element.flightDurationMs; easing.type: Easing.OutCubic }
        NumberAnimation { id: fh; target: holder; property: "height"; duration: element.flightDurationMs; easing.type: Easing.OutCubic }
        onFinished: element.land()
    }
}
