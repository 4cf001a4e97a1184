import QtQuick
import QtQuick.Layouts
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The frame around the six branch navigators. Large windows: side bar, header
// bar, branch area and the desktop player below. Narrow windows: the header
// bar, the branch area and the bottom navigation bar, with the floating
// player, its collapsed bubble and the drop target that hides it. Pages of
// the top-level routes cover the whole frame (the root navigator pushes
// them over it).
Item {
    id: frame
    objectName: "shellFrame"

    readonly property AppRouter router: CurrentRouter.router
    readonly property StatefulNavigationShell navigationShell: router && router.shellBuilt ? router.navigationShell : null
    readonly property alias frameState: frameState
    readonly property alias branchContainer: branchContainer
    readonly property alias sidebar: sidebar
    readonly property alias headerBar: headerBar
    readonly property alias bottomNavigationBar: bottomNavigationBar
    // Its background fills the frame: the application frame need not paint behind it.
    FFPage.paintsWholePage: true

    ScaffoldWithNavigationBarState {
        id: frameState
        frame: frame
        trashTarget: trashSlot
        mobileBottomPlayer: mobilePlayerLoader.status === Loader.Ready ? mobilePlayerGestures : null
    }

    Rectangle {
        anchors.fill: parent
        color: FFTheme.primaryBackground
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DesktopWindowTitleBarWidget {
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
        }

        // The inner frame: side bar and page area.
        Item {
            id: innerFrame
            Layout.fillWidth: true
            Layout.fillHeight: true

            RowLayout {
                anchors.fill: parent
                spacing: 0

                DesktopSidebarWidget {
                    id: sidebar
                    Layout.fillHeight: true
                    Layout.preferredWidth: implicitWidth
                }

                ShellPageArea {
                    id: pageArea
                    objectName: "pageArea"
                    frameState: frameState
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 0

                        DesktopHeaderBarWidget {
                            id: headerBar
                            Layout.fillWidth: true
                            Layout.preferredHeight: implicitHeight
                            // A shell that goes (signing out) leaves no header behind.
                            Component.onDestruction: ToastPresenter.topInset = 0
                        }

                        // Toasts rest below the header, clear of its buttons.
                        Binding {
                            target: ToastPresenter
                            property: "topInset"
                            value: innerFrame.y + headerBar.y + headerBar.height
                            when: headerBar.visible
                        }

                        Item {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.bottomMargin: pageArea.bubbleClearance

                            AnimatedStatefulShellBranchContainer {
                                id: branchContainer
                                objectName: "branchContainer"
                                anchors.fill: parent
                                router: frame.router
                                currentIndex: frame.navigationShell ? frame.navigationShell.currentIndex : 0
                            }
                        }
                    }

                    // The collapsed player, dragged about the page area; made
                    // anew when its key changes.
                    Repeater {
                        model: frameState.showCollapsedPlayer ? [frameState.floatingPlayerKey] : []

                        delegate: Item {
                            id: bubble
                            objectName: "collapsedPlayerBubble"
                            // The repeater puts the bubble into the page area.
                            readonly property ShellPageArea area: bubble.parent as ShellPageArea
                            readonly property ScaffoldWithNavigationBarState frameState: (bubble.area?.frameState !== undefined && bubble.area?.frameState !== null) ? bubble.area?.frameState : null
                            width: 55
                            height: 55
                            x: (bubble.frameState?.collapsedPlayerInitialX !== undefined && bubble.frameState?.collapsedPlayerInitialX !== null) ? bubble.frameState?.collapsedPlayerInitialX : 0
                            y: (bubble.frameState?.collapsedPlayerInitialY !== undefined && bubble.frameState?.collapsedPlayerInitialY !== null) ? bubble.frameState?.collapsedPlayerInitialY : 0
                            visible: !((bubble.frameState?.collapsedPlayerOffstage !== undefined && bubble.frameState?.collapsedPlayerOffstage !== null) ? bubble.frameState?.collapsedPlayerOffstage : false)

                            Component.onCompleted: {
                                x = (bubble.frameState?.collapsedPlayerInitialX !== undefined && bubble.frameState?.collapsedPlayerInitialX !== null) ? bubble.frameState?.collapsedPlayerInitialX : 0
                                // As far from the area's bottom as from its right
                                // edge: the page container's height leaves out the header.
                                y = bubble.area ? Math.max(0, bubble.area.height - bubble.height - 11) : 0
                                bubble.keepClear()
                            }
                            Component.onDestruction: if (bubble.area) bubble.area.bubbleClearance = 0
                            onYChanged: if (!bubbleDrag.active) bubble.keepClear()
                            // Resting in the area's bottom band (where it first shows),
                            // the pages end above it; dragged up over the page, they
                            // take the whole area again. Not while it is dragged (the
                            // page would follow the finger), nor while a sheet keeps
                            // it off stage (the page under the sheet stays as it is).
                            function keepClear() {
                                if (!bubble.area)
                                    return
                                const room = bubble.area.height - bubble.y
                                bubble.area.bubbleClearance = room <= 2 * bubble.height ? room : 0
                            }

                            MobileCollapsedPlayerWidget {
                                anchors.fill: parent
                            }

                            DragHandler {
                                id: bubbleDrag
                                target: bubble
                                onActiveChanged: if (!active) bubble.keepClear()
                                xAxis.minimum: 0
                                xAxis.maximum: ((bubble.area?.width !== undefined && bubble.area?.width !== null) ? bubble.area?.width : 0) - bubble.width
                                yAxis.minimum: (bubble.frameState?.topInset !== undefined && bubble.frameState?.topInset !== null) ? bubble.frameState?.topInset : 0
                                yAxis.maximum: ((bubble.area?.height !== undefined && bubble.area?.height !== null) ? bubble.area?.height : 0) - bubble.height - ((bubble.frameState?.bottomInset !== undefined && bubble.frameState?.bottomInset !== null) ? bubble.frameState?.bottomInset : 0)
                            }
                        }
                    }
                }
            }

            // Drop target that hides the player, at the top centre; an empty
            // box in its place when the player is not held.
            Item {
                id: trashSlot
                objectName: "playerTrashTarget"
                anchors.horizontalCenter: parent.horizontalCenter
                y: frameState.topInset
                width: frameState.showTrashTarget ? frameState.trashTargetWidth : 0
                height: frameState.showTrashTarget ? frameState.trashTargetHeight : 0
                z: 10

                Rectangle {
                    anchors.fill: parent
                    visible: frameState.showTrashTarget
                    radius: frameState.trashTargetRadius
                    color: FFTheme.darkerPrimaryTransparent

                    Row {
                        anchors.centerIn: parent
                        spacing: 15

                        FFIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "ri-delete-bin-6-line"
                            size: frameState.trashIconSize
                            color: "white"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Drag player here to hide"
                            font.family: "RocGrotesk"
                            font.pixelSize: 16
                            font.weight: 300
                            color: "white"
                        }
                    }
                }
            }
        }

        // Bottom bar slot: the desktop players, or the narrow-window
        // navigation bar (not while a bottom sheet is up).
        Item {
            id: bottomSlot
            objectName: "bottomBarSlot"
            Layout.fillWidth: true
            Layout.preferredHeight: frameState.bottomSlot === ScaffoldWithNavigationBarState.MobileBottomNavigationBar
                ? bottomNavigationBar.implicitHeight : (playerSlot.item ? (playerSlot.item as Item).implicitHeight : 0)

            // The desktop player of the moment: the bar, or the full-screen
            // player in the frame's place; none with the navigation bar.
            Loader {
                id: playerSlot
                objectName: "desktopPlayerSlot"
                anchors.fill: parent
                sourceComponent: frameState.bottomSlot === ScaffoldWithNavigationBarState.DesktopBottomPlayer
                    ? desktopBottomPlayer
                    : frameState.bottomSlot === ScaffoldWithNavigationBarState.DesktopFullScreenPlayer
                      ? desktopFullScreenPlayer : null
            }
            Component {
                id: desktopBottomPlayer
                DesktopBottomPlayerWidget {}
            }
            Component {
                id: desktopFullScreenPlayer
                DesktopFullScreenPlayerWidget {}
            }

            BottomNavBarWidget {
                id: bottomNavigationBar
                anchors.fill: parent
                visible: bottomNavigationBar.shown && frameState.bottomSlot === ScaffoldWithNavigationBarState.MobileBottomNavigationBar
            }
        }
    }

    // The draggable player of narrow windows, its bottom edge
    // mobileBottomPlayerPositionY above the frame's bottom.
    Item {
        id: floatingLayer
        objectName: "mobilePlayerLayer"
        anchors.fill: parent
        anchors.topMargin: frameState.topInset
        // Above the navigation bar.
        anchors.bottomMargin: frameState.bottomInset + bottomSlot.height
        visible: frameState.mobileBottomPlayerVisible
        clip: true
        z: 5

        Item {
            id: mobilePlayerGestures
            objectName: "mobilePlayer"
            visible: frameState.showMobileBottomPlayer
            width: floatingLayer.width
            height: mobilePlayerLoader.item ? (mobilePlayerLoader.item as Item).implicitHeight : 0
            y: floatingLayer.height - height - frameState.mobileBottomPlayerPositionY
            opacity: frameState.showMobileBottomPlayer ? 1 : 0
            scale: frameState.showMobileBottomPlayer ? 1 : 0.5

            Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.InOutCubic } }
            Behavior on scale { NumberAnimation { duration: 500; easing.type: Easing.InOutCubic } }

            Loader {
                id: mobilePlayerLoader
                width: parent.width
                active: frameState.showMobileBottomPlayer
                sourceComponent: MobileBottomPlayerWidget {}
            }

            DragHandler {
                id: playerDrag
                target: null
                xAxis.enabled: false
                property real lastY: 0
                onActiveChanged: {
                    if (active) {
                        lastY = 0
                        frameState.onVerticalDragStart()
                    } else {
                        frameState.onRelease()
                    }
                }
                onTranslationChanged: {
                    if (!active)
                        return
                    const delta = translation.y - lastY
                    lastY = translation.y
                    frameState.onVerticalDragUpdate(delta)
                }
            }
            TapHandler {
                onLongPressed: frameState.onLongPress()
                onPressedChanged: {
                    if (!pressed && frameState.playerHeld && !playerDrag.active)
                        frameState.onRelease()
                }
            }
        }
    }
}
