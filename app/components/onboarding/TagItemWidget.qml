import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The application's chip: a name that can be tapped, shown as chosen, or
// removed. It keeps nothing itself; its owner passes the name and the flags
// and rebuilds it when they change.
Item {
    id: root

    property string name
    property bool selected: false
    property bool alternateStyle: false
    property bool showRemoveIcon: false

    // A tap on the chip (not on its remove icon), and one on the remove icon.
    signal tap(string name)
    signal remove(string name)

    // A model handed down (by the owner or an enclosing wrapWithModel), else
    // the chip's own, which starts and ends with the chip.
    property TagItemModel model: null
    readonly property color fillColor: selected ? FFTheme.primaryText
        : alternateStyle ? FFTheme.background1B : FFTheme.inputFieldBackground
    readonly property Text labelItem: label
    // The remove control, which its owner gives the keyboard focus again.
    readonly property Item removeControl: removeTap

    Component { id: ownModel; TagItemModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "TagItemModel") || ownModel.createObject(root)

    implicitHeight: 35
    implicitWidth: 30 + label.implicitWidth + (showRemoveIcon ? 5 + 22 : 0)
    height: 35

    Rectangle {
        anchors.fill: parent
        radius: 22
        color: root.fillColor
    }

    FFTapArea {
        anchors.fill: parent
        onActivated: root.tap(root.name)
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 5

        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, root.width - 30 - (root.showRemoveIcon ? 27 : 0)))
            height: 35
            verticalAlignment: Text.AlignVCenter
            text: root.name
            textFormat: Text.PlainText
            color: root.selected ? FFTheme.primaryButtonText : FFTheme.primaryText
            font.family: FFTheme.fontFamily
            font.pixelSize: 12
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Text {
            id: removeIcon
            objectName: "removeIcon"
            visible: root.showRemoveIcon
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            text: Icons.glyph("material-cancel")
            font.family: Icons.family("material-cancel")
            font.pixelSize: 22
            color: FFTheme.secondaryText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter

            FFTapArea {
                id: removeTap
                objectName: "removeTap"
                anchors.fill: parent
                onActivated: {
                    HapticFeedback.lightImpact()
                    root.remove(root.name)
                }
            }
        }
    }
}
