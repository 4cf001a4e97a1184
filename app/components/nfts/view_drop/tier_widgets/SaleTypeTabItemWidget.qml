import QtQuick
import Ondrix.Kit
import Ondrix.Common

// One sale-type tab: its label in a pill with fully rounded ends, filled
// when selected, dimmer when it cannot be chosen. A tab that cannot be
// chosen says why instead of acting.
Rectangle {
    id: tab

    property string label
    property bool selected: false
    // Whether a tap chooses this tab.
    property bool selectable: true
    signal tapped()

    implicitWidth: Math.max(110, labelText.implicitWidth + 36)
    width: implicitWidth
    height: 40
    radius: height / 2
    color: tab.selected ? FFTheme.darkerPrimary : tab.selectable ? FFTheme.inputFieldBackground : FFTheme.background30

    FFText {
        id: labelText
        anchors.centerIn: parent
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": "white" })
        text: tab.label
    }
    FFTapArea {
        objectName: tab.objectName + "Tap"
        anchors.fill: parent
        ringRadius: tab.radius
        onActivated: {
            if (tab.selectable) {
                HapticFeedback.lightImpact()
                tab.tapped()
            } else {
                SnackBarHelper.showTemplatedSnackbar(SnackBarType.typeInfo,
                                                     tab.selected ? tab.label + " is the default sale type and unchangeable" : "Selection disabled",
                                                     "", 3000)
            }
        }
    }
}
