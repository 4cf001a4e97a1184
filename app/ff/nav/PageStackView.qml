pragma ComponentBehavior: Bound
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
    readonly property PageStackEntry topEntry: pagesRepeater.count > 0 ? pagesRepeater.itemAt(pagesRepeater.count - 1) as PageStackEntry : null
    // The page item on top; null while the stack is empty.
    readonly property Item topPage: topEntry ? topEntry.item : null
    // The top page shows inside the shell's frame.
    readonly property bool topFramed: topEntry !== null && topEntry.framed
    // The top page says it paints all of itself (FFPage.paintsWholePage, as
    // a page scaffold does): whatever lies behind the stack is hidden. A
    // framed page lies inside the shell, which paints all of itself.
    readonly property bool topPageOpaque: topFramed ? shellTraits !== null && shellTraits.paintsWholePage
                                                    : topEntry !== null && topEntry.traits !== null && topEntry.traits.paintsWholePage
    // The shell's page while the stack holds it, and what it tells the stack.
    property Item shellPage: null
    property FFPageTraits shellTraits: null

    Repeater {
        id: pagesRepeater
        objectName: "pagesRepeater"
        model: stackView.stack
        delegate: PageStackEntry {
            stackHost: stackView
            stackCount: stackView.count
            shellTraits: stackView.shellTraits
            stackTopFramed: stackView.topFramed
            onShellMade: (page, traits) => {
                stackView.shellTraits = traits
                stackView.shellPage = page
            }
            onShellGone: page => {
                if (stackView.shellPage === page) {
                    stackView.shellPage = null
                    stackView.shellTraits = null
                }
            }
        }
    }
}
