import QtQuick
import Ondrix.Kit

// Stands in for a screen that is not built yet: shows the route's name, its
// location and the parameters the screen would be given.
Rectangle {
    id: page

    property string routeName: ""
    property string pageName: ""
    property string location: ""
    // [{ name, value }] in the screen's parameter order, values as text.
    property var parameters: []

    color: FFTheme.primaryBackground
    implicitWidth: 480
    implicitHeight: column.implicitHeight + 48

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 24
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
                width: column.width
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
