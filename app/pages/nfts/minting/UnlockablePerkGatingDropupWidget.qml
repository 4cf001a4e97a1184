pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Nfts

// The tiers of the drop and the outside tokens whose holders may open a
// perk. It edits copies; "Save" hands them to the perk sheet.
Item {
    id: root

    property var tiers: []
    property int currentTierIndex: 0
    property var gatedTierIndices: []
    property var gatedExternalTokenIds: []
    readonly property UnlockablePerkGatingDropupModel model: sheetModel
    readonly property alias tokenField: token

    UnlockablePerkGatingDropupModel {
        id: sheetModel
        view: root
        tiers: root.tiers
        gatedExternalTokenIds: root.gatedExternalTokenIds
        gatedTierIndices: root.gatedTierIndices
        currentTierIndex: root.currentTierIndex
    }

    readonly property var noteStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.tertiary })

    DropupSheetFrame {
        contentSpacing: 14
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            FFIcon { name: "ri-lock-line"; size: 20; color: FFTheme.primaryText; anchors.verticalCenter: parent.verticalCenter }
            FFText { style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": FFTheme.primaryText }); text: "Unlockable Gating" }
        }
        FFText {
            width: parent ? parent.width : 0
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            style: root.noteStyle
            text: "Tick the checkboxes to make unlockable accessible only to those who own collectibles on all selected tiers"
        }
        Repeater {
            // The tiers stay the model: a tick changes a row, not the rows.
            model: sheetModel.tiers
            delegate: Rectangle {
                id: tierRow
                required property int index
                readonly property gatingTierRow row: sheetModel.rows[tierRow.index]
                readonly property bool own: tierRow.row.own
                objectName: "gatingTierRow"
                width: parent ? parent.width : 0
                height: 54
                radius: 27
                color: FFTheme.inputFieldBackground
                FFText { x: 24; width: parent.width - 90; anchors.verticalCenter: parent.verticalCenter; elide: Text.ElideRight; text: tierRow.row.name }
                // A tap anywhere on another tier's row inverts its tick.
                FFTapArea {
                    objectName: "gatingTierRowTap"
                    anchors.fill: parent
                    ringRadius: 27
                    enabled: !tierRow.own
                    onActivated: sheetModel.toggleTier(tierRow.index)
                }
                CheckBox {
                    id: tierCheck
                    objectName: "gatingTierCheck"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: !tierRow.own
                    checked: tierRow.row.gated
                    onToggled: sheetModel.toggleTier(tierRow.index)
                    // A round tick.
                    indicator: Rectangle {
                        implicitWidth: 22
                        implicitHeight: 22
                        x: tierCheck.leftPadding
                        y: (tierCheck.height - height) / 2
                        radius: 11
                        color: tierCheck.checked ? FFTheme.primary : "transparent"
                        border.width: tierCheck.checked ? 0 : 2
                        border.color: FFTheme.tertiary
                        opacity: tierCheck.enabled ? 1 : 0.6
                        FFIcon { anchors.centerIn: parent; visible: tierCheck.checked; name: "ri-check-line"; size: 16; color: "white" }
                    }
                    FFFocusRing { controlRadius: 11 }
                }
            }
        }
        FFText { style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "color": FFTheme.primaryText }); text: "Or Add External Tokens" }
        FFText { style: root.noteStyle; text: "Enter token ID" }
        Row {
            width: parent ? parent.width : 0
            spacing: 10
            MintTextField { id: token; objectName: "gatingTokenField"; width: parent.width - add.width - 10; hint: "0.0.000000" }
            MintPillButton {
                id: add
                objectName: "gatingTokenAdd"
                width: 80
                anchors.verticalCenter: parent.verticalCenter
                accent: true
                text: "Add"
                onActivated: if (sheetModel.addToken(token.text)) token.text = ""
            }
        }
        Repeater {
            model: sheetModel.shownTokenIds
            delegate: Rectangle {
                id: tokenRow
                required property string modelData
                objectName: "gatingTokenRow"
                width: parent ? parent.width : 0
                height: 60
                radius: 20
                color: FFTheme.inputFieldBackground
                FFText { x: 20; width: parent.width - 80; anchors.verticalCenter: parent.verticalCenter; elide: Text.ElideRight; text: tokenRow.modelData }
                FFTapArea {
                    width: 30
                    height: 30
                    ringRadius: 15
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    onActivated: sheetModel.removeToken(tokenRow.modelData)
                    FFIcon { anchors.centerIn: parent; name: "ri-delete-bin-6-line"; size: 18; color: FFTheme.darkerPrimary }
                }
            }
        }
        DropupActionButton {
            objectName: "saveGatingButton"
            accent: true
            text: "Save"
            action: () => sheetModel.save(root)
        }
    }
}
