pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit

// A day and a time chosen with the keyboard or the mouse: five spin boxes
// (day, month, year, hour, minute) opening on today and now, and "Set" and
// "Cancel". `picked` carries the choice; the caller checks its range.
Column {
    id: root

    property date firstDate: new Date(1900, 0, 1)
    property date lastDate: new Date()
    signal picked(int year, int month, int day, int hour, int minute)
    signal cancelled()

    spacing: 10
    width: parent ? parent.width : 0

    function reset() {
        const now = new Date()
        year.value = now.getFullYear()
        month.value = now.getMonth() + 1
        day.value = now.getDate()
        hour.value = now.getHours()
        minute.value = now.getMinutes()
    }
    Component.onCompleted: reset()

    component Field: Column {
        id: field
        property string label
        property alias value: box.value
        property alias from: box.from
        property alias to: box.to
        property alias box: box
        spacing: 4
        FFText { style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 11, "color": FFTheme.tertiary }); text: field.label }
        SpinBox {
            id: box
            objectName: "picker" + field.label
            editable: true
            width: 110
            // Plain digits: a year reads "2026", not with a thousands separator.
            textFromValue: (value) => String(value)
            valueFromText: (text) => { const v = parseInt(text, 10); return isNaN(v) ? box.value : v }
            FFFocusRing { controlRadius: 8 }
        }
    }

    Flow {
        width: parent ? parent.width : 0
        spacing: 8
        Field { id: day; label: "Day"; from: 1; to: 31 }
        Field { id: month; label: "Month"; from: 1; to: 12 }
        Field { id: year; label: "Year"; from: root.firstDate.getFullYear(); to: root.lastDate.getFullYear() }
        Field { id: hour; label: "Hour"; from: 0; to: 23 }
        Field { id: minute; label: "Minute"; from: 0; to: 59 }
    }
    Row {
        spacing: 12
        MintPillButton { objectName: "pickerSet"; width: 100; accent: true; text: "Set"; onActivated: root.picked(year.value, month.value, day.value, hour.value, minute.value) }
        MintPillButton { objectName: "pickerCancel"; width: 100; text: "Cancel"; onActivated: root.cancelled() }
    }
}
