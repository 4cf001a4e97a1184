pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Profile

// The owner's social links: one field per network, filled from the
// platform; "Update" sends all five (trimmed) and closes once saved.
Item {
    id: root

    property var profileJSON: ({})
    // Awaited once saved, before the toast and the close; none by default.
    property var savedCallback: undefined
    property SocialMediaDetailsEditDropupModel model: null

    readonly property alias fields: fieldRepeater
    readonly property alias updateButton: update

    Component { id: ownModel; SocialMediaDetailsEditDropupModel {} }
    Component.onCompleted: {
        if (!model)
            model = FFModels.providedModel(root, "SocialMediaDetailsEditDropupModel") || ownModel.createObject(root)
        model.open(profileJSON, savedCallback)
    }

    function texts() {
        const out = []
        for (let i = 0; i < fieldRepeater.count; ++i)
            out.push(fieldRepeater.itemAt(i).text)
        return out
    }

    DropupSheetFrame {
        FFText {
            objectName: "linksEditTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: "Update social media links"
        }
        Item { width: 1; height: 24 }
        FFSpinner {
            objectName: "linksEditLoading"
            visible: !root.model || root.model.loading
            anchors.horizontalCenter: parent.horizontalCenter
            width: 20; height: 20
        }
        Column {
            id: fieldsColumn
            visible: root.model !== null && !root.model.loading
            width: parent.width
            spacing: 8
            Repeater {
                id: fieldRepeater
                model: root.model ? root.model.labels : []
                delegate: Column {
                    id: row
                    required property string modelData
                    required property int index
                    readonly property alias text: field.text
                    width: fieldsColumn.width
                    spacing: 6
                    FFText {
                        text: "Add " + row.modelData + " link"
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.text84 })
                    }
                    TextFormFieldWrapper {
                        width: parent.width
                        height: 46
                        TextField {
                            id: field
                            objectName: "linksEditField_" + row.index
                            FFFocusRing {}
                            placeholderText: "Add " + row.modelData + " link"
                            text: root.model ? root.model.texts[row.index] : ""
                            color: "white"
                            placeholderTextColor: FFTheme.tertiary
                            font.family: FFTheme.fontFamily
                            font.pixelSize: 15
                            background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
                            onAccepted: focus = false
                        }
                    }
                }
            }
            Item { width: 1; height: 22 }
            DropupActionButton {
                id: update
                objectName: "updateLinksButton"
                text: "Update"
                action: () => new Promise(done => root.model.save(root, root.texts()).then(done))
            }
        }
    }
}
