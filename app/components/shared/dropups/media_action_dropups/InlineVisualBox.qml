import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The visual of the video and drop sheets, 120 x 120 with rounded corners:
// the gradient while there is no visual (and while the checks run), the
// image, or the inline preview, which pauses while the sheet is partly
// hidden. A scene graph that cannot draw video (the software renderer)
// shows the gradient with a play mark in place of the preview.
Item {
    id: root

    property InlineVisualDropupModel sheetModel: null
    property real radius: 20

    // Fully in view: the preview plays; otherwise it waits.
    property bool paused: false
    readonly property bool showsGradient: !sheetModel || !sheetModel.hasVisual
    readonly property bool showsImage: !showsGradient && sheetModel.visualIsImage
    readonly property bool showsVideo: !showsGradient && !showsImage && sheetModel.visualIsVideo
    readonly property bool canDrawVideo: GraphicsInfo.api !== GraphicsInfo.Software

    width: 120
    height: 120

    ListingCardGradientBox {
        objectName: "visualGradient"
        anchors.fill: parent
        visible: root.showsGradient || (root.showsVideo && !root.canDrawVideo)
        radius: root.radius
    }
    FFIcon {
        objectName: "videoMark"
        anchors.centerIn: parent
        visible: root.showsVideo && !root.canDrawVideo
        name: "ri-play-fill"
        size: 36
    }
    Rectangle {
        anchors.fill: parent
        visible: root.showsGradient
        radius: root.radius
        color: "transparent"
        border.width: 1
        border.color: FFTheme.primaryBackground
    }
    Loader {
        objectName: "visualImageLoader"
        anchors.fill: parent
        active: root.showsImage
        sourceComponent: imageVisual
    }
    Component {
        id: imageVisual
        MediaArtworkVisual {
            id: art
            // The loader's parent: the box this image shows.
            readonly property InlineVisualBox box: art.parent ? art.parent.parent as InlineVisualBox : null
            url: (art.box?.sheetModel?.visualSource !== undefined && art.box?.sheetModel?.visualSource !== null) ? art.box?.sheetModel?.visualSource : ""
            knownImage: true
            radius: (art.box?.radius !== undefined && art.box?.radius !== null) ? art.box?.radius : 0
        }
    }
    VisibilityDetector {
        id: watch
        objectName: "previewVisibility"
        anchors.fill: parent
        visible: root.showsVideo
        onVisibleFractionChanged: fraction => root.paused = !(isNaN(fraction) || fraction * 100 >= 100)
    }
    Loader {
        objectName: "videoPreviewLoader"
        anchors.fill: parent
        active: root.showsVideo && root.canDrawVideo
        sourceComponent: videoVisual
    }
    Component {
        id: videoVisual
        InlineVideoPreview {
            id: preview
            // The loader's parent: the box this preview plays in.
            readonly property InlineVisualBox box: preview.parent ? preview.parent.parent as InlineVisualBox : null
            objectName: "videoPreview"
            source: (preview.box?.sheetModel?.visualSource !== undefined && preview.box?.sheetModel?.visualSource !== null) ? preview.box?.sheetModel?.visualSource : ""
            paused: (preview.box?.paused !== undefined && preview.box?.paused !== null) ? preview.box?.paused : true
        }
    }
}
