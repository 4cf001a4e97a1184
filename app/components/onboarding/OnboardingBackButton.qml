import QtQuick
import Ondrix

// The round back button of the onboarding screens: at the end of the frame it
// runs `action` when one is given, else pops the current route, or goes to
// "/" when nothing lies below.
Item {
    id: root

    property var action: null

    implicitWidth: 42
    implicitHeight: 42

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: FFTheme.background20
    }
    FFIcon {
        anchors.centerIn: parent
        name: "ri-arrow-left-line"
        size: 22
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: Qt.callLater(root.goBack)
    }

    function goBack() {
        if (typeof root.action === "function") {
            root.action()
            return
        }
        if (AppState.goRouter)
            AppState.goRouter.safePop()
    }
}
