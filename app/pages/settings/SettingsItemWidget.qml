import QtQuick
import Ondrix.Kit
import Ondrix.Common

// One row of the settings lists: an icon, the title and a forward arrow. A
// destructive row is red with a white arrow, whatever its selection; a
// selected row has the input-field background.
Item {
    id: root

    property string title
    property bool destructive: false
    property bool selected: false
    property string iconName
    // Set while the hub's tour points at this row.
    property string tourKey
    readonly property alias titleText: label
    readonly property alias tapArea: tap

    signal tapped()

    implicitHeight: 52

    Rectangle {
        objectName: "settingsRowBackground"
        anchors.fill: parent
        radius: height / 2
        color: root.destructive ? FFTheme.prominentRed
               : root.selected ? FFTheme.inputFieldBackground
               : GlobalConstants.isLargeScreen ? FFTheme.background19Transparent : FFTheme.background1B
    }
    FFTapArea {
        id: tap
        objectName: "settingsRowTap"
        anchors.fill: parent
        ringRadius: height / 2
        onActivated: root.tapped()
    }
    Row {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 16
        spacing: 14
        FFIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: 20
            color: FFTheme.primaryText
        }
        FFText {
            id: label
            objectName: "settingsRowTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 20 - 20 - 2 * parent.spacing
            elide: Text.ElideRight
            maximumLineCount: 1
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { "fontSize": GlobalConstants.isLargeScreen ? 14 : 16, "fontWeight": 300 })
            text: root.title
        }
        FFIcon {
            objectName: "settingsRowArrow"
            anchors.verticalCenter: parent.verticalCenter
            name: "ri-arrow-right-s-line"
            size: 20
            color: root.destructive ? "white" : FFTheme.tertiary
        }
    }
}
