import QtQuick
import QtQuick.Window
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The drop quick view's visual: a gradient drawn once for the sheet while no
// visual is to be drawn, the image (vector or cached network image, no
// placeholder: the box stays empty until it is in; after a failure the
// gradient again), or the looping video, which plays only while the whole
// box is visible; image and video keep to the box's rounded corners. A scene
// graph that cannot draw video (the software renderer) shows the gradient
// with a play mark in place of the video.
Item {
    id: root

    property InlineVisualDropupModel sheetModel: null
    property real radius: 16

    // The image could not be loaded: the gradient shows; kept until the address changes.
    property bool imageFailed: false
    // Fully in view: the video plays; otherwise it waits.
    property bool paused: false
    readonly property string source: sheetModel ? sheetModel.visualSource : ""
    readonly property bool ready: sheetModel !== null && sheetModel.hasVisual && !imageFailed
    readonly property bool showsImage: ready && sheetModel.visualIsImage
    readonly property bool showsVideo: ready && !sheetModel.visualIsImage && sheetModel.visualIsVideo
    readonly property bool canDrawVideo: GraphicsInfo.api !== GraphicsInfo.Software

    onSourceChanged: imageFailed = false

    ListingCardGradientBox {
        objectName: "visualGradient"
        anchors.fill: parent
        visible: !root.ready || (root.showsVideo && !root.canDrawVideo)
        radius: root.radius
    }
    Rectangle {
        anchors.fill: parent
        visible: !root.ready
        radius: root.radius
        color: "transparent"
        border.width: 1
        border.color: FFTheme.primaryBackground
    }
    FFIcon {
        objectName: "videoMark"
        anchors.centerIn: parent
        visible: root.showsVideo && !root.canDrawVideo
        name: "ri-play-fill"
        size: 36
    }
    Loader {
        objectName: "visualImageLoader"
        anchors.fill: parent
        active: root.showsImage
        sourceComponent: Item {
            id: frame
            // The loader's parent: the visual this image shows.
            readonly property QuickViewDropVisual visual: frame.parent ? frame.parent.parent as QuickViewDropVisual : null
            FFRoundedImage {
                id: picture
                objectName: "visualImage"
                anchors.fill: parent
                visible: status === Image.Ready
                radius: (frame.visual?.radius !== undefined && frame.visual?.radius !== null) ? frame.visual?.radius : 0
                sourceSize: Qt.size(Math.max(1, Math.ceil(((frame.visual?.width !== undefined && frame.visual?.width !== null) ? frame.visual?.width : 0) * Screen.devicePixelRatio)),
                                    Math.max(1, Math.ceil(((frame.visual?.height !== undefined && frame.visual?.height !== null) ? frame.visual?.height : 0) * Screen.devicePixelRatio)))
                asynchronous: true
                cache: true
                source: (frame.visual?.source !== undefined && frame.visual?.source !== null) ? frame.visual?.source : ""
                // After the frame, as a state change of the sheet.
                onStatusChanged: if (picture.status === Image.Error)
                    FFUtil.afterFrame(picture, () => { if (frame.visual) frame.visual.imageFailed = true })
            }
        }
    }
    VisibilityDetector {
        objectName: "previewVisibility"
        anchors.fill: parent
        visible: root.showsVideo
        onVisibleFractionChanged: fraction => root.paused = !(isNaN(fraction) || fraction * 100 >= 100)
    }
    Loader {
        objectName: "videoPreviewLoader"
        anchors.fill: parent
        active: root.showsVideo && root.canDrawVideo
        // The video too keeps to the box's rounded corners.
        layer.enabled: active && root.radius > 0
        layer.effect: ShaderEffect {
            // The layer's texture.
            property variant source
            property size itemSize: Qt.size(width, height)
            // The box's own corners (a component cannot name the box).
            property real radius: Math.max(0, Math.min(GlobalConstants.isLargeScreen ? 16 : 14, width / 2, height / 2))
            property vector4d crop: Qt.vector4d(0, 0, 1, 1)
            fragmentShader: "qrc:/ondrix/kit/shaders/rounded_image.frag.qsb"
        }
        sourceComponent: CustomVideoPlayerWidget {
            id: preview
            // The loader's parent: the visual this player plays.
            readonly property QuickViewDropVisual dropVisual: preview.parent ? preview.parent.parent as QuickViewDropVisual : null
            objectName: "videoPreview"
            videoUrl: (preview.dropVisual?.source !== undefined && preview.dropVisual?.source !== null) ? preview.dropVisual?.source : ""
            // The window's size, cropped to the box.
            videoWidth: Window.window ? Window.width : null
            videoHeight: Window.window ? Window.height : null
            autoplay: true
            looping: true
            coverFit: true
            paused: (preview.dropVisual?.paused !== undefined && preview.dropVisual?.paused !== null) ? preview.dropVisual?.paused : true
        }
    }
}
