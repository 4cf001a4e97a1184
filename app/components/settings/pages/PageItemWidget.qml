import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One page of the dashboard: its picture, name and the viewer's role line;
// "Join Page" on an invitation, else the members and actions buttons. The
// row itself opens the members sheet, on invitations too.
Item {
    id: root
    objectName: "pageRow"

    property pagesDashboardRow row
    // The two buttons, for the dashboard's tour.
    readonly property alias membersButton: membersButton
    readonly property alias actionsButton: actionsButton
    signal openMembers()
    signal openActions()
    signal join()

    implicitHeight: 64

    FFTapArea {
        objectName: "pageRowTap"
        anchors.fill: parent
        ringRadius: 12
        onActivated: root.openMembers()
    }
    Row {
        anchors.fill: parent
        spacing: 12
        // The picture in its circle, with the placeholder while it loads.
        MarketAvatar {
            objectName: "pagePicture"
            width: 48
            height: 48
            anchors.verticalCenter: parent.verticalCenter
            source: root.row.pictureUrl
            isImage: root.row.pictureUrl !== ""
        }
        Column {
            width: parent.width - 48 - trailing.width - 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            FFText {
                objectName: "pageName"
                width: parent.width
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                text: root.row.name
            }
            // One line that shrinks to fit rather than being cut.
            FFText {
                objectName: "pageRole"
                width: parent.width
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 6
                color: FFTheme.tertiary
                text: root.row.roleLine
            }
        }
        Row {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            FFSpinner { visible: root.row.isJoining; width: 20; height: 20 }
            Rectangle {
                objectName: "joinPageButton"
                visible: root.row.isPending && !root.row.isJoining
                width: joinLabel.implicitWidth + 24
                height: 32
                radius: 16
                color: FFTheme.primaryButtonBackground
                FFText { id: joinLabel; anchors.centerIn: parent; text: "Join Page"; color: FFTheme.primaryButtonText }
                FFTapArea { objectName: "joinPageTap"; anchors.fill: parent; ringRadius: 16; onActivated: root.join() }
            }
            Item {
                id: membersButton
                objectName: "pageMembersButton"
                visible: !root.row.isPending
                width: 36
                height: 36
                FFIcon { anchors.centerIn: parent; name: "ri-user-3-line"; size: 22; color: "white" }
                FFTapArea { objectName: "pageMembersTap"; anchors.fill: parent; ringRadius: 18; onActivated: root.openMembers() }
            }
            Item {
                id: actionsButton
                objectName: "pageActionsButton"
                visible: !root.row.isPending
                width: 36
                height: 36
                FFIcon { anchors.centerIn: parent; name: "ri-more-2-fill"; size: 22; color: "white" }
                FFTapArea { objectName: "pageActionsTap"; anchors.fill: parent; ringRadius: 18; onActivated: root.openActions() }
            }
        }
    }
}
