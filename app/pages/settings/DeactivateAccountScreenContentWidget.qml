pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// Deactivating or deleting the account, each with the password and after a
// confirmation; an accepted one ends the session.
Item {
    id: root
    objectName: "deactivateAccountContent"

    readonly property DeactivateAccountScreenContentModel model: form

    DeactivateAccountScreenContentModel { id: form; view: root }
    // Hidden with its page (another branch, a page over it): the password goes.
    onVisibleChanged: form.setShown(visible)

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: column
            width: parent.width
            spacing: 20
            Repeater {
                model: [
                    { "key": "deactivate", "heading": "Deactivate account",
                      "text": "You will need to contact Ondrix to reactivate your account", "button": "Deactivate Account" },
                    { "key": "delete", "heading": "Delete account",
                      "text": "Your account will be fully deleted from the Ondrix platform and cannot be recovered", "button": "Delete Account" }
                ]
                delegate: Rectangle {
                    id: card
                    required property var modelData
                    objectName: "accountCard_" + modelData.key
                    width: column.width
                    height: cardColumn.implicitHeight + 32
                    radius: 16
                    color: FFTheme.background1B
                    Column {
                        id: cardColumn
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 12
                        FFText {
                            width: parent.width
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 16 })
                            text: card.modelData.heading
                        }
                        FFText {
                            width: parent.width
                            wrapMode: Text.Wrap
                            color: FFTheme.tertiary
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "fontWeight": 300 })
                            text: card.modelData.text
                        }
                        SettingsPasswordField {
                            objectName: "accountPasswordField"
                            width: parent.width
                            hint: "Enter your password"
                            shown: form.passwordVisible
                            onShownChanged: form.passwordVisible = shown
                            text: form.password
                            onEdited: typed => form.password = typed
                        }
                        DropupActionButton {
                            objectName: "accountButton_" + card.modelData.key
                            width: GlobalConstants.isLargeScreen ? WindowMetrics.windowSize.width * 0.6 : parent.width
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: card.modelData.button
                            danger: card.modelData.key === "delete"
                            action: () => new Promise(done => (card.modelData.key === "delete" ? form.deleteAccount(root)
                                                                                             : form.deactivateAccount(root)).then(done))
                        }
                    }
                }
            }
        }
    }
}
