pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Nfts

// The saved drafts of the profile: a tap on a row makes it the mint page's
// draft and closes the sheet; the loaded draft is marked "Selected" and has
// no delete button; deleting asks nothing and keeps the sheet open.
Item {
    id: root

    property MintNFTScreenModel screenModel: null
    readonly property var drafts: screenModel ? screenModel.savedDrafts : []
    property int busyIndex: -1

    // Closed from the sheet's own item: choosing a draft rebuilds the rows,
    // and a row taken out of the sheet no longer finds the panel to close.
    function openDraft(index) {
        root.busyIndex = index
        root.screenModel.selectSavedDrop(index).then(() => {
            root.busyIndex = -1
            Dropup.close()
        })
    }

    DropupSheetFrame {
        FFText {
            objectName: "savedDropsTitle"
            width: parent ? parent.width : 0
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": FFTheme.primaryText })
            text: "Saved Drops"
        }
        FFText {
            width: parent ? parent.width : 0
            topPadding: 4
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.tertiary })
            text: "Continue from where you left off"
        }
        Item { width: 1; height: 20 }
        FFText {
            objectName: "noSavedDrops"
            visible: root.drafts.length === 0
            width: parent ? parent.width : 0
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.tertiary })
            text: "No saved drops"
        }
        Column {
            width: parent ? parent.width : 0
            spacing: 10
            Repeater {
                model: root.drafts
                delegate: Rectangle {
                    id: row
                    required property savedDraftRow modelData
                    required property int index
                    objectName: "savedDropRow"
                    width: parent ? parent.width : 0
                    height: 70
                    radius: 20
                    color: FFTheme.inputFieldBackground
                    FFTapArea {
                        objectName: "savedDropOpen"
                        anchors.fill: parent
                        ringRadius: 20
                        onActivated: { HapticFeedback.lightImpact(); root.openDraft(row.index) }
                    }
                    Rectangle {
                        id: badge
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40
                        height: 40
                        radius: 20
                        color: FFTheme.darkerPrimary
                        FFIcon { anchors.centerIn: parent; name: "material-stars"; size: 20; color: "white" }
                    }
                    Column {
                        x: badge.x + badge.width + 12
                        width: parent.width - x - 90
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Row {
                            spacing: 6
                            width: parent ? parent.width : 0
                            FFText {
                                objectName: "savedDropName"
                                width: Math.min(implicitWidth, parent.width - 20)
                                elide: Text.ElideRight
                                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "color": FFTheme.primaryText })
                                text: row.modelData.name
                            }
                            FFSpinner { visible: root.busyIndex === row.index; width: 14; height: 14 }
                        }
                        FFText {
                            width: parent ? parent.width : 0
                            elide: Text.ElideRight
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.tertiary })
                            text: row.modelData.description
                        }
                    }
                    Column {
                        visible: row.modelData.selected
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        FFIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "ri-checkbox-circle-fill"; size: 20; color: FFTheme.amountGreen }
                        FFText { objectName: "savedDropSelected"; style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 11, "color": FFTheme.amountGreen }); text: "Selected" }
                    }
                    FFTapArea {
                        objectName: "savedDropDelete"
                        visible: !row.modelData.selected
                        width: 36
                        height: 36
                        ringRadius: 18
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        onActivated: { HapticFeedback.lightImpact(); root.screenModel.deleteSavedDrop(row.index) }
                        Rectangle { anchors.fill: parent; radius: 18; color: FFTheme.background30 }
                        FFIcon { anchors.centerIn: parent; name: "ri-delete-bin-6-line"; size: 18; color: FFTheme.darkerPrimary }
                    }
                }
            }
        }
    }
}
