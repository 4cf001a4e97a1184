import QtQuick
import Ondrix.Components
import Ondrix.Kit
import Ondrix.Common

// One 80 by 80 thumbnail of a collectible's visuals, bordered when selected.
Item {
    id: root

    property collectibleVisual visual
    property bool isSelected: false
    signal tap()

    readonly property DropVisualItemModel model: thumbModel

    width: 80
    height: 80

    // Loads the video, which reads what it plays from here.
    component VideoLoader: Loader {
        property url mediaUrl
    }

    DropVisualItemModel {
        id: thumbModel
        view: root
        thumbnail: true
        visual: root.visual
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 20
        color: "transparent"
        clip: true
        border.width: root.isSelected ? 1.5 : 0
        border.color: FFTheme.tertiary

        VisualItemPlaceholderWidget {
            anchors.fill: parent
            borderRadius: 20
            visible: thumbModel.isLoading
        }
        VideoLoader {
            anchors.fill: parent
            anchors.margins: frame.border.width
            active: !thumbModel.isLoading && thumbModel.isVideo
            mediaUrl: thumbModel.mediaUrl
            sourceComponent: ListingInlineVideo {
                id: video
                readonly property VideoLoader host: video.parent as VideoLoader
                source: video.host ? video.host.mediaUrl : ""
                autoplay: false
                looping: false
            }
        }
        Image {
            objectName: "visualThumbnailImage"
            anchors.fill: parent
            anchors.margins: frame.border.width
            visible: !thumbModel.isLoading && !thumbModel.isVideo
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: 160
            sourceSize.height: 160
            source: !visible ? ""
                : (thumbModel.isImage ? thumbModel.mediaUrl : "qrc:/ondrix/images/default_music_listing.svg")
        }
    }
    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: root.tap() }
}
