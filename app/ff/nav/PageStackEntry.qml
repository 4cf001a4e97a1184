import QtQuick
import Ondrix.Kit

// One row of a page stack (PageStackView): the page its view makes, kept
// alive while the row is in the stack; one pushed over a sheet placed into
// the sheets' layer above that sheet.
FocusScope {
    id: entry
    // The stack this entry belongs to, and the layer of the sheets.
    property Item stackHost: null
    property Item sheetLayer: null
    property int stackCount: 0
    required property int index
    required property string view
    required property var pageProperties
    required property bool isShell
    required property int aboveSheet
    // The page made for this row; null when its view was refused.
    property Item item: null
    property FFPageTraits traits: null
    // A page that paints all of itself hides whatever it is drawn over (the
    // frame and its player bar under a page pushed over a sheet): their
    // endless animations stop while it shows.
    FFCover.opaque: entry.traits !== null && entry.traits.paintsWholePage
    // Over its sheet while that sheet is open; back in its stack once the
    // sheet has gone without it (a branch's page must not stay drawn over
    // the other branches).
    readonly property bool overOpenSheet: entry.aboveSheet > 0
                                          && ((CurrentRouter.router?.openSheetIds !== undefined && CurrentRouter.router?.openSheetIds !== null) ? CurrentRouter.router?.openSheetIds : []).indexOf(entry.aboveSheet) >= 0
    readonly property Item host: entry.overOpenSheet && entry.sheetLayer ? entry.sheetLayer : null
    readonly property bool onTop: entry.index === entry.stackCount - 1
    // A sheet opened after this page lies over it: the page keeps out of
    // the focus while it does.
    readonly property bool coveredBySheet: ((CurrentRouter.router?.topSheetId !== undefined && CurrentRouter.router?.topSheetId !== null) ? CurrentRouter.router?.topSheetId : 0) > entry.aboveSheet

    // The repeater puts every entry into the stack; one pushed over a sheet
    // moves into the sheets' layer, between that sheet and the next.
    function place() { if (entry.stackHost) entry.parent = entry.host ? entry.host : entry.stackHost }
    onHostChanged: place()
    z: entry.host ? entry.aboveSheet + 0.5 : 0
    // `view` here is the row's own property; the stack is `stackHost`.
    width: entry.parent ? entry.parent.width : 0
    height: entry.parent ? entry.parent.height : 0
    visible: entry.onTop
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
        // Back where it was inside the page, without scrolling to it.
        FFKeyboard.setFocusQuietly(entry, entry.visible && !entry.focusHeldBack && !entry.coveredBySheet)
    }
    onVisibleChanged: takeFocus()
    onCoveredBySheetChanged: {
        // Nothing of the page draws above a sheet over it: its menus and
        // pickers live in the window's overlay, so they close.
        if (entry.coveredBySheet)
            FFUtil.closePopupsIn(entry)
        // The sheet gives the focus back where it took it from.
        if (!entry.coveredBySheet && entry.visible && !entry.activeFocus && entry.Window.activeFocusItem === null)
            entry.takeFocus()
    }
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
    }
}
