pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Profile

// The owner's profile details: name, account type, location with
// suggestions and, for a type that has them, the specializations; "Save"
// sends them and closes once the platform saved them.
Item {
    id: root

    property var profileJSON: ({})
    // Awaited once saved, before the toast and the close; none by default.
    property var savedCallback: undefined
    property ProfileDetailsEditDropupModel model: null

    readonly property alias nameField: name
    readonly property alias accountBox: account
    readonly property alias locationField: location
    readonly property alias saveButton: save

    Component { id: ownModel; ProfileDetailsEditDropupModel {} }
    Component.onCompleted: {
        if (!model)
            model = FFModels.providedModel(root, "ProfileDetailsEditDropupModel") || ownModel.createObject(root)
        model.open(profileJSON, savedCallback)
    }

    readonly property var labelStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "color": FFTheme.text84 })

    DropupSheetFrame {
        FFText {
            objectName: "detailsEditTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: "Edit Profile Details"
        }
        Item { width: 1; height: 24 }
        FFSpinner {
            objectName: "detailsEditLoading"
            visible: !root.model || !root.model.ready
            anchors.horizontalCenter: parent.horizontalCenter
            width: 30; height: 30
        }
        Column {
            visible: root.model !== null && root.model.ready
            width: parent.width
            spacing: 10
            FFText { text: "Profile Name"; style: root.labelStyle }
            TextField {
                id: name
                objectName: "detailsEditName"
                FFFocusRing {}
                width: parent.width
                height: 50
                placeholderText: "Enter profile name"
                text: root.model ? root.model.startName : ""
                color: "white"
                placeholderTextColor: FFTheme.tertiary
                font.family: FFTheme.fontFamily
                font.pixelSize: 15
                background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
                onAccepted: focus = false
            }
            Item { width: 1; height: 20 }
            FFText { text: "Account Type"; style: root.labelStyle }
            FFDropDown {
                id: account
                objectName: "detailsEditAccount"
                width: parent.width
                height: 50
                options: root.model ? root.model.accountTitles : []
                hintText: "Select account type"
                borderRadius: 12
                textStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "color": "white" })
                controller: FormFieldController {
                    value: root.model && root.model.selectedAccountTitle !== "" ? root.model.selectedAccountTitle : null
                }
                onChanged: value => {
                    if (root.model && value !== null && value !== undefined && String(value) !== root.model.selectedAccountTitle)
                        root.model.selectAccount(String(value))
                }
            }
            Item { width: 1; height: 20 }
            FFText { text: "Location"; style: root.labelStyle }
            FFAutocompleteField {
                id: locationBox
                width: parent.width
                height: 50
                options: root.model ? root.model.suggestions : []
                onSelected: option => { location.text = option; location.focus = false }
                TextField {
                    id: location
                    objectName: "detailsEditLocation"
                    FFFocusRing {}
                    placeholderText: "Enter your location"
                    text: root.model ? root.model.startLocation : ""
                    color: "white"
                    placeholderTextColor: FFTheme.tertiary
                    font.family: FFTheme.fontFamily
                    font.pixelSize: 15
                    background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
                    onTextEdited: root.model.searchLocation(text)
                    onAccepted: focus = false
                }
            }
            Item { width: 1; height: 20; visible: specializations.visible }
            Column {
                id: specializations
                objectName: "detailsEditSpecializations"
                visible: root.model !== null && root.model.showsSpecializations
                width: parent.width
                spacing: 4
                FFText { text: "Select specializations"; style: root.labelStyle }
                FFCheckboxGroup {
                    id: ticks
                    objectName: "detailsEditSpecializationGroup"
                    width: parent.width
                    spacing: 8
                    options: root.model ? root.model.specializationTitles : []
                    // The model holds the ticks from the about details on.
                    initialized: true
                    textStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "color": "white" })
                    controller: FormFieldController { value: root.model ? root.model.ticked : [] }
                    onChanged: selected => root.model.setTickedTitles(selected)
                }
            }
            Item { width: 1; height: 30 }
            DropupActionButton {
                id: save
                objectName: "saveDetailsButton"
                text: "Save"
                action: () => new Promise(done => root.model.save(root, name.text, location.text).then(done))
            }
        }
    }
}
