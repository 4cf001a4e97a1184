import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// A message to support: name, reply address and message, checked in that
// order; the sheet closes once the platform took it.
Item {
    id: root
    objectName: "customerSupportSheet"

    readonly property CustomerSupportDropupModel model: sheetModel
    readonly property alias submitButton: submit

    CustomerSupportDropupModel { id: sheetModel; view: root }

    DropupSheetFrame {
        contentSpacing: 14
        FFText {
            objectName: "customerSupportTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18 })
            text: "Contact Support"
        }
        SettingsTextField {
            id: name
            objectName: "supportName"
            width: parent.width
            label: "Name"
            hint: "Enter your name"
        }
        SettingsTextField {
            id: email
            objectName: "supportEmail"
            width: parent.width
            label: "Email"
            hint: "Enter your email"
        }
        SettingsTextField {
            id: message
            objectName: "supportMessage"
            width: parent.width
            label: "Message"
            hint: "Enter message"
            lines: 6
        }
        DropupActionButton {
            id: submit
            objectName: "supportSubmit"
            text: "Submit"
            action: () => {
                sheetModel.name = name.text
                sheetModel.email = email.text
                sheetModel.message = message.text
                return new Promise(done => sheetModel.send(root).then(done))
            }
        }
    }
}
