pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Nfts

// The drop details: name, description, thumbnail, privacy and password,
// start and end. "Save Details" closes the sheet with the new details once
// they pass the checks; any other close changes nothing.
Item {
    id: root

    // The draft's details as stored, empty for a new drop.
    property var details: ({})
    readonly property DropDetailsEditDropupModel model: sheetModel
    readonly property var constants: MintingConstants.values

    readonly property alias nameField: name
    readonly property alias descriptionField: description
    readonly property alias saveButton: save

    DropDetailsEditDropupModel { id: sheetModel; view: root; details: root.details }

    readonly property var labelStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.primaryText })
    readonly property var noteStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.tertiary })

    component DateRow: Rectangle {
        id: dateRow
        property string shown
        property bool set: false
        signal opened()
        readonly property alias tap: rowTap
        width: parent ? parent.width : 0
        height: 50
        radius: 25
        color: FFTheme.inputFieldBackground
        FFText {
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "color": dateRow.set ? FFTheme.primaryText : FFTheme.tertiary })
            text: dateRow.shown
        }
        FFIcon { name: "material-edit"; size: 18; color: FFTheme.tertiary; anchors.right: parent.right; anchors.rightMargin: 20; anchors.verticalCenter: parent.verticalCenter }
        FFTapArea { id: rowTap; objectName: dateRow.objectName + "Tap"; anchors.fill: parent; ringRadius: 25; onActivated: dateRow.opened() }
    }

    DropupSheetFrame {
        contentSpacing: 16
        FFText {
            width: parent ? parent.width : 0
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": FFTheme.primaryText })
            text: "Enter Drop Details"
        }
        MintTextField {
            id: name
            objectName: "dropNameField"
            label: "Drop Name"
            hint: "Enter Drop Name"
            initialText: sheetModel.initialName
        }
        MintTextField {
            id: description
            objectName: "dropDescriptionField"
            label: "Drop Description"
            hint: "Enter drop description"
            multiLine: true
            maxLines: 8
            initialText: sheetModel.initialDescription
        }
        FFText { style: root.labelStyle; text: "Drop Thumbnail" }
        FFText { width: parent ? parent.width : 0; wrapMode: Text.Wrap; style: root.noteStyle; text: (root.constants.dropThumbnailDescription !== undefined && root.constants.dropThumbnailDescription !== null) ? root.constants.dropThumbnailDescription : ""; visible: text.length > 0 }
        Row {
            spacing: 16
            Rectangle {
                width: 120
                height: 120
                radius: 20
                clip: true
                color: FFTheme.inputFieldBackground
                Image {
                    objectName: "dropThumbnailPreview"
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectCrop
                    source: sheetModel.thumbnailPreview
                }
                FFSpinner { visible: sheetModel.uploading; anchors.centerIn: parent; width: 20; height: 20 }
            }
            MintPillButton {
                objectName: "thumbnailButton"
                anchors.verticalCenter: parent.verticalCenter
                text: sheetModel.thumbnailUrl.length > 0 ? "Change Thumbnail" : "Select Thumbnail"
                onActivated: sheetModel.selectThumbnail()
            }
        }
        Row {
            width: parent ? parent.width : 0
            spacing: 12
            Column {
                width: parent.width - privateBox.width - 12
                FFText { style: root.labelStyle; text: "Limit visibility until launch" }
                FFText { width: parent ? parent.width : 0; wrapMode: Text.Wrap; style: root.noteStyle; text: "All content will be hidden until the drop start date/time" }
            }
            CheckBox {
                id: privateBox
                objectName: "privateCheckBox"
                checked: sheetModel.isPrivate
                onToggled: sheetModel.isPrivate = checked
                FFFocusRing { controlRadius: 6 }
            }
        }
        Column {
            visible: sheetModel.isPrivate
            width: parent ? parent.width : 0
            spacing: 8
            FFText { width: parent ? parent.width : 0; wrapMode: Text.Wrap; style: root.noteStyle; text: "You can set a password for pre-launch viewers (optional)" }
            Item {
                width: parent ? parent.width : 0
                height: password.height
                MintTextField {
                    id: password
                    objectName: "dropPasswordField"
                    hint: "Enter private access password"
                    password: !sheetModel.passwordVisible
                    initialText: sheetModel.initialPassword
                }
                MouseArea {
                    objectName: "passwordEye"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 30
                    cursorShape: Qt.PointingHandCursor
                    onClicked: sheetModel.passwordVisible = !sheetModel.passwordVisible
                    FFIcon { anchors.centerIn: parent; size: 18; color: FFTheme.tertiary
                        name: sheetModel.passwordVisible ? "material-visibility" : "material-visibility-off" }
                }
            }
        }
        FFText { style: root.labelStyle; text: "Start Date & Start Time" }
        FFText { width: parent ? parent.width : 0; wrapMode: Text.Wrap; style: root.noteStyle; text: (root.constants.dropDatesDescription !== undefined && root.constants.dropDatesDescription !== null) ? root.constants.dropDatesDescription : ""; visible: text.length > 0 }
        DateRow {
            id: startRow
            objectName: "startDateRow"
            shown: sheetModel.startText
            set: sheetModel.hasStart
            onOpened: startPickers.open(sheetModel.firstStartDate(), sheetModel.lastStartDate())
        }
        // The start reaches back to 1900 and at most 90 days ahead.
        DateTimePickers {
            id: startPickers
            objectName: "startPickers"
            returnFocusTo: startRow.tap
            dateTitle: "Start Date"
            timeTitle: "Start Time"
            onPicked: (y, mo, d, h, mi) => sheetModel.setStart(y, mo, d, h, mi)
        }
        FFText { style: root.labelStyle; text: "End Date & End Time" }
        DateRow {
            id: endRow
            objectName: "endDateRow"
            shown: sheetModel.endText
            set: sheetModel.hasEnd
            onOpened: endPickers.open(sheetModel.firstEndDate(), sheetModel.lastEndDate())
        }
        // The end from today, at the moment of the tap, on.
        DateTimePickers {
            id: endPickers
            objectName: "endPickers"
            returnFocusTo: endRow.tap
            dateTitle: "End Date"
            timeTitle: "End Time"
            onPicked: (y, mo, d, h, mi) => sheetModel.setEnd(y, mo, d, h, mi)
        }
        FFText {
            visible: sheetModel.uploading
            width: parent ? parent.width : 0
            horizontalAlignment: Text.AlignHCenter
            style: root.noteStyle
            text: "Uploading drop thumbnail. Please wait..."
        }
        DropupActionButton {
            id: save
            objectName: "saveDropDetailsButton"
            visible: !sheetModel.uploading
            accent: true
            text: "Save Details"
            action: () => sheetModel.save(root, name.text, description.text, password.text)
        }
    }
}
