import QtQuick
import Ondrix.Kit

// One page stack of the router: every page of the stack stays alive, the top
// one shows. Each page is the view its row names, made through the registry.
// A framed page (a top-level page pushed over the shell) is placed into the
// shell page's `framedPageHost`, so the shell's frame stays around it.
Item {
    id: stackView

    required property RouteStackModel stack
    readonly property int count: pagesRepeater.count

    // The entry on top; null while the stack is empty.
    readonly property Item topEntry: pagesRepeater.count > 0 ? pagesRepeater.itemAt(pagesRepeater.count - 1) : null
    // The page item on top; null while the stack is empty.
    readonly property Item topPage: topEntry ? topEntry.item : null
    // The top page shows inside the shell's frame.
    readonly property bool topFramed: topEntry !== null && topEntry.framed
    // The top page says it paints all of itself (a page scaffold does):
    // whatever lies behind the stack is hidden. A framed page lies inside
    // the shell, which paints all of itself.
    readonly property bool topPageOpaque: topFramed ? shellPage !== null && shellPage.paintsWholePage === true
                                                    : topPage !== null && topPage.paintsWholePage === true
    // The shell's page while the stack holds it.
    property Item shellPage: null

    Repeater {
        id: pagesRepeater
        objectName: "pagesRepeater"
        model: stackView.stack

        delegate: FocusScope {
            id: entry
            required property int index
            required property string view
            required property var pageProperties
            required property bool isShell
            required property bool framed
            // The page made for this row; null when its view was refused.
            property Item item: null
            readonly property Item host: framed && stackView.shellPage && stackView.shellPage.framedPageHost
                                         ? stackView.shellPage.framedPageHost : null
            readonly property bool onTop: index === pagesRepeater.count - 1

            // The repeater puts every entry into the stack; a framed one moves
            // into the shell's frame, and back when the shell goes first.
            function place() { entry.parent = entry.host ? entry.host : stackView }
            onHostChanged: place()
            // `view` here is the row's own property; the stack is `stackView`.
            width: parent ? parent.width : 0
            height: parent ? parent.height : 0
            // The shell stays on screen under a framed page.
            visible: onTop || (isShell && stackView.topFramed)
            // A page shown takes the focus, except from a field outside it
            // that the user is typing in: the header's search opens discover
            // after the first letters, and the rest must still reach the
            // field. The page takes it once the typing is over.
            function typingOutside() {
                const typing = Window.activeFocusItem
                if (!typing || !(typing instanceof TextInput || typing instanceof TextEdit))
                    return false
                for (let p = typing; p; p = p.parent) {
                    if (p === entry)
                        return false
                }
                return true
            }
            // Set while the page waits for the typing outside it to end.
            property bool focusHeldBack: false
            function takeFocus() {
                entry.focusHeldBack = entry.visible && entry.typingOutside()
                entry.focus = entry.visible && !entry.focusHeldBack
            }
            onVisibleChanged: takeFocus()
            Connections {
                target: entry.focusHeldBack ? entry.Window.window : null
                function onActiveFocusItemChanged() {
                    if (!entry.typingOutside())
                        entry.takeFocus()
                }
            }

            Component.onCompleted: {
                place()
                takeFocus()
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
                if (entry.isShell) {
                    stackView.shellPage = page
                    if (page.framedPageShown !== undefined)
                        page.framedPageShown = Qt.binding(() => stackView.topFramed)
                }
            }
            Component.onDestruction: {
                if (entry.isShell && stackView.shellPage === entry.item)
                    stackView.shellPage = null
            }
        }
    }
}
