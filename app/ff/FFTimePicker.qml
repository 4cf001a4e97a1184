pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Ondrix.Kit

// A modal picker of an hour and a minute. By keyboard: the hour takes the
// focus, Up and Down (Page Up and Down by ten) step it, digits type it, Tab
// moves to the minute and on to the buttons, Enter picks and Escape
// dismisses. `picked(hour, minute)`; `dismissed()` follows a close without a pick.
Popup {
    id: root
    objectName: "timePicker"

    property int initialHour: new Date().getHours()
    property int initialMinute: new Date().getMinutes()
    property string title: "Select time"

    readonly property alias hour: hourBox.value
    readonly property alias minute: minuteBox.value

    signal picked(int hour, int minute)
    signal dismissed()

    property bool _pickedNow: false

    function pick() {
        // A typed value not yet taken by its box counts as typed.
        hourBox.value = hourBox.valueFromText((hourBox.contentItem as TextInput).text, Qt.locale())
        minuteBox.value = minuteBox.valueFromText((minuteBox.contentItem as TextInput).text, Qt.locale())
        _pickedNow = true
        const h = hourBox.value
        const m = minuteBox.value
        close()
        root.picked(h, m)
    }

    parent: T.Overlay.overlay
    anchors.centerIn: T.Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: 320
    padding: 18
    onAboutToShow: {
        _pickedNow = false
        hourBox.value = initialHour
        minuteBox.value = initialMinute
    }
    onOpened: hourBox.forceActiveFocus()
    onClosed: if (!_pickedNow) root.dismissed()

    background: Rectangle {
        radius: 20
        color: FFTheme.background20
        border.width: 1
        border.color: FFTheme.background30
    }

    component TimeBox: SpinBox {
        id: box
        signal enterPressed()
        editable: true
        width: 110
        wrap: true
        textFromValue: (value) => (value < 10 ? "0" : "") + value
        valueFromText: (text) => {
            const n = parseInt(text, 10)
            return isNaN(n) ? box.value : Math.max(box.from, Math.min(box.to, n))
        }
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
                const step = event.key === Qt.Key_PageUp ? 10 : -10
                box.value = Math.max(box.from, Math.min(box.to, box.value + step))
                event.accepted = true
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                box.enterPressed()
            }
        }
        FFFocusRing { control: box.contentItem; controlRadius: 6 }
    }

    Column {
        width: parent ? parent.width : 0
        spacing: 14
        FFText {
            width: parent.width
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary })
            text: root.title
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            TimeBox { id: hourBox; objectName: "timePickerHour"; from: 0; to: 23; onEnterPressed: root.pick() }
            FFText { anchors.verticalCenter: parent.verticalCenter; text: ":"; color: "white" }
            TimeBox { id: minuteBox; objectName: "timePickerMinute"; from: 0; to: 59; onEnterPressed: root.pick() }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            FFTapArea {
                objectName: "timePickerCancel"
                width: 90; height: 36
                ringRadius: 18
                onActivated: root.close()
                FFText { anchors.centerIn: parent; color: FFTheme.tertiary; text: "Cancel" }
            }
            FFTapArea {
                objectName: "timePickerOk"
                width: 90; height: 36
                ringRadius: 18
                onActivated: root.pick()
                Rectangle { anchors.fill: parent; radius: 18; color: FFTheme.darkerPrimary }
                FFText { anchors.centerIn: parent; color: "white"; text: "OK" }
            }
        }
    }
}
