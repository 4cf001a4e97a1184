import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The home page's header on narrow windows: the greeting, the acting
// profile's name (a tap opens the switch-profile sheet when there are
// several accounts) and the fan-mail, settings and own-profile buttons. On
// large windows it takes no room. Its creation starts the session's bootstrap.
Item {
    id: root

    property TopProfileBarModel model: null
    // The tour's targets, handed in while the home tour runs.
    readonly property alias profileButton: avatar
    readonly property alias settingsButton: settings
    readonly property alias fanmailButton: fanmail
    readonly property bool shown: !GlobalConstants.isLargeScreen

    implicitWidth: parent ? parent.width : 0
    implicitHeight: shown ? 60 : 0
    visible: shown

    Component.onCompleted: if (model) model.initCoreAppData()

    Row {
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
        visible: root.shown

        Column {
            id: greetingBlock
            width: parent.width - buttons.width
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "topBarGreeting"
                width: parent.width
                text: root.model ? root.model.greeting : ""
                font.family: "RocGrotesk"
                font.pixelSize: 18
                color: FFTheme.primaryText
                elide: Text.ElideRight
            }
            // The acting profile's name: a tap, or Tab and Enter, opens the
            // switch-profile sheet.
            Item {
                objectName: "topBarSwitchProfileLine"
                width: parent.width
                height: nameLine.height
                Row {
                    id: nameLine
                    width: parent.width
                    Text {
                        objectName: "topBarProfileName"
                        width: Math.min(implicitWidth, parent.width - 28)
                        text: root.model ? root.model.profileName : ""
                        font.family: "RocGrotesk"
                        font.pixelSize: 13
                        color: FFTheme.tertiary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    FFIcon {
                        objectName: "topBarAccountsArrow"
                        visible: root.model ? root.model.hasMultipleAccounts : false
                        name: "ri-arrow-down-s-line"
                        size: 20
                        color: FFTheme.secondaryText
                    }
                }
                // As wide as what it shows, so the ring hugs the name.
                FFTapArea {
                    objectName: "topBarSwitchProfileTap"
                    width: nameLine.childrenRect.width
                    height: parent.height
                    focusable: root.model ? root.model.hasMultipleAccounts : false
                    cursorShape: focusable ? Qt.PointingHandCursor : Qt.ArrowCursor
                    ringRadius: 4
                    onActivated: if (root.model) root.model.tapSwitchProfile()
                }
            }
        }

        Row {
            id: buttons
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14

            Item {
                id: fanmail
                objectName: "topBarFanmailButton"
                width: 28
                height: 28
                anchors.verticalCenter: parent.verticalCenter
                FFIcon { anchors.centerIn: parent; name: "ri-mail-line"; size: 24 }
                Rectangle {
                    objectName: "topBarUnreadDot"
                    visible: root.model ? root.model.showUnreadDot : false
                    width: 8
                    height: 8
                    radius: 4
                    color: FFTheme.primary
                    anchors.right: parent.right
                    anchors.top: parent.top
                }
                FFTapArea { anchors.fill: parent; onActivated: if (root.model) root.model.openFanmail() }
            }
            Item {
                id: settings
                objectName: "topBarSettingsButton"
                width: 28
                height: 28
                anchors.verticalCenter: parent.verticalCenter
                FFIcon { anchors.centerIn: parent; name: "ri-settings-3-line"; size: 24 }
                FFTapArea { anchors.fill: parent; onActivated: if (root.model) root.model.openSettings() }
            }
            Item {
                id: avatar
                objectName: "topBarAvatar"
                width: 36
                height: 36
                anchors.verticalCenter: parent.verticalCenter
                VisualItemPlaceholderWidget {
                    anchors.fill: parent
                    borderRadius: 36
                    visible: !(root.model && root.model.showPhoto) || photo.status !== Image.Ready
                    // Without a picture there is nothing to wait for: no sweep.
                    running: !!(root.model && root.model.showPhoto)
                }
                FFRoundedImage {
                    id: photo
                    objectName: "topBarAvatarPhoto"
                    anchors.fill: parent
                    radius: width / 2
                    sourceSize.width: 72; sourceSize.height: 72
                    visible: status === Image.Ready
                    source: root.model && root.model.showPhoto ? root.model.photoUrl : ""
                    onStatusChanged: if (status === Image.Error) source = "qrc:/ondrix/images/default_music_listing.svg"
                }
                FFTapArea { anchors.fill: parent; onActivated: if (root.model) root.model.openOwnProfile() }
            }
        }
    }
}
