pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// Level 2: the personal details, address and mobile number, the number
// confirmed by a code sent to it, then submitted. One button walks the
// steps: get a code, verify it, submit.
CustomPageScaffold {
    id: page
    objectName: "kycLevel2Screen"

    readonly property KYCLevel2ScreenModel model: kyc

    pageKey: kyc.routeName
    pageName: kyc.routeName
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    KYCLevel2ScreenModel { id: kyc; view: page }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget { id: appBarItem; title: "Security"; subTitle: "Phone and Address Verification" }


    component Label: FFText {
        width: parent ? parent.width : 0
        color: FFTheme.tertiary
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13 })
    }
    // A labelled text input bound to one field of the form.
    component Entry: Column {
        id: entry
        required property KYCLevel2ScreenModel form
        required property string label
        required property string field
        property string autofill
        readonly property alias input: input
        width: parent ? parent.width : 0
        spacing: 6
        Label { text: entry.label }
        TextFormFieldWrapper {
            width: parent.width
            height: 46
            TextField {
                id: input
                objectName: "kycField_" + entry.field
                FFFocusRing {}
                placeholderText: entry.label
                placeholderTextColor: FFTheme.secondaryText
                verticalAlignment: TextInput.AlignVCenter
                color: FFTheme.primaryText
                font.family: FFTheme.fontFamily
                font.pixelSize: 14
                selectByMouse: true
                EnterKey.type: Qt.EnterKeyDone
                background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
                text: (entry.form.form[entry.field] !== undefined && entry.form.form[entry.field] !== null) ? entry.form.form[entry.field] : ""
                onTextEdited: entry.form.setField(entry.field, text)
                onAccepted: input.focus = false
            }
        }
    }
    component Choice: Column {
        id: choice
        required property KYCLevel2ScreenModel form
        required property string label
        required property string field
        required property var choices
        property string hint
        property string searchHint
        width: parent ? parent.width : 0
        spacing: 6
        // The choice follows the form (its prefill arrives later when the
        // details are read first), without a binding back to itself.
        function sync() {
            const held = (choice.form.form[choice.field] !== undefined && choice.form.form[choice.field] !== null) ? choice.form.form[choice.field] : ""
            const wanted = held !== "" ? held : null
            if (chosen.value !== wanted)
                chosen.value = wanted
        }
        Component.onCompleted: sync()
        Connections {
            target: choice.form
            function onFormChanged() { choice.sync() }
        }
        Label { text: choice.label }
        FFDropDown {
            objectName: "kycChoice_" + choice.field
            width: parent.width
            hintText: choice.hint
            searchHintText: choice.searchHint
            isSearchable: true
            borderRadius: 12
            elevation: 0
            options: choice.choices
            controller: FormFieldController { id: chosen }
            onChanged: value => choice.form.setField(choice.field, (value !== undefined && value !== null) ? value : "")
        }
    }

    Flickable {
        id: scroll
        objectName: "kycLevel2Scroll"
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
        // Room below the button for the floating player of narrow windows.
        contentHeight: column.implicitHeight + (GlobalConstants.isLargeScreen ? 40 : 140)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: column
            width: GlobalConstants.isLargeScreen ? Math.min(parent.width, 720) : parent.width
            spacing: 14
            FFText {
                width: parent.width
                wrapMode: Text.Wrap
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 16 })
                text: "Verify your phone number and address"
            }
            Entry { form: kyc; label: "First name"; field: "firstName"; autofill: "name" }
            Entry { form: kyc; label: "Middle name"; field: "middleName"; autofill: "middleName" }
            Entry { form: kyc; label: "Last name"; field: "lastName"; autofill: "name" }
            Column {
                width: parent.width
                spacing: 6
                Label { text: "Date of birth" }
                Rectangle {
                    width: parent.width
                    height: 46
                    radius: 12
                    color: FFTheme.inputFieldBackground
                    FFText {
                        objectName: "kycDateOfBirthText"
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        color: kyc.dateOfBirthIso !== "" ? FFTheme.primaryText : FFTheme.secondaryText
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14 })
                        text: kyc.dateOfBirthText
                    }
                    FFIcon {
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: "ri-calendar-line"
                        size: 20
                        color: FFTheme.tertiary
                    }
                    FFTapArea {
                        id: dateOfBirthTap
                        objectName: "kycDateOfBirthTap"
                        anchors.fill: parent
                        ringRadius: 12
                        onActivated: {
                            // From the held day, or today; 1 January 1900 to today.
                            const held = kyc.dateOfBirthIso
                            dateOfBirthPicker.initialDate = held !== "" ? new Date(held + "T00:00:00") : new Date()
                            dateOfBirthPicker.lastDate = new Date()
                            dateOfBirthPicker.open()
                        }
                    }
                    FFDatePicker {
                        id: dateOfBirthPicker
                        title: "Date of birth"
                        firstDate: new Date(1900, 0, 1)
                        onPicked: (day) => {
                            kyc.setDateOfBirth(day.getFullYear(), day.getMonth() + 1, day.getDate())
                            dateOfBirthTap.forceActiveFocus()
                        }
                        onDismissed: dateOfBirthTap.forceActiveFocus()
                    }
                }
            }
            Choice {
                form: kyc
                label: "Nationality"; field: "nationality"; choices: kyc.nationalities
                hint: "Select nationality..."; searchHint: "Search nationality..."
            }
            Choice {
                form: kyc
                label: "Country of residence"; field: "country"; choices: kyc.countries
                hint: "Select country..."; searchHint: "Search for country..."
            }
            Choice {
                form: kyc
                visible: kyc.isUnitedStates
                label: "State"; field: "usState"; choices: kyc.states
                hint: "Select state..."; searchHint: "Search for state..."
            }
            Entry { form: kyc; visible: !kyc.isUnitedStates; label: "State/Region"; field: "stateRegion"; autofill: "addressState" }
            Entry { form: kyc; label: "City"; field: "city"; autofill: "addressCity" }
            Entry { form: kyc; label: "Address"; field: "address"; autofill: "streetAddressLine1" }
            Entry { form: kyc; label: "Postal/Zip code"; field: "postalCode"; autofill: "postalCode" }
            Column {
                width: parent.width
                spacing: 6
                Label { text: "Mobile number" }
                Item {
                    width: parent.width
                    height: 46
                    FFDropDown {
                        id: phoneCountry
                        objectName: "kycPhoneCountry"
                        width: Math.min(parent.width * 0.45, 260)
                        height: 46
                        hintText: "Country"
                        searchHintText: "Search country"
                        isSearchable: true
                        borderRadius: 12
                        elevation: 0
                        options: kyc.phoneCountryCodes
                        optionLabels: kyc.phoneCountryLabels
                        controller: FormFieldController { id: phoneCountryChosen }
                        onChanged: value => { if (value) kyc.setField("phoneCountry", value) }
                        function sync() {
                            if (phoneCountryChosen.value !== kyc.phoneCountry)
                                phoneCountryChosen.value = kyc.phoneCountry
                        }
                        Component.onCompleted: sync()
                        Connections {
                            target: kyc
                            function onFormChanged() { phoneCountry.sync() }
                        }
                    }
                    TextFormFieldWrapper {
                        anchors.left: phoneCountry.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        height: 46
                        TextField {
                            id: phoneField
                            objectName: "kycField_phone"
                            FFFocusRing {}
                            placeholderText: "Mobile number"
                            placeholderTextColor: FFTheme.secondaryText
                            verticalAlignment: TextInput.AlignVCenter
                            color: FFTheme.primaryText
                            font.family: FFTheme.fontFamily
                            font.pixelSize: 14
                            inputMethodHints: Qt.ImhDialableCharactersOnly
                            selectByMouse: true
                            background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
                            text: kyc.phone
                            onTextEdited: kyc.setField("phone", text)
                            onAccepted: phoneField.focus = false
                        }
                    }
                }
            }
            Column {
                objectName: "kycCodeBlock"
                visible: kyc.otpSent
                width: parent.width
                spacing: 6
                Entry { form: kyc; label: "Enter verification code"; field: "code"; autofill: "oneTimeCode" }
                Item {
                    width: parent.width
                    height: 24
                    FFText {
                        id: resendLabel
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        color: FFTheme.primary
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13 })
                        text: "Resend verification code"
                    }
                    FFTapArea {
                        objectName: "kycResendCode"
                        anchors.fill: resendLabel
                        ringRadius: 8
                        onActivated: kyc.resendCode()
                    }
                }
            }
            DropupActionButton {
                objectName: "kycLevel2Button"
                width: parent.width
                accent: true
                text: kyc.buttonText
                action: () => new Promise(done => kyc.press().then(done))
            }
        }
    }
}
