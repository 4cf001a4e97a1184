pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Nfts

// The tier tag colour: a preset, a point on the saturation and value square
// with a hue on the strip below it (by mouse, or by the arrow keys once
// focused), or a hex text. "Select" closes with the colour, "Cancel" without.
Item {
    id: root

    property string current: ""

    TagColorPickerModel {
        id: picker
        Component.onCompleted: picker.start(root.current)
    }

    DropupSheetFrame {
        FFText {
            width: parent ? parent.width : 0
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": FFTheme.primaryText })
            text: "Select Color"
        }
        Item { width: 1; height: 16 }
        FFText { style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary }); text: "Tag colors" }
        Item { width: 1; height: 8 }
        Flow {
            width: parent ? parent.width : 0
            spacing: 10
            Repeater {
                model: picker.presets
                delegate: Rectangle {
                    id: preset
                    required property string modelData
                    width: 32
                    height: 32
                    radius: 16
                    color: preset.modelData
                    border.width: picker.color === preset.modelData ? 3 : 1
                    border.color: picker.color === preset.modelData ? FFTheme.primaryText : FFTheme.secondaryText
                    FFTapArea { objectName: "pickerPreset"; anchors.fill: parent; ringRadius: 16; onActivated: picker.choosePreset(preset.modelData) }
                }
            }
        }
        Item { width: 1; height: 16 }
        FFText { style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary }); text: "Recent Colors" }
        Item { width: 1; height: 8 }
        Flow {
            objectName: "recentColors"
            width: parent ? parent.width : 0
            spacing: 10
            Repeater {
                model: picker.recentColors
                delegate: Rectangle {
                    id: recent
                    required property string modelData
                    width: 32
                    height: 32
                    radius: 16
                    color: recent.modelData
                    border.width: picker.color === recent.modelData ? 3 : 1
                    border.color: picker.color === recent.modelData ? FFTheme.primaryText : FFTheme.secondaryText
                    FFTapArea { objectName: "pickerRecent"; anchors.fill: parent; ringRadius: 16; onActivated: picker.choosePreset(recent.modelData) }
                }
            }
        }
        Item { width: 1; height: 16 }
        Rectangle {
            id: square
            objectName: "pickerSquare"
            width: parent ? parent.width : 0
            height: 160
            radius: 8
            color: Qt.hsva(picker.hue, 1, 1, 1)
            activeFocusOnTab: true
            border.width: activeFocus ? 2 : 0
            border.color: FFTheme.primaryText
            Keys.onLeftPressed: picker.step(0, -0.02, 0)
            Keys.onRightPressed: picker.step(0, 0.02, 0)
            Keys.onUpPressed: picker.step(0, 0, 0.02)
            Keys.onDownPressed: picker.step(0, 0, -0.02)
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "white" }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: "black" }
                }
            }
            Rectangle {
                x: picker.saturation * square.width - width / 2
                y: (1 - picker.value) * square.height - height / 2
                width: 16
                height: 16
                radius: 8
                color: picker.color
                border.width: 2
                border.color: "white"
            }
            MouseArea {
                anchors.fill: parent
                function pick(mouse) { square.forceActiveFocus(); picker.setSaturationValue(mouse.x / width, 1 - mouse.y / height) }
                onPressed: (mouse) => pick(mouse)
                onPositionChanged: (mouse) => pick(mouse)
            }
        }
        Item { width: 1; height: 12 }
        Rectangle {
            id: strip
            objectName: "pickerHue"
            width: parent ? parent.width : 0
            height: 20
            radius: 10
            activeFocusOnTab: true
            border.width: activeFocus ? 2 : 0
            border.color: FFTheme.primaryText
            Keys.onLeftPressed: picker.step(-1 / 72, 0, 0)
            Keys.onRightPressed: picker.step(1 / 72, 0, 0)
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0 / 6; color: Qt.hsva(0 / 6, 1, 1, 1) }
                GradientStop { position: 1 / 6; color: Qt.hsva(1 / 6, 1, 1, 1) }
                GradientStop { position: 2 / 6; color: Qt.hsva(2 / 6, 1, 1, 1) }
                GradientStop { position: 3 / 6; color: Qt.hsva(3 / 6, 1, 1, 1) }
                GradientStop { position: 4 / 6; color: Qt.hsva(4 / 6, 1, 1, 1) }
                GradientStop { position: 5 / 6; color: Qt.hsva(5 / 6, 1, 1, 1) }
                GradientStop { position: 1; color: Qt.hsva(0.999, 1, 1, 1) }
            }
            Rectangle {
                x: picker.hue * strip.width - width / 2
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 26
                radius: 4
                color: "white"
                border.width: 1
                border.color: "black"
            }
            MouseArea {
                anchors.fill: parent
                function pick(mouse) { strip.forceActiveFocus(); picker.setHue(mouse.x / width) }
                onPressed: (mouse) => pick(mouse)
                onPositionChanged: (mouse) => pick(mouse)
            }
        }
        Item { width: 1; height: 16 }
        Row {
            width: parent ? parent.width : 0
            spacing: 12
            Rectangle { objectName: "pickerPreview"; width: 44; height: 44; radius: 22; color: picker.color; border.width: 1; border.color: FFTheme.secondaryText }
            MintTextField {
                id: hex
                objectName: "pickerHexField"
                width: parent.width - 56
                label: "Hex"
                hint: "#RRGGBB"
                initialText: picker.hexText
                warning: picker.hexError
                onEdited: (t) => picker.setHexText(t)
                Connections {
                    target: picker
                    // The field follows the square, the strip and the presets, not its own typing.
                    function onColorChanged() { if (!hex.field.activeFocus) hex.text = picker.hexText }
                }
            }
        }
        Item { width: 1; height: 20 }
        Item {
            width: parent ? parent.width : 0
            height: buttons.height
            Row {
                id: buttons
                anchors.right: parent.right
                spacing: 12
                MintPillButton {
                    objectName: "pickerCancel"
                    text: "Cancel"
                    onActivated: Dropup.close()
                }
                MintPillButton {
                    objectName: "pickerSelect"
                    accent: true
                    text: "Select"
                    onActivated: Dropup.close(picker.select())
                }
            }
        }
    }
}
