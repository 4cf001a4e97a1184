import QtQuick
import Ondrix.Kit

// One row of a page stack (PageStackView): the page its view makes, kept
// alive while the row is in the stack; a framed one placed into the shell
// page's frame.
FocusScope {
    id: entry
    // The stack this entry belongs to, and what of it the entry follows.
    property Item stackHost: null
    property int stackCount: 0
    property FFPageTraits shellTraits: null
    property bool stackTopFramed: false
    // The shell's page was made, and goes with this entry.
    signal shellMade(Item page, FFPageTraits traits)
    signal shellGone(Item page)
    required property int index
    required property string view
    required property var pageProperties
    required property bool isShell
    required property bool framed
    // The page made for this row; null when its view was refused.
    property Item item: null
    property FFPageTraits traits: null
    readonly property Item host: entry.framed && entry.shellTraits ? entry.shellTraits.framedPageHost : null
    readonly property bool onTop: entry.index === entry.stackCount - 1

    // The repeater puts every entry into the stack; a framed one moves
    // into the shell's frame, and back when the shell goes first.
    function place() { if (entry.stackHost) entry.parent = entry.host ? entry.host : entry.stackHost }
    onHostChanged: place()
    // `view` here is the row's own property; the stack is `stackHost`.
    width: entry.parent ? entry.parent.width : 0
    height: entry.parent ? entry.parent.height : 0
    // The shell stays on screen under a framed page.
    visible: entry.onTop || (entry.isShell && entry.stackTopFramed)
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
        const pageItem = page as Item
        if (!pageItem) {
            console.warn("Page", entry.view, "is no item")
            page.destroy()
            return
        }
        pageItem.anchors.fill = entry
        entry.traits = ViewRegistry.pageTraits(pageItem)
        entry.item = pageItem
        if (entry.isShell) {
            entry.traits.framedPageShown = Qt.binding(() => entry.stackTopFramed)
            entry.shellMade(pageItem, entry.traits)
        }
    }
    Component.onDestruction: {
        if (entry.isShell)
            entry.shellGone(entry.item)
    }
}
