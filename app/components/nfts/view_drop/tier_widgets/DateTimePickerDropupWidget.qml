import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// Picks a local date between two bounds and an hour and minute; closes with
// the chosen date-time, or with nothing when dismissed.
Item {
    id: root

    property string title
    property date firstDate: new Date(1900, 0, 1)
    property date lastDate: new Date(2100, 0, 1)
    property date chosenDay: new Date()
    property int hour: new Date().getHours()
    property int minute: new Date().getMinutes()
    property int shownMonth: chosenDay.getMonth()
    property int shownYear: chosenDay.getFullYear()

    readonly property alias setButton: setButton

    function dayKey(d) {
        return d.getFullYear() + "-" + (d.getMonth() + 1) + "-" + d.getDate()
    }
    function inBounds(d) {
        const day = new Date(d.getFullYear(), d.getMonth(), d.getDate())
        const first = new Date(firstDate.getFullYear(), firstDate.getMonth(), firstDate.getDate())
        const last = new Date(lastDate.getFullYear(), lastDate.getMonth(), lastDate.getDate())
        return day >= first && day <= last
    }
    function shiftMonth(delta) {
        let m = shownMonth + delta
        let y = shownYear
        while (m < 0) { m += 12; y -= 1 }
        while (m > 11) { m -= 12; y += 1 }
        shownMonth = m
        shownYear = y
    }

    DropupSheetFrame {
        contentSpacing: 14
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            color: "white"
            font.family: FFTheme.fontFamily
            font.pixelSize: 18
        }
        Item {
            width: parent.width
            height: 36
            FFTapArea {
                objectName: "pickerPreviousMonth"
                width: 36; height: 36
                ringRadius: 18
                onActivated: root.shiftMonth(-1)
                Text { font.family: FFTheme.fontFamily; anchors.centerIn: parent; text: "‹"; color: "white"; font.pixelSize: 22 }
            }
            FFText {
                objectName: "pickerMonthTitle"
                anchors.centerIn: parent
                text: Qt.locale("en_US").standaloneMonthName(root.shownMonth) + " " + root.shownYear
                color: "white"
            }
            FFTapArea {
                objectName: "pickerNextMonth"
                anchors.right: parent.right
                width: 36; height: 36
                ringRadius: 18
                onActivated: root.shiftMonth(1)
                Text { font.family: FFTheme.fontFamily; anchors.centerIn: parent; text: "›"; color: "white"; font.pixelSize: 22 }
            }
        }
        DayOfWeekRow {
            width: parent.width
            locale: Qt.locale("en_US")
            delegate: Text { font.family: FFTheme.fontFamily; horizontalAlignment: Text.AlignHCenter; text: shortName; color: FFTheme.secondaryText; font.pixelSize: 12; required property string shortName }
        }
        MonthGrid {
            id: grid
            width: parent.width
            // Six weeks of 36-pixel days: the grid sizes its cells from its own
            // height, so a height taken from the cells collapses when the
            // month changes.
            height: 6 * 36 + 5 * spacing
            month: root.shownMonth
            year: root.shownYear
            locale: Qt.locale("en_US")
            delegate: Rectangle {
                id: cell
                required property var model
                readonly property bool selectable: model.month === grid.month && root.inBounds(model.date)
                readonly property bool chosen: root.dayKey(model.date) === root.dayKey(root.chosenDay)
                objectName: "pickerDay_" + root.dayKey(model.date)
                implicitHeight: 36
                radius: 18
                color: chosen ? FFTheme.darkerPrimary : "transparent"
                opacity: selectable ? 1 : 0.3
                FFText { anchors.centerIn: parent; text: cell.model.day; color: "white" }
                FFTapArea {
                    anchors.fill: parent
                    ringRadius: 18
                    enabled: cell.selectable
                    onActivated: root.chosenDay = cell.model.date
                }
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            FFText { anchors.verticalCenter: parent.verticalCenter; text: "Time"; color: FFTheme.secondaryText }
            SpinBox {
                id: hourBox
                objectName: "pickerHour"
                from: 0; to: 23
                value: root.hour
                editable: true
                onValueModified: root.hour = value
                FFFocusRing {}
            }
            FFText { anchors.verticalCenter: parent.verticalCenter; text: ":"; color: "white" }
            SpinBox {
                id: minuteBox
                objectName: "pickerMinute"
                from: 0; to: 59
                value: root.minute
                editable: true
                onValueModified: root.minute = value
                FFFocusRing {}
            }
        }
        DropupActionButton {
            id: setButton
            objectName: "pickerSetButton"
            accent: true
            text: "Set"
            action: () => DropupUtils.pop(new Date(root.chosenDay.getFullYear(), root.chosenDay.getMonth(),
                                                   root.chosenDay.getDate(), root.hour, root.minute, 0))
        }
    }
}
