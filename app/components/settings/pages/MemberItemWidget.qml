import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One member of a page: picture and name (to the member's profile), the
// split field with "Save split", "Make Admin" or "Remove as Admin" and the
// remove button, each only as the member rules allow the viewer.
Rectangle {
    id: root
    objectName: "memberRow"

    property pageMemberRow row
    property PageMembersModel model: null

    implicitHeight: content.implicitHeight + 24
    radius: 16
    color: "transparent"
    border.color: FFTheme.primaryBackground
    border.width: 1

    Row {
        id: content
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 12
        // The picture in its circle, with the placeholder while it loads; a tap opens the profile.
        MarketAvatar {
            objectName: "memberPicture"
            width: 36
            height: 36
            source: root.row.pictureUrl
            isImage: root.row.pictureUrl !== ""
            FFTapArea { anchors.fill: parent; focusable: false; onActivated: root.model.openProfile(root.row.section, root.row.index) }
        }
        Column {
            width: parent.width - 36 - 36 - 24
            spacing: 8
            Item {
                width: parent.width
                height: nameText.implicitHeight
                FFText {
                    id: nameText
                    objectName: "memberName"
                    width: parent.width - roleLink.width - 8
                    elide: Text.ElideRight
                    color: "white"
                    text: root.row.name
                    FFTapArea { anchors.fill: parent; focusable: false; onActivated: root.model.openProfile(root.row.section, root.row.index) }
                }
                FFText {
                    id: roleLink
                    objectName: root.row.showMakeAdmin ? "makeAdminLink" : "removeAdminLink"
                    anchors.right: parent.right
                    visible: !root.row.busy && (root.row.showMakeAdmin || root.row.showRemoveAdmin)
                    color: root.row.showMakeAdmin ? FFTheme.primary : FFTheme.amountRed
                    text: root.row.showMakeAdmin ? "Make Admin" : "Remove as Admin"
                    FFTapArea {
                        objectName: "roleLinkTap"
                        anchors.fill: parent
                        onActivated: root.model.ask(root.row.section, root.row.index, root.row.showMakeAdmin ? "makeAdmin" : "removeAdmin")
                    }
                }
            }
            FFText { visible: root.row.showSplit; text: "% Revenue Split"; color: FFTheme.tertiary }
            Row {
                visible: root.row.showSplit
                width: parent.width
                spacing: 10
                Rectangle {
                    width: parent.width - saveSplit.width - 10
                    height: 40
                    radius: 20
                    color: FFTheme.inputFieldBackground
                    TextField {
                        id: splitField
                        objectName: "splitField"
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 14
                        placeholderText: "Percentage split"
                        placeholderTextColor: FFTheme.tertiary
                        color: FFTheme.primaryText
                        font.family: FFTheme.fontFamily
                        background: null
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        text: root.row.split
                        onTextEdited: {
                            const kept = root.model.filterSplit(text)
                            if (kept !== text)
                                text = kept
                        }
                        onAccepted: focus = false
                        FFFocusRing {}
                    }
                }
                DropupActionButton {
                    id: saveSplit
                    objectName: "saveSplitButton"
                    width: 110
                    text: "Save split"
                    action: () => new Promise(done => root.model.saveSplit(root.row.section, root.row.index, splitField.text).then(done))
                }
            }
        }
        Item {
            width: 36
            height: 36
            FFSpinner { anchors.centerIn: parent; visible: root.row.busy && root.row.showRemove; width: 18; height: 18 }
            FFIcon {
                objectName: "removeMemberButton"
                anchors.centerIn: parent
                visible: root.row.showRemove && !root.row.busy
                name: "ri-close-line"
                size: 22
                color: "white"
                FFTapArea { objectName: "removeMemberTap"; anchors.fill: parent; ringRadius: 18; onActivated: root.model.ask(root.row.section, root.row.index, "remove") }
            }
        }
    }
}
