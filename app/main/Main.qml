import QtQuick
import Ondrix.Kit
import Ondrix.Common

// The application frame: the router's pages, then the sheets, then the toasts
// over everything.
Rectangle {
    id: root

    required property AppRouter router

    color: FFTheme.primaryBackground
    Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.Linear } }

    PageStackView {
        id: rootNavigator
        objectName: "rootNavigator"
        anchors.fill: parent
        stack: root.router.rootStack

        NavigationTarget { name: "rootNavigator" }
    }

    SheetHost {
        objectName: "sheetHost"
        anchors.fill: parent
    }

    ToastHost {
        id: toastHost
        objectName: "toastHost"
        anchors.fill: parent

        NavigationTarget { name: "toastHost" }
    }
}
