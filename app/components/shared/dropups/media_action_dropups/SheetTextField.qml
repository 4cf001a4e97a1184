import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit

// A filled, rounded text field of the media sheets. Its text lives in
// `controller`; "done" (Enter on a one-line field) takes the focus away.
// A multi-line field grows up to `maximumLines` and then scrolls.
TextFormFieldWrapper {
    id: root

    property var controller: null
    property string hint
    property bool multiLine: false
    property int maximumLines: 1
    readonly property Item input: multiLine ? area : line

    implicitWidth: 300
    implicitHeight: multiLine
        ? Math.min(area.contentHeight, metrics.height * maximumLines) + 32
        : 54

    // Hands the focus to the nearest frame that takes it, away from the field.
    function giveUpFocus() {
        root.input.focus = false
        let item = root.parent
        while (item && !item.activeFocusOnTab && item.parent)
            item = item.parent
        if (item)
            item.forceActiveFocus()
    }

    Item {
        FontMetrics {
            id: metrics
            font.family: FFTheme.fontFamily
            font.pixelSize: 15
        }
        Rectangle {
            anchors.fill: parent
            radius: root.multiLine ? 16 : height / 2
            color: FFTheme.inputFieldBackground
        }
        FFFocusRing {
            control: root.multiLine ? area : line
            controlRadius: root.multiLine ? 16 : height / 2
        }
        TextField {
            id: line
            objectName: "sheetTextField"
            visible: !root.multiLine
            anchors.fill: parent
            leftPadding: 22
            rightPadding: 22
            background: null
            text: root.controller ? root.controller.text : ""
            onTextEdited: if (root.controller) root.controller.text = text
            placeholderText: root.hint
            placeholderTextColor: FFTheme.tertiary
            color: FFTheme.primaryText
            font: metrics.font
            selectByMouse: true
            onAccepted: root.giveUpFocus()
        }
        Flickable {
            id: scroller
            visible: root.multiLine
            anchors.fill: parent
            anchors.margins: 16
            clip: true
            contentWidth: width
            contentHeight: area.contentHeight
            boundsBehavior: Flickable.StopAtBounds
            TextArea.flickable: TextArea {
                id: area
                objectName: "sheetTextArea"
                padding: 0
                background: null
                wrapMode: TextEdit.Wrap
                text: root.controller ? root.controller.text : ""
                onTextChanged: if (root.controller && root.controller.text !== text) root.controller.text = text
                placeholderText: root.hint
                placeholderTextColor: FFTheme.tertiary
                color: FFTheme.primaryText
                font: metrics.font
                selectByMouse: true
            }
        }
    }
}
