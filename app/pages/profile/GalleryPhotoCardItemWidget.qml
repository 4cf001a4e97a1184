pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Profile

// One photo of a gallery: the picture (a shimmer while it loads, the default
// artwork without one or when it fails), a tap to open it, a long press to
// make it the profile picture, and for the owner the delete control.
Item {
    id: root

    property int index: 0
    // The start of the names its parts are found by.
    property string namePrefix: "gallery"
    property string url
    property bool isOwner: false
    property real radius: GlobalConstants.isLargeScreen ? 16 : 14
    property real decodeSize: width * 2

    signal open()
    signal pressedAndHeld()
    signal askToDelete()

    objectName: namePrefix + "Card_" + index
    readonly property string defaultArtwork: "qrc:/ondrix/images/default_music_listing.svg"

    FFTapArea {
        id: openArea
        objectName: root.namePrefix + "CardOpen_" + root.index
        anchors.fill: parent
        anchors.margins: 3.5
        onActivated: root.open()
        onPressAndHold: root.pressedAndHeld()
        FFRoundedImage {
            id: picture
            objectName: root.namePrefix + "CardPicture_" + root.index
            anchors.fill: parent
            radius: root.radius
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            // Decoded at the size drawn, never at the file's own.
            sourceSize.width: root.decodeSize; sourceSize.height: root.decodeSize
            property bool failed: false
            onStatusChanged: if (status === Image.Error) failed = true
            source: root.url === "" || failed ? root.defaultArtwork : root.url
        }
        VisualItemPlaceholderWidget {
            objectName: root.namePrefix + "CardPlaceholder_" + root.index
            anchors.fill: parent
            borderRadius: root.radius
            visible: picture.status === Image.Loading
        }
    }
    // A Repeater of one, which bound components allow where a Loader made
    // after the card is refused.
    Repeater {
        model: root.isOwner ? 1 : 0
        delegate: FFTapArea {
            objectName: root.namePrefix + "CardDelete_" + root.index
            x: root.width - width - 10
            y: 10
            width: 28; height: 28
            onActivated: root.askToDelete()
            Rectangle { anchors.fill: parent; radius: 14; color: FFTheme.background20Transparent }
            FFIcon { anchors.centerIn: parent; name: "ri-delete-bin-6-line"; size: GlobalConstants.isLargeScreen ? 20 : 16; color: "white" }
        }
    }
}
