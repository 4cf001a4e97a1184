pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// The user's referral link and code, each copied by its icon; a user without
// a code asks the platform for one.
Item {
    id: root
    objectName: "referralLinkSheet"

    readonly property ReferralLinkDropupModel model: sheetModel

    ReferralLinkDropupModel { id: sheetModel; view: root }

    DropupSheetFrame {
        contentSpacing: 14
        FFText {
            objectName: "referralTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18 })
            text: "Referral Link"
        }
        Item {
            visible: sheetModel.isLoading
            width: parent.width
            height: 30
            FFSpinner { anchors.centerIn: parent; width: 30; height: 30 }
        }
        Rectangle {
            objectName: "referralCard"
            visible: sheetModel.hasSettings
            width: parent.width
            height: card.implicitHeight + 32
            radius: 16
            color: FFTheme.background1B
            Column {
                id: card
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 10
                Row {
                    spacing: 8
                    FFText {
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14 })
                        text: "Refer more users to earn PLIM tokens"
                    }
                    FFIcon { name: "ri-share-line"; size: 18; color: FFTheme.primary }
                }
                Repeater {
                    model: sheetModel.hasCode ? [
                        { "caption": "Your Referral Link", "value": sheetModel.link, "name": "referralLink" },
                        { "caption": "Your Referral Code", "value": sheetModel.code, "name": "referralCode" }
                    ] : []
                    delegate: Column {
                        id: entry
                        required property var modelData
                        width: card.width
                        spacing: 4
                        FFText {
                            color: FFTheme.tertiary
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12 })
                            text: entry.modelData.caption
                        }
                        Item {
                            width: parent.width
                            height: 36
                            FFText {
                                objectName: entry.modelData.name
                                anchors.left: parent.left
                                anchors.right: copy.left
                                anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                text: entry.modelData.value
                            }
                            Item {
                                id: copy
                                anchors.right: parent.right
                                width: 36
                                height: 36
                                FFIcon { anchors.centerIn: parent; name: "material-content-copy"; size: 20; color: FFTheme.primaryText }
                                FFTapArea {
                                    objectName: entry.modelData.name + "Copy"
                                    anchors.fill: parent
                                    ringRadius: 18
                                    onActivated: entry.modelData.name === "referralLink" ? sheetModel.copyLink() : sheetModel.copyCode()
                                }
                            }
                        }
                    }
                }
            }
        }
        DropupActionButton {
            objectName: "generateReferralButton"
            visible: sheetModel.hasSettings && !sheetModel.hasCode
            text: "Generate ReferralLink"
            action: () => new Promise(done => sheetModel.generate().then(done))
        }
    }
}
