import QtQuick
import Ondrix.Kit
import Ondrix.Components

// Asks whether to log out; "Logout" ends the session and the welcome screen
// follows. Closing the sheet by its handle keeps the user logged in.
Item {
    id: root

    property LogoutDropupModel model: null

    readonly property alias logoutButton: logout

    Component { id: ownModel; LogoutDropupModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "LogoutDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "logoutTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: "Logout"
        }
        Item { width: 1; height: 20 }
        FFText {
            objectName: "logoutQuestion"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "fontWeight": 300 })
            text: "Are you sure you want to logout?"
        }
        Item { width: 1; height: 30 }
        DropupActionButton {
            id: logout
            objectName: "logoutButton"
            accent: true
            text: "Logout"
            action: () => new Promise(done => root.model.logout(root).then(done))
        }
    }
}
