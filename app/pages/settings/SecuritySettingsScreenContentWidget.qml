import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// The two kinds of two-factor protection: the login's authenticator devices
// (their own page) and the credits-transfer switch, changed by a code the
// platform e-mails. The switch shows the platform's status until it is read again.
Item {
    id: root
    objectName: "securitySettingsContent"

    readonly property SecuritySettingsScreenContentModel model: contentModel

    SecuritySettingsScreenContentModel { id: contentModel; view: root }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: column
            width: parent.width
            spacing: 14
            SettingsItemWidget {
                objectName: "authenticatorSetupRow"
                width: parent.width
                title: "Two factor authentication for account login"
                iconName: "ri-shield-check-line"
                onTapped: contentModel.openAuthenticatorSetup()
            }
            Rectangle {
                objectName: "transferTwoFactorCard"
                width: parent.width
                height: card.implicitHeight + 32
                radius: 16
                color: FFTheme.background1B
                Column {
                    id: card
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 14
                    Item {
                        width: parent.width
                        height: Math.max(cardTitle.implicitHeight, 40)
                        FFIcon {
                            id: statusIcon
                            objectName: "transferTwoFactorIcon"
                            anchors.verticalCenter: parent.verticalCenter
                            name: contentModel.twoFactorStatus === "Enabled" ? "ri-shield-check-line" : "ri-lock-unlock-line"
                            size: 24
                            color: contentModel.twoFactorStatus === "Enabled" ? FFTheme.amountGreen : FFTheme.tertiary
                        }
                        FFText {
                            id: cardTitle
                            anchors.left: statusIcon.right
                            anchors.leftMargin: 12
                            anchors.right: toggle.left
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            wrapMode: Text.Wrap
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14 })
                            text: "Two factor authentication for credits transfer"
                        }
                        SettingsSegmentedChoice {
                            id: toggle
                            objectName: "transferTwoFactorSwitch"
                            visible: !contentModel.isLoading && contentModel.twoFactorStatus !== ""
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            height: 40
                            width: 190
                            options: ["Enabled", "Disabled"]
                            current: contentModel.twoFactorStatus
                            onChosen: option => contentModel.optionPicked(option)
                        }
                    }
                    Column {
                        objectName: "emailCodeBlock"
                        visible: contentModel.showCodeInput
                        x: 36
                        width: parent.width - 36
                        spacing: 10
                        Item {
                            width: parent.width
                            height: 24
                            FFText {
                                anchors.verticalCenter: parent.verticalCenter
                                color: FFTheme.tertiary
                                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13 })
                                text: "Enter email code"
                            }
                            FFSpinner {
                                visible: contentModel.isSendingCode
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                width: 13
                                height: 13
                            }
                            Item {
                                visible: !contentModel.isSendingCode
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                width: resend.implicitWidth
                                height: 24
                                Row {
                                    id: resend
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 4
                                    FFText {
                                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13 })
                                        text: "Resend code"
                                    }
                                    FFIcon { name: "ri-refresh-line"; size: 14; color: FFTheme.primaryText }
                                }
                                FFTapArea {
                                    objectName: "resendEmailCode"
                                    anchors.fill: parent
                                    onActivated: contentModel.resendCode()
                                }
                            }
                        }
                        TextFormFieldWrapper {
                            width: parent.width
                            height: 46
                            TextField {
                                id: codeField
                                objectName: "emailCodeField"
                                FFFocusRing {}
                                placeholderText: "Enter email code"
                                placeholderTextColor: FFTheme.secondaryText
                                verticalAlignment: TextInput.AlignVCenter
                                color: FFTheme.primaryText
                                font.family: FFTheme.fontFamily
                                font.pixelSize: 14
                                selectByMouse: true
                                EnterKey.type: Qt.EnterKeyDone
                                background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
                                text: contentModel.emailCode
                                onTextEdited: contentModel.emailCode = text
                                onAccepted: codeField.focus = false
                            }
                        }
                        Item {
                            width: parent.width
                            height: 46
                            FFSpinner { visible: contentModel.isVerifyingCode; anchors.centerIn: parent; width: 20; height: 20 }
                            DropupActionButton {
                                objectName: "verifyEmailCodeButton"
                                visible: !contentModel.isVerifyingCode
                                accent: true
                                text: contentModel.verifyButtonText
                                showLoadingIndicator: false
                                action: () => new Promise(done => contentModel.verifyCode().then(done))
                            }
                        }
                    }
                }
            }
        }
    }
}
