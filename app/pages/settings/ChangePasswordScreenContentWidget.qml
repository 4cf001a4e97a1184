import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// A new password with the code the platform e-mails: the current password,
// the new one twice and the code, checked in that order.
Item {
    id: root
    objectName: "changePasswordContent"

    readonly property ChangePasswordScreenContentModel model: form

    ChangePasswordScreenContentModel { id: form; view: root }

    FFSpinner { visible: form.isLoading; anchors.horizontalCenter: parent.horizontalCenter; width: 24; height: 24; z: 1 }
    Flickable {
        anchors.fill: parent
        anchors.topMargin: form.isLoading ? 32 : 0
        contentHeight: column.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: column
            width: parent.width
            spacing: 16
            SettingsPasswordField {
                id: current
                objectName: "currentPasswordField"
                width: parent.width
                label: "Current Password"
                hint: "Current password"
                text: form.currentPassword
                onEdited: typed => form.currentPassword = typed
            }
            SettingsPasswordField {
                id: next
                objectName: "newPasswordField"
                width: parent.width
                label: "New Password"
                hint: "New password"
                text: form.newPassword
                onEdited: typed => form.newPassword = typed
            }
            SettingsPasswordField {
                id: confirm
                objectName: "confirmPasswordField"
                width: parent.width
                label: "Confirm New Password"
                hint: "Confirm new password"
                text: form.confirmNewPassword
                onEdited: typed => form.confirmNewPassword = typed
            }
            Item {
                width: parent.width
                height: 46
                SettingsPasswordField {
                    id: code
                    objectName: "verificationCodeField"
                    anchors.left: parent.left
                    anchors.right: getCode.left
                    anchors.rightMargin: 10
                    secret: false
                    hint: "Enter verification code"
                    text: form.verificationCode
                    onEdited: typed => form.verificationCode = typed
                }
                Item {
                    id: getCode
                    anchors.right: parent.right
                    width: 90
                    height: 46
                    FFSpinner { visible: form.isSendingCode; anchors.centerIn: parent; width: 20; height: 20 }
                    FFText {
                        visible: !form.isSendingCode
                        anchors.centerIn: parent
                        color: FFTheme.primary
                        text: "Get code"
                    }
                    FFTapArea {
                        objectName: "getCodeTap"
                        visible: !form.isSendingCode
                        anchors.fill: parent
                        ringRadius: 12
                        onActivated: form.sendCode()
                    }
                }
            }
            Item {
                width: parent.width
                height: 50
                DropupActionButton {
                    objectName: "changePasswordButton"
                    anchors.right: parent.right
                    width: GlobalConstants.isLargeScreen ? WindowMetrics.windowSize.width * 0.3 : parent.width
                    accent: true
                    text: "Change Password"
                    action: () => new Promise(done => form.changePassword().then(done))
                }
            }
            FFText {
                width: parent.width
                wrapMode: Text.Wrap
                color: FFTheme.tertiary
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "fontWeight": 300 })
                text: "Please remember your password and write it down somewhere safe. Your password is used to encrypt your private keys to your PLIM token wallet. \n\nTreat your password as if it is the private key"
            }
        }
    }
}
