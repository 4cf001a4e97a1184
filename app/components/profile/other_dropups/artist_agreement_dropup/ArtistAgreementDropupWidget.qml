import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components

// The artist agreement: what it says, a legal address and, until it is
// accepted, the consent. Closes itself once saved.
Item {
    id: root

    property var profile: ({})
    property var onAgreementSaved: null
    property ArtistAgreementDropupModel model: null
    property string chosenCountry: ""

    Component { id: ownModel; ArtistAgreementDropupModel {} }
    Component.onCompleted: {
        if (!model)
            model = FFModels.providedModel(root, "ArtistAgreementDropupModel") || ownModel.createObject(root)
        model.profile = root.profile
        root.chosenCountry = model.country
    }

    readonly property var greyStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                                           { "fontSize": 13, "color": FFTheme.secondaryText })

    component AddressField: Column {
        id: entry
        property string label
        property alias hint: input.placeholderText
        property alias text: input.text
        width: parent ? parent.width : 0
        spacing: 6
        FFText { style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.secondaryText }); text: entry.label }
        TextFormFieldWrapper {
            width: parent.width
            height: 48
        TextField {
            id: input
            objectName: "agreementField_" + entry.label
            color: FFTheme.primaryText
            placeholderTextColor: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: 15
            leftPadding: 16
            background: Rectangle { radius: 24; color: FFTheme.inputFieldBackground }
            FFFocusRing { controlRadius: 24 }
            onAccepted: focus = false
        }
        }
    }

    // Its rows 25 apart.
    DropupSheetFrame {
        contentSpacing: 25
        FFText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20 })
            text: "Artist Agreement"
        }
        FFText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            style: root.greyStyle
            text: "Before uploading music, please read and accept the Artist Agreement and provide a legal address.\n\nYour address won't be shared; it's just required for you to comply with the artist agreement."
        }
        FFTapArea {
            objectName: "readAgreementLink"
            anchors.horizontalCenter: parent.horizontalCenter
            width: readLabel.implicitWidth + 8
            height: 30
            onActivated: root.model.openAgreement()
            FFText { id: readLabel; anchors.centerIn: parent; color: FFTheme.primary; text: "Read Artist Agreement" }
        }
        FFText { text: "Agreement Summary" }
        Column {
            width: parent.width
            spacing: 8
        Repeater {
            model: ["You own the master and publishing rights to the music you upload",
                    "You grant ondrix (Ondrix Media Inc.) a non-exclusive license to stream your music",
                    "All payments for streaming and/or other products and services are made with PLIM tokens",
                    "Ondrix will receive a 10% commision on all PLIM payments processed"]
            delegate: FFText {
                required property string modelData
                width: parent ? parent.width : 0
                wrapMode: Text.WordWrap
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.secondaryText })
                text: "• " + modelData
            }
        }
        }
        FFText { text: "Address" }
        AddressField { id: address1; label: "Address Line 1"; hint: "Address Line 1"; text: root.model ? root.model.address1 : "" }
        AddressField { id: address2; label: "Address Line 2 (optional)"; hint: "Address Line 2"; text: root.model ? root.model.address2 : "" }
        AddressField { id: city; label: "City"; hint: "City"; text: root.model ? root.model.city : "" }
        AddressField { id: state; label: "State (optional)"; hint: "State"; text: root.model ? root.model.state : "" }
        AddressField { id: zip; label: "Zip Code (optional)"; hint: "Zip Code"; text: root.model ? root.model.zip : "" }
        Column {
            width: parent.width
            spacing: 6
        FFText { style: root.greyStyle; text: "Country" }
        FFDropDown {
            objectName: "agreementCountry"
            width: parent.width
            height: 50
            options: root.model ? root.model.countries : []
            hintText: "Select Country..."
            searchHintText: "Search country..."
            controller: FormFieldController { value: root.chosenCountry !== "" ? root.chosenCountry : null }
            onChanged: value => root.chosenCountry = value
        }
        }
        FFTapArea {
            id: consent
            objectName: "agreementConsent"
            property bool checked: false
            visible: root.model ? root.model.asksConsent : false
            width: parent.width
            height: 32
            onActivated: checked = !checked
            Row {
                spacing: 10
                anchors.verticalCenter: parent.verticalCenter
                Rectangle {
                    width: 20
                    height: 20
                    radius: 10
                    color: consent.checked ? FFTheme.primary : "transparent"
                    border.width: 2
                    border.color: FFTheme.primary
                    FFIcon { anchors.centerIn: parent; visible: consent.checked; name: "ri-check-line"; size: 14; color: "white" }
                }
                FFText { anchors.verticalCenter: parent.verticalCenter; text: "I have read and accept the Artist Agreement" }
            }
        }
        DropupActionButton {
            objectName: "agreementSaveButton"
            text: root.model ? root.model.buttonText : ""
            action: () => new Promise(done => root.model.save(root, address1.text, address2.text, city.text,
                                                              state.text, zip.text, root.chosenCountry,
                                                              consent.checked, root.onAgreementSaved).then(done))
        }
    }
}
