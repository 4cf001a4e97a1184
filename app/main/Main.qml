import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Main

// The application frame: its background, the router's pages, then the
// sheets, then the toasts over everything. Keys that no control inside took
// come up to it: the window's close, back and play keys.
FocusScope {
    id: root

    required property AppRouter router

    focus: true

    AppKeys {
        id: appKeys
        window: root.Window.window
    }

    Keys.onPressed: (event) => {
        event.accepted = appKeys.keyPressed(event.key, event.modifiers, event.isAutoRepeat)
    }

    // A popup that took the focus gives it to the window's root item as it
    // closes, not back to the frame: the keys would then reach no page and
    // not this frame either (Back from a page the popup opened did nothing).
    // Once the popup is done with its own focus changes.
    Timer {
        id: reclaimFocus
        interval: 0
        onTriggered: {
            const window = root.Window.window
            if (window && window.activeFocusItem === window.contentItem)
                FFKeyboard.forceFocusQuietly(root)
        }
    }
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() { reclaimFocus.restart() }
    }

    // Whatever takes the focus out of sight in a scrolling page, list or
    // sheet (a form's next field below the fold) scrolls into view, on every
    // page alike.
    FFFocusReveal {
        objectName: "frameFocusReveal"
        active: true
        margin: 16
    }


    // Seen only around a top page that leaves part of the window unpainted;
    // under one that paints all of itself it would only be overdrawn, which
    // a software renderer pays for in full.
    Rectangle {
        objectName: "frameBackground"
        anchors.fill: parent
        visible: !rootNavigator.topPageOpaque
        color: FFTheme.primaryBackground
        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.Linear } }
    }

    PageStackView {
        id: rootNavigator
        objectName: "rootNavigator"
        anchors.fill: parent
        stack: root.router.rootStack
        sheetLayer: sheetHost

        NavigationTarget { name: "rootNavigator" }
    }

    SheetHost {
        id: sheetHost
        objectName: "sheetHost"
        anchors.fill: parent
    }

    BottomSnackBarHost {
        objectName: "bottomSnackBarHost"
        anchors.fill: parent
    }

    ToastHost {
        id: toastHost
        objectName: "toastHost"
        anchors.fill: parent

        NavigationTarget { name: "toastHost" }
    }
}
