pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The create-page form: name, account type, location and the sections the
// account type asks for; "Create Page" sends it and the form closes.
CustomPageScaffold {
    id: page
    objectName: "createPageScreen"

    readonly property string routeName: form.routeName
    readonly property CreatePageScreenModel model: form
    // The sections the chosen account type shows, each true.
    readonly property pageAccountType shown: form.shown

    pageKey: routeName
    pageName: routeName
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    CreatePageScreenModel { id: form; view: page }
    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget { id: appBarItem; objectName: "createPageAppBar"; title: "Create a New Page" }

    component Label: FFText { color: FFTheme.secondaryText }
    // A text field in its rounded box, in the form's wrapper. One line, or
    // `lines` lines wrapped; either way Tab and Shift+Tab move through the
    // form (a tab is never typed) and Enter finishes the edit.
    component Field: Rectangle {
        id: field
        property alias input: input
        property string hint
        property int lines: 1
        signal edited(string text)
        width: parent ? parent.width : 0
        height: lines > 1 ? 96 : 52
        radius: lines > 1 ? 20 : 26
        color: FFTheme.inputFieldBackground
        TextFormFieldWrapper {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            TextArea {
                id: input
                verticalAlignment: field.lines > 1 ? TextEdit.AlignTop : TextEdit.AlignVCenter
                wrapMode: field.lines > 1 ? TextEdit.Wrap : TextEdit.NoWrap
                placeholderText: field.hint
                placeholderTextColor: FFTheme.tertiary
                color: FFTheme.primaryText
                font.family: FFTheme.fontFamily
                background: null
                activeFocusOnTab: true
                onTextChanged: field.edited(input.text)
                Keys.onTabPressed: (event) => { input.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true }
                Keys.onBacktabPressed: (event) => { input.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason); event.accepted = true }
                Keys.onReturnPressed: (event) => { unfocusNode.forceActiveFocus(); event.accepted = true }
                Keys.onEnterPressed: (event) => { unfocusNode.forceActiveFocus(); event.accepted = true }
                FFFocusRing {}
            }
        }
    }
    component PickerRow: Rectangle {
        id: pickerRow
        property string text
        property string emptyText
        signal open()
        width: parent ? parent.width : 0
        height: 52
        radius: 26
        color: FFTheme.inputFieldBackground
        FFText {
            anchors.left: parent.left; anchors.leftMargin: 20
            anchors.right: chevron.left; anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: pickerRow.text.length > 0 ? pickerRow.text : pickerRow.emptyText
            color: pickerRow.text.length > 0 ? FFTheme.primaryText : FFTheme.tertiary
        }
        FFIcon { id: chevron; anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter; name: "material-chevron-right"; size: 20; color: "white" }
        FFTapArea { anchors.fill: parent; ringRadius: 26; onActivated: pickerRow.open() }
    }

    Flickable {
        objectName: "createPageScroll"
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: parent.width
            spacing: 12
            Label { text: "Enter Page Name" }
            Field { id: nameField; objectName: "pageNameField"; hint: "Page name"; onEdited: typed => form.name = typed }
            Label { text: "Account Type" }
            FFDropDown {
                objectName: "accountTypeField"
                width: parent.width
                hintText: "Select account type"
                options: form.accountTypeTitles
                borderRadius: 26
                onChanged: value => form.chooseAccountType(value)
            }
            Label { text: "Location" }
            // The suggestions drop down over the form, as wide as the field.
            Rectangle {
                id: locationBox
                width: parent.width
                height: 52
                radius: 26
                color: FFTheme.inputFieldBackground
                // Escape closes the open suggestions before it leaves the form.
                FFEscapeTarget {
                    active: form.locationSuggestions.length > 0
                    onDismissRequested: { form.dismissLocationSuggestions(); locationComplete.logic.dismiss() }
                }
                TextFormFieldWrapper {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    FFAutocompleteField {
                        id: locationComplete
                        objectName: "pageLocationAutocomplete"
                        options: form.locationSuggestions
                        filtersOptions: false
                        maxHeight: 200
                        textStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "color": FFTheme.secondaryText })
                        textHighlightStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontWeight": 700, "color": "white" })
                        // Off the fields, but on in reading order for the next Tab.
                        onSelected: option => { form.chooseLocation(option); afterLocation.forceActiveFocus() }
                        TextField {
                            id: locationInput
                            objectName: "pageLocationField"
                            // The form's tests and keys reach the text field as `input`.
                            readonly property Item input: locationInput
                            placeholderText: "Enter your location"
                            placeholderTextColor: FFTheme.tertiary
                            color: FFTheme.primaryText
                            font.family: FFTheme.fontFamily
                            background: null
                            onTextEdited: form.location = text
                            FFFocusRing {}
                        }
                    }
                }
                Item {
                    id: afterLocation
                    objectName: "pageLocationAfter"
                    width: 0
                    height: 0
                    // Not a stop of its own: Tab and Shift+Tab go on from here.
                    Keys.onTabPressed: (event) => { afterLocation.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true }
                    Keys.onBacktabPressed: (event) => { locationInput.forceActiveFocus(Qt.BacktabFocusReason); event.accepted = true }
                }
            }
            Label { visible: page.shown.specializations; text: "Specializations" }
            PickerRow {
                objectName: "specializationsRow"
                visible: page.shown.specializations
                text: form.specializationsText
                emptyText: "Select your specializations"
                onOpen: form.openPicker("specializations")
            }
            Label { visible: page.shown.genres; text: "What genres do you play?" }
            PickerRow {
                objectName: "genresRow"
                visible: page.shown.genres
                text: form.genresText
                emptyText: "Set your genres"
                onOpen: form.openPicker("genres")
            }
            Label { visible: page.shown.instruments; text: "What instruments do you play?" }
            PickerRow {
                objectName: "instrumentsRow"
                visible: page.shown.instruments
                text: form.instrumentsText
                emptyText: "Set your instruments"
                onOpen: form.openPicker("instruments")
            }
            Label { visible: page.shown.bio; text: "Bio" }
            Field { visible: page.shown.bio; objectName: "bioField"; lines: 3; hint: "Write something about yourself"; onEdited: typed => form.biography = typed }
            Label { visible: page.shown.goals; text: "Goals" }
            Field { visible: page.shown.goals; objectName: "goalsField"; lines: 3; hint: "Do you want to join a band, produce a record e.t.c?"; onEdited: typed => form.goals = typed }
            Label { visible: page.shown.experience; text: "Experience" }
            Field { visible: page.shown.experience; objectName: "experienceField"; lines: 3; hint: "Write something about your musical accomplishments"; onEdited: typed => form.experience = typed }
            Label { visible: page.shown.influences; text: "Influences" }
            Field { visible: page.shown.influences; objectName: "influencesField"; lines: 3; hint: "What are your influences?"; onEdited: typed => form.influences = typed }
            Item { width: 1; height: 12 }
            DropupActionButton {
                objectName: "createPageSubmit"
                accent: true
                text: "Create Page"
                action: () => new Promise(done => form.submit().then(done))
            }
        }
    }
}
