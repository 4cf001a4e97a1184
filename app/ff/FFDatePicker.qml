pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Ondrix.Kit

// A modal calendar that picks one day between `firstDate` and `lastDate`.
// By keyboard: the arrows move the marked day by a day or a week, Page Up and
// Page Down by a month, Home and End to the month's ends, Enter or Space picks
// the marked day and Escape dismisses; Tab reaches the month arrows and the
// buttons. `picked(day)` gives the local day at midnight; `dismissed()` follows
// a close without a pick.
Popup {
    id: root
    objectName: "datePicker"

    property date initialDate: new Date()
    property date firstDate: new Date(1900, 0, 1)
    property date lastDate: new Date(2100, 11, 31)
    property string title: "Select date"

    property date markedDay: new Date()
    property int shownMonth: markedDay.getMonth()
    property int shownYear: markedDay.getFullYear()

    signal picked(date day)
    signal dismissed()

    property bool _pickedNow: false

    function dayOf(d) { return new Date(d.getFullYear(), d.getMonth(), d.getDate()) }
    function dayKey(d) { return d.getFullYear() + "-" + (d.getMonth() + 1) + "-" + d.getDate() }
    function clampDay(d) {
        const day = dayOf(d)
        const first = dayOf(firstDate)
        const last = dayOf(lastDate)
        return day < first ? first : (day > last ? last : day)
    }
    function inBounds(d) {
        const day = dayOf(d)
        return day >= dayOf(firstDate) && day <= dayOf(lastDate)
    }
    function mark(d) {
        markedDay = clampDay(d)
        shownMonth = markedDay.getMonth()
        shownYear = markedDay.getFullYear()
    }
    function moveDays(n) { mark(new Date(markedDay.getFullYear(), markedDay.getMonth(), markedDay.getDate() + n)) }
    function moveMonths(n) {
        const target = new Date(markedDay.getFullYear(), markedDay.getMonth() + n, 1)
        const lastOfMonth = new Date(target.getFullYear(), target.getMonth() + 1, 0).getDate()
        mark(new Date(target.getFullYear(), target.getMonth(), Math.min(markedDay.getDate(), lastOfMonth)))
    }
    // The first day drawn for the shown month: the Sunday on or before its first.
    readonly property date gridStart: {
        const first = new Date(shownYear, shownMonth, 1)
        return new Date(shownYear, shownMonth, 1 - first.getDay())
    }
    function gridDay(index) { return new Date(gridStart.getFullYear(), gridStart.getMonth(), gridStart.getDate() + index) }

    function pick(d) {
        if (!inBounds(d))
            return
        _pickedNow = true
        const day = dayOf(d)
        close()
        root.picked(day)
    }

    parent: T.Overlay.overlay
    anchors.centerIn: T.Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: 340
    padding: 18
    onAboutToShow: {
        _pickedNow = false
        mark(initialDate)
    }
    onOpened: days.forceActiveFocus()
    onClosed: if (!_pickedNow) root.dismissed()

    background: Rectangle {
        radius: 20
        color: FFTheme.background20
        border.width: 1
        border.color: FFTheme.background30
    }

    Column {
        width: parent ? parent.width : 0
        spacing: 12
        FFText {
            width: parent.width
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary })
            text: root.title
        }
        FFText {
            objectName: "datePickerChosen"
            width: parent.width
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 22, "color": "white" })
            text: root.markedDay.toLocaleDateString(Qt.locale("en_US"), "ddd, MMM d, yyyy")
        }
        Item {
            width: parent.width
            height: 36
            FFTapArea {
                objectName: "datePickerPreviousMonth"
                width: 36; height: 36
                ringRadius: 18
                onActivated: root.moveMonths(-1)
                FFIcon { anchors.centerIn: parent; name: "ri-arrow-left-s-line"; size: 22; color: "white" }
            }
            FFText {
                objectName: "datePickerMonthTitle"
                anchors.centerIn: parent
                color: "white"
                text: Qt.locale("en_US").standaloneMonthName(root.shownMonth) + " " + root.shownYear
            }
            FFTapArea {
                objectName: "datePickerNextMonth"
                anchors.right: parent.right
                width: 36; height: 36
                ringRadius: 18
                onActivated: root.moveMonths(1)
                FFIcon { anchors.centerIn: parent; name: "ri-arrow-right-s-line"; size: 22; color: "white" }
            }
        }
        Row {
            width: parent.width
            Repeater {
                model: ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
                delegate: FFText {
                    required property string modelData
                    width: parent ? parent.width / 7 : 0
                    horizontalAlignment: Text.AlignHCenter
                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.tertiary })
                    text: modelData
                }
            }
        }
        // The days take the keyboard as one stop; the marked day is the cursor.
        FocusScope {
            id: days
            objectName: "datePickerDays"
            width: parent.width
            height: grid.height
            activeFocusOnTab: true
            Keys.onPressed: (event) => {
                switch (event.key) {
                case Qt.Key_Left: root.moveDays(-1); break
                case Qt.Key_Right: root.moveDays(1); break
                case Qt.Key_Up: root.moveDays(-7); break
                case Qt.Key_Down: root.moveDays(7); break
                case Qt.Key_PageUp: root.moveMonths(-1); break
                case Qt.Key_PageDown: root.moveMonths(1); break
                case Qt.Key_Home: root.mark(new Date(root.markedDay.getFullYear(), root.markedDay.getMonth(), 1)); break
                case Qt.Key_End: root.mark(new Date(root.markedDay.getFullYear(), root.markedDay.getMonth() + 1, 0)); break
                case Qt.Key_Return:
                case Qt.Key_Enter:
                case Qt.Key_Space:
                    if (!event.isAutoRepeat) root.pick(root.markedDay)
                    break
                default:
                    return
                }
                event.accepted = true
            }
            FFFocusRing { control: days; controlRadius: 12 }
            // Six weeks of 36-pixel days, whatever the month.
            Grid {
                id: grid
                width: parent.width
                columns: 7
                Repeater {
                    model: 42
                    delegate: Rectangle {
                        id: cell
                        required property int index
                        readonly property date date: root.gridDay(cell.index)
                        readonly property bool inMonth: cell.date.getMonth() === root.shownMonth
                        readonly property bool selectable: cell.inMonth && root.inBounds(cell.date)
                        readonly property bool marked: root.dayKey(cell.date) === root.dayKey(root.markedDay)
                        objectName: "datePickerDay_" + root.dayKey(cell.date)
                        width: grid.width / 7
                        height: 36
                        radius: 18
                        color: cell.marked && cell.inMonth ? FFTheme.darkerPrimary : "transparent"
                        opacity: cell.selectable ? 1 : 0.3
                        FFText { anchors.centerIn: parent; text: cell.date.getDate(); color: "white" }
                        MouseArea {
                            anchors.fill: parent
                            enabled: cell.selectable
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.mark(cell.date)
                            onDoubleClicked: root.pick(cell.date)
                        }
                    }
                }
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            FFTapArea {
                objectName: "datePickerCancel"
                width: 90; height: 36
                ringRadius: 18
                onActivated: root.close()
                FFText { anchors.centerIn: parent; color: FFTheme.tertiary; text: "Cancel" }
            }
            FFTapArea {
                objectName: "datePickerOk"
                width: 90; height: 36
                ringRadius: 18
                onActivated: root.pick(root.markedDay)
                Rectangle { anchors.fill: parent; radius: 18; color: FFTheme.darkerPrimary }
                FFText { anchors.centerIn: parent; color: "white"; text: "OK" }
            }
        }
    }
}
