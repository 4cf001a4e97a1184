pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Profile

// One video of a gallery: its thumbnail (an uploaded file's own still
// picture, or the video service's thumbnail) with the play badge, the title
// and the views; a tap opens it, and for the owner the delete and title
// controls.
Item {
    id: root

    property int index: 0
    // The start of the names its parts are found by.
    property string namePrefix: "gallery"
    property string title
    property int viewCount: 0
    property bool hasViewCount: false
    property string videoUrl
    property bool storedVideo: false
    property string thumbnail
    property bool isOwner: false
    property real radius: GlobalConstants.isLargeScreen ? 16 : 14
    // The text block under the thumbnail.
    property real textHeight: 50

    signal open()
    signal askToDelete()
    signal askForTitle()

    objectName: namePrefix + "Card_" + index
    readonly property string defaultArtwork: "qrc:/ondrix/images/default_music_listing.svg"
    readonly property bool showsFile: storedVideo && videoUrl !== ""

    FFTapArea {
        id: openArea
        objectName: root.namePrefix + "CardOpen_" + root.index
        anchors.fill: parent
        anchors.margins: 3.5
        onActivated: root.open()
    }
    Item {
        id: parts
        x: openArea.x
        y: openArea.y
        width: openArea.width
        height: openArea.height
        readonly property real pictureHeight: height - root.textHeight
        Item {
            id: thumb
            width: parent.width
            height: parts.pictureHeight
            clip: true
            // No source: the artwork fitted inside.
            Image {
                objectName: root.namePrefix + "VideoArtwork_" + root.index
                anchors.fill: parent
                visible: !root.showsFile && (root.thumbnail === "" || linked.status === Image.Error)
                fillMode: Image.PreserveAspectFit
                source: visible ? root.defaultArtwork : ""
            }
            FFRoundedImage {
                id: linked
                objectName: root.namePrefix + "VideoThumbnail_" + root.index
                anchors.fill: parent
                visible: !root.showsFile && root.thumbnail !== "" && status !== Image.Error
                radius: root.radius
                asynchronous: true
                sourceSize.width: root.width * 2
                source: !root.showsFile ? root.thumbnail : ""
            }
            // An uploaded file shows its own still picture.
            Repeater {
                model: root.showsFile ? 1 : 0
                delegate: CustomVideoPlayerWidget {
                    objectName: root.namePrefix + "VideoFrame_" + root.index
                    videoUrl: root.videoUrl
                    videoWidth: thumb.width
                    videoHeight: thumb.height
                    autoplay: false
                    looping: false
                    paused: false
                    coverFit: true
                }
            }
            Rectangle {
                objectName: root.namePrefix + "VideoPlayBadge_" + root.index
                anchors.centerIn: parent
                width: GlobalConstants.isLargeScreen ? 50 : 30
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 1.5
                border.color: "white"
                FFIcon { anchors.centerIn: parent; name: "ri-play-fill"; size: 16; color: "white" }
            }
        }
        Row {
            y: parts.pictureHeight + 6
            width: parent.width
            spacing: 5
            FFText {
                objectName: root.namePrefix + "VideoTitle_" + root.index
                width: parent.width - (root.isOwner ? 26 : 0)
                elide: Text.ElideRight
                text: root.title
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": GlobalConstants.isLargeScreen ? 14 : 12.5, "color": "white" })
            }
            Repeater {
                model: root.isOwner ? 1 : 0
                delegate: FFTapArea {
                    objectName: root.namePrefix + "CardTitle_" + root.index
                    width: 20; height: 20
                    onActivated: root.askForTitle()
                    FFIcon { anchors.centerIn: parent; name: "ri-edit-line"; size: GlobalConstants.isLargeScreen ? 20 : 16; color: "white" }
                }
            }
        }
        FFText {
            objectName: root.namePrefix + "VideoViews_" + root.index
            visible: root.hasViewCount
            y: parts.pictureHeight + 28
            width: parent.width
            elide: Text.ElideRight
            text: root.viewCount + " views"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": GlobalConstants.isLargeScreen ? 12 : 10, "fontWeight": 300, "color": FFTheme.text84 })
        }
    }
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
