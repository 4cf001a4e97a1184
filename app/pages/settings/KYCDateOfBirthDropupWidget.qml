import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// The date of birth: day, month and year typed or stepped, between 1 January
// 1900 and today; "Set" keeps a day that exists in the form and closes.
Item {
    id: root

    // The form the day is kept in; without one the sheet only shows today.
    property KYCLevel2ScreenModel form: null
    property bool refused: false

    function reset() {
        const held = root.form ? root.form.dateOfBirthIso : ""
        const start = held !== "" ? new Date(held + "T00:00:00") : new Date()
        day.value = start.getDate()
        month.value = start.getMonth() + 1
        year.value = start.getFullYear()
    }
    Component.onCompleted: reset()

    component Part: Column {
        id: part
        property string label
        property alias value: box.value
        property alias from: box.from
        property alias to: box.to
        spacing: 4
        FFText {
            color: FFTheme.tertiary
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12 })
            text: part.label
        }
        SpinBox {
            id: box
            objectName: "dobPicker" + part.label
            editable: true
            width: 120
            FFFocusRing { controlRadius: 8 }
        }
    }

    DropupSheetFrame {
        contentSpacing: 16
        FFText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18 })
            text: "Date of birth"
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            Part { id: day; label: "Day"; from: 1; to: 31 }
            Part { id: month; label: "Month"; from: 1; to: 12 }
            Part { id: year; label: "Year"; from: 1900; to: new Date().getFullYear() }
        }
        FFText {
            objectName: "dobPickerRefused"
            visible: root.refused
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: FFTheme.amountRed
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13 })
            text: "Please choose a day between Jan 1, 1900 and today"
        }
        DropupActionButton {
            objectName: "dobPickerSet"
            accent: true
            text: "Set"
            showLoadingIndicator: false
            action: () => {
                if (root.form && root.form.setDateOfBirth(year.value, month.value, day.value))
                    Dropup.close(true)
                else
                    root.refused = true
            }
        }
    }
}
