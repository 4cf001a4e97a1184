import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The profile an account of the send sheet belongs to: a chip with its
// round avatar and name; a tap opens the profile.
FFTapArea {
    id: root
    objectName: "sendTokenUserItem"

    property var profile: ({})

    readonly property string defaultPicture: "qrc:/ondrix/images/default_music_listing.svg"

    implicitWidth: chip.width
    implicitHeight: 30
    onActivated: userModel.openProfile()

    SendTokenUserItemModel {
        id: userModel
        view: root
        profile: root.profile
        // Another profile's picture gets its own chance to load.
        onChanged: picture.failed = false
    }

    Rectangle {
        id: chip
        width: Math.min(avatar.width + 6 + nameText.implicitWidth + 16, root.parent ? root.parent.width : 260)
        height: root.height
        radius: height / 2
        color: FFTheme.background19

        Item {
            id: avatar
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            FFRoundedImage {
                id: picture
                objectName: "sendTokenUserAvatar"
                anchors.fill: parent
                radius: 12
                property bool failed: false
                sourceSize.width: 48
                sourceSize.height: 48
                source: userModel.avatarUrl === "" || failed ? root.defaultPicture : userModel.avatarUrl
                onStatusChanged: if (status === Image.Error) failed = true
            }
            VisualItemPlaceholderWidget {
                anchors.fill: parent
                borderRadius: 12
                visible: picture.status === Image.Loading
            }
        }
        Text {
            id: nameText
            objectName: "sendTokenUserName"
            x: avatar.x + avatar.width + 6
            anchors.verticalCenter: parent.verticalCenter
            width: chip.width - x - 10
            text: userModel.name
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            font.family: "RocGrotesk"
            font.pixelSize: 12
            color: "white"
        }
    }
}
