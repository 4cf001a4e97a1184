import QtQuick
import Ondrix.Kit

// Stands in for a screen that is not built yet: shows the route's name, its
// location and the parameters the screen would be given, under a bar whose
// back button leaves it (the router's one back action).
Rectangle {
    id: page

    property string routeName: ""
    property string pageName: ""
    property string location: ""
    // [{ name, value }] in the screen's parameter order, values as text.
    property var parameters: []
    // It paints all of itself.
    FFPage.paintsWholePage: true
    readonly property AppRouter router: CurrentRouter.router
    readonly property alias backButton: backButton

    color: FFTheme.primaryBackground
    implicitWidth: 480
    implicitHeight: appBar.height + column.implicitHeight + 32

    Item {
        id: appBar
        objectName: "placeholderAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56

        Rectangle {
            id: backButton
            objectName: "placeholderBackButton"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 20
            visible: page.router !== null && page.router.canGoBack
            color: backHover.hovered ? FFTheme.background20 : "transparent"

            FFIcon {
                anchors.centerIn: parent
                name: "ri-arrow-left-line"
                size: 24
                color: FFTheme.primaryText
            }
            HoverHandler { id: backHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: page.router.back() }
        }
    }

    Column {
        id: column
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        anchors.topMargin: 8
        spacing: 8

        Text {
            objectName: "routeNameText"
            width: parent.width
            text: page.routeName.length > 0 ? page.routeName : page.pageName
            font.pixelSize: 24
            font.weight: Font.DemiBold
            color: FFTheme.primaryText
            elide: Text.ElideRight
        }

        Text {
            width: parent.width
            visible: page.pageName.length > 0 && page.routeName.length > 0
            text: page.pageName
            font.pixelSize: 14
            color: FFTheme.accentText
            elide: Text.ElideRight
        }

        Text {
            width: parent.width
            visible: page.location.length > 0
            text: page.location
            font.pixelSize: 13
            color: FFTheme.accentText
            wrapMode: Text.WrapAnywhere
        }

        Repeater {
            objectName: "parameterRepeater"
            model: page.parameters
            delegate: Text {
                required property var modelData
                width: parent ? parent.width : 0
                text: modelData.name + ": " + modelData.value
                font.pixelSize: 14
                color: FFTheme.primaryText
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 4
                elide: Text.ElideRight
            }
        }
    }
}
