import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The shell's branch navigators, one layer each in branch order; one branch
// shows at a time and a change of `currentIndex` animates as the container's
// state says. Idle branches keep their pages.
Item {
    id: container

    property int currentIndex: 0
    // The router whose branch stacks the layers show.
    property AppRouter router: null
    readonly property alias transition: transitionState

    clip: true

    AnimatedStatefulShellBranchContainerState {
        id: transitionState
        currentIndex: container.currentIndex
        branchCount: container.router ? container.router.navigationShell.branchCount : 0
    }

    onWidthChanged: transitionState.reportBranchSize(width, height)
    onHeightChanged: transitionState.reportBranchSize(width, height)
    Component.onCompleted: transitionState.reportBranchSize(width, height)

    Repeater {
        id: layers
        model: transitionState.branchCount

        delegate: Item {
            id: branchLayer

            required property int index
            // The repeater puts the layers into the container.
            readonly property AnimatedStatefulShellBranchContainer host: branchLayer.parent as AnimatedStatefulShellBranchContainer
            // Until the layer is in the container: hidden, idle.
            property shellBranchLayer idleLook
            readonly property shellBranchLayer look: branchLayer.host && branchLayer.index < branchLayer.host.transition.layers.length
                                                ? branchLayer.host.transition.layers[branchLayer.index] : branchLayer.idleLook
            readonly property alias navigator: navigator

            objectName: "branchLayer" + index
            width: (branchLayer.host?.width !== undefined && branchLayer.host?.width !== null) ? branchLayer.host?.width : 0
            height: (branchLayer.host?.height !== undefined && branchLayer.host?.height !== null) ? branchLayer.host?.height : 0
            x: branchLayer.look.slideX * width
            opacity: branchLayer.look.fade
            // Only the entering and the leaving branch can be seen.
            visible: branchLayer.look.shown
            enabled: branchLayer.look.acceptsInput

            PageStackView {
                id: navigator
                objectName: "branchStack" + branchLayer.index
                anchors.fill: parent
                stack: branchLayer.host?.router ? branchLayer.host.router.branchStackAt(branchLayer.index) : null
            }
        }
    }
}
