import QtQuick
import Ondrix

// Stands in for the navigation shell until its frame exists: shows the page
// on top of the current branch; every branch keeps its own stack.
Item {
    id: shell
    objectName: "shellPlaceholder"

    required property AppRouter router

    Repeater {
        model: shell.router.navigationShell.branchCount
        delegate: PageStackView {
            required property int index
            objectName: "branchStack" + index
            anchors.fill: parent
            stack: shell.router.navigationShell.branchStack(index)
            visible: index === shell.router.currentBranchIndex
        }
    }
}
