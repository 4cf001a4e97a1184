import QtQuick
import Ondrix.Kit
import Ondrix.Common

// The open panels of SheetPresenter, top last: a side sheet sliding in from
// the right at the bottom right of the window (or from the left at the
// bottom left, when it asks), or a bottom sheet rising from
// the bottom edge, each over a dimming barrier whose tap dismisses it. The root
// places this view over the pages, filling the window. Sheets and pages form
// one stack: a page pushed from a sheet comes into this view above it (the
// root navigator puts it here), and the sheet it covers keeps out of sight,
// input and focus until that page goes.
Item {
    id: host
    objectName: "sheetHost"

    // Open layers by sheet id.
    property var layers: ({})

    component SheetLayer: FocusScope {
        id: layer

        // Read by Dropup.close() from inside the content; null once the panel is gone.
        property DropupRoute dropupRoute: null
        property int sheetId: 0
        property bool side: false
        // A dialog centred over the window, fading in.
        property bool dialog: false
        // A side sheet at the left edge (the play queue's).
        property bool fromLeft: false
        property real panelWidth: 0
        property real panelHeight: 0
        property Item unfocusNode: null
        property int enterMs: 200
        property int exitMs: 200
        property real cornerRadius: 0
        property real barrierOpacity: 0.54
        property bool shown: false
        property bool closing: false
        // Where the focus was before the panel took it; it goes back there.
        property Item previousFocus: null
        // What the content says of itself: one that paints all of its box
        // hides what lies wholly under the panel once it is in place.
        property FFPageTraits contentTraits: null
        // A page pushed while this panel was on top stands over it.
        readonly property bool covered: ((CurrentRouter.router?.topPageAboveSheet !== undefined && CurrentRouter.router?.topPageAboveSheet !== null) ? CurrentRouter.router?.topPageAboveSheet : 0) >= layer.sheetId
        readonly property bool onTop: layer.shown && !layer.closing && !layer.covered
        readonly property alias contentArea: contentArea
        readonly property alias panel: panel

        function leave() {
            if (closing)
                return
            // The focus goes back before the panel stops taking input, which drops it.
            // One gone from sight meanwhile (a menu row, a list reloaded)
            // leaves it to the page beneath, where its focus was.
            if (activeFocus && previousFocus && previousFocus.visible)
                FFKeyboard.forceFocusQuietly(previousFocus)
            closing = true
            shown = false
            removal.start()
        }

        anchors.fill: parent
        z: sheetId
        // A leaving panel takes no more input: a tap while it slides away
        // reaches what it uncovers, never one of its rows.
        enabled: !closing && !covered
        visible: !covered
        // Uncovered again (the page over it went back): the panel takes the
        // focus back, inside it where it was.
        onCoveredChanged: {
            if (!layer.covered && layer.shown && !layer.closing)
                layer.forceActiveFocus()
        }

        Keys.onEscapePressed: {
            if (layer.dropupRoute)
                layer.dropupRoute.dismiss()
        }
        // The panel takes the focus when it opens; Tab and Shift+Tab cycle
        // through its controls and never reach the page beneath.
        FFFocusTrap {
            objectName: "sheetFocusTrap"
            active: layer.onTop
        }
        // A control the focus reaches below the panel's fold scrolls up into view.
        FFFocusReveal {
            objectName: "sheetFocusReveal"
            active: layer.onTop
        }
        // Escape from outside the panel too (the focus elsewhere): the top panel goes.
        FFEscapeTarget {
            objectName: "sheetEscape"
            active: layer.onTop
            onDismissRequested: {
                if (layer.dropupRoute)
                    layer.dropupRoute.dismiss()
            }
        }

        Rectangle {
            id: barrier
            objectName: "sheetBarrier"
            anchors.fill: parent
            color: "black"
            opacity: layer.shown ? layer.barrierOpacity : 0
            Behavior on opacity {
                NumberAnimation { duration: layer.shown ? layer.enterMs : layer.exitMs }
            }

            MouseArea {
                anchors.fill: parent
                enabled: !layer.closing
                onClicked: {
                    if (layer.dropupRoute)
                        layer.dropupRoute.dismiss()
                }
                // The wheel over the panel (its content at an end, or not
                // scrolling) or over the dimmed page stops here: the page
                // under the sheet keeps its place.
                onWheel: (wheel) => { wheel.accepted = true }
            }
        }

        Item {
            id: panel
            objectName: "sheetPanel"
            width: layer.side || layer.dialog ? layer.panelWidth : layer.width
            height: layer.panelHeight
            x: layer.dialog ? (layer.width - width) / 2
               : !layer.side ? 0
               : layer.fromLeft ? (layer.shown ? 0 : -width)
               : (layer.shown ? layer.width - width : layer.width)
            y: layer.dialog ? (layer.height - height) / 2
               : layer.side ? layer.height - height : (layer.shown ? layer.height - height : layer.height)
            opacity: !layer.dialog || layer.shown ? 1 : 0
            FFCover.opaque: layer.shown && !layer.closing && layer.contentTraits !== null && layer.contentTraits.paintsWholePage
            Behavior on opacity {
                enabled: layer.dialog
                NumberAnimation { duration: layer.shown ? layer.enterMs : layer.exitMs }
            }

            Behavior on x {
                enabled: layer.side
                NumberAnimation {
                    duration: layer.shown ? layer.enterMs : layer.exitMs
                    easing.type: Easing.OutCubic
                }
            }
            Behavior on y {
                enabled: !layer.side && !layer.dialog
                NumberAnimation {
                    duration: layer.shown ? layer.enterMs : layer.exitMs
                    easing.type: Easing.OutCubic
                }
            }

            // Side sheet: the corners away from its edge rounded, the others square.
            Rectangle {
                visible: layer.side
                anchors.fill: parent
                radius: layer.cornerRadius
                color: FFTheme.primaryBackground
            }
            Rectangle {
                visible: layer.side
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                x: layer.fromLeft ? 0 : parent.width - width
                width: Math.min(parent.width, layer.cornerRadius)
                color: FFTheme.primaryBackground
            }

            // Taps that no control of the content takes stay on the panel; on a
            // bottom sheet they move the focus away from an open text field.
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    if (!layer.side && layer.unfocusNode)
                        layer.unfocusNode.forceActiveFocus()
                }
            }

            Item {
                id: contentArea
                objectName: "sheetContent"
                anchors.fill: parent
            }
        }

        Timer {
            id: removal
            interval: layer.exitMs
            onTriggered: layer.destroy()
        }
    }

    Component {
        id: layerComponent
        SheetLayer {}
    }

    function openLayer(route) {
        if (!route || host.layers[route.sheetId] !== undefined)
            return
        const layer = layerComponent.createObject(host, {
            dropupRoute: route,
            sheetId: route.sheetId,
            side: route.sideSheet,
            dialog: route.dialog,
            fromLeft: route.fromLeft,
            panelWidth: route.width,
            panelHeight: route.height,
            unfocusNode: route.unfocusNode,
            enterMs: route.enterMs,
            exitMs: route.exitMs,
            cornerRadius: route.cornerRadius,
            barrierOpacity: route.barrierOpacity
        })
        host.layers[route.sheetId] = layer

        // A sheet by name is made through the registry, which reports a name it refuses.
        const component = route.component ? route.component
                        : route.view.length > 0 ? ViewRegistry.componentFor(route.view, host)
                        : Qt.createComponent(route.source, Component.PreferSynchronous)
        if (!component) {
            route.dismiss()
            return
        }
        if (component.status !== Component.Ready) {
            console.warn("Sheet content cannot be shown:", component.errorString())
            route.dismiss()
            return
        }
        const content = component.createObject(layer.contentArea, route.properties)
        if (!content) {
            console.warn("Sheet content cannot be shown:", component.errorString())
            route.dismiss()
            return
        }
        content.anchors.fill = layer.contentArea
        layer.contentTraits = ViewRegistry.pageTraits(content)
        // Content may close its panel while it is being made.
        if (layer.closing)
            return
        // The control whose tap or Enter opened it, else wherever the focus was.
        const opener = FFKeyboard.lastActivated(host)
        layer.previousFocus = opener !== null ? opener : host.Window.activeFocusItem
        layer.forceActiveFocus()
        layer.shown = true
    }

    function closeLayer(route) {
        const layer = host.layers[route.sheetId]
        if (layer === undefined)
            return
        delete host.layers[route.sheetId]
        layer.leave()
    }

    Connections {
        target: SheetPresenter
        function onSheetOpened(route) { host.openLayer(route) }
        function onSheetClosed(route) { host.closeLayer(route) }
    }

    Component.onCompleted: {
        const open = SheetPresenter.sheets
        for (let i = 0; i < open.length; ++i)
            host.openLayer(open[i])
    }
}
