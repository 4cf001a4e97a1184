pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit

// A day from the kit's date picker, then an hour and minute from its time
// picker, both opening on today and now whatever was chosen before. Only a
// day and a time both chosen give `picked` (local, whole minutes);
// dismissing either gives `dismissed`. The focus goes back to
// `returnFocusTo` after either.
Item {
    id: root

    property Item returnFocusTo: null
    property string dateTitle: "Select date"
    property string timeTitle: "Select time"
    readonly property alias datePicker: datePicker
    readonly property alias timePicker: timePicker
    property date pickedDay: new Date()

    signal picked(int year, int month, int day, int hour, int minute)
    signal dismissed()

    width: 0
    height: 0

    function open(firstDate, lastDate) {
        datePicker.firstDate = firstDate
        datePicker.lastDate = lastDate
        datePicker.initialDate = new Date()
        datePicker.open()
    }
    function giveFocusBack() {
        if (root.returnFocusTo)
            root.returnFocusTo.forceActiveFocus()
    }

    FFDatePicker {
        id: datePicker
        title: root.dateTitle
        onPicked: (day) => {
            root.pickedDay = day
            const now = new Date()
            timePicker.initialHour = now.getHours()
            timePicker.initialMinute = now.getMinutes()
            timePicker.open()
        }
        onDismissed: {
            root.giveFocusBack()
            root.dismissed()
        }
    }
    FFTimePicker {
        id: timePicker
        title: root.timeTitle
        onPicked: (hour, minute) => {
            root.giveFocusBack()
            root.picked(root.pickedDay.getFullYear(), root.pickedDay.getMonth() + 1, root.pickedDay.getDate(), hour, minute)
        }
        onDismissed: {
            root.giveFocusBack()
            root.dismissed()
        }
    }
}
