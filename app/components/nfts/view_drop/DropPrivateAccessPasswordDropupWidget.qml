import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The access password of a private drop: kept as typed, then the page loads
// again and the platform's access status decides what it shows.
Item {
    id: root

    property collectibleDrop drop
    // The drop page's handle (its refresh).
    property var refreshDrop: null
    property DropPrivateAccessPasswordDropupModel model: null

    readonly property alias passwordField: field
    readonly property alias getAccessButton: button

    Component { id: ownModel; DropPrivateAccessPasswordDropupModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "DropPrivateAccessPasswordDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            width: parent.width
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: "Get private access to drop"
        }
        Item { width: 1; height: 16 }
        Text {
            text: "Enter private access password"
            color: "white"
            font.family: FFTheme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Light
        }
        Item { width: 1; height: 8 }
        TextField {
            id: field
            objectName: "dropPasswordField"
            FFFocusRing {}
            width: parent.width
            height: 50
            placeholderText: "Enter private access password"
            echoMode: root.model && root.model.passwordFieldVisibility ? TextInput.Normal : TextInput.Password
            color: "white"
            placeholderTextColor: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: 15
            leftPadding: 16
            rightPadding: 40
            background: Rectangle { radius: 45; color: FFTheme.inputFieldBackground }
            // Done only lets go of the field; the button asks for access.
            onAccepted: field.focus = false
            MusicGlyph {
                objectName: "passwordEye"
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: root.model && root.model.passwordFieldVisibility ? "material-visibility" : "material-visibility-off"
                size: 16
                color: FFTheme.secondaryText
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.model.passwordFieldVisibility = !root.model.passwordFieldVisibility
                }
            }
        }
        Item { width: 1; height: 24 }
        DropupActionButton {
            id: button
            objectName: "getAccessButton"
            accent: true
            text: "Get access"
            action: () => root.model ? root.model.getAccess(root, root.refreshDrop, root.drop, field.text) : null
        }
    }
}
