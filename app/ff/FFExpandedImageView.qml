import QtQuick
import Ondrix.Kit

// Full-screen viewer of one image: pinch or wheel to zoom between 1x and 3x,
// drag to pan, a close button at the top left. A pinch that ends below 0.3 of
// the fitted size closes the viewer as well. Closing asks the opener to pop
// the viewer's route (`closeRequested`).
Rectangle {
    id: root

    // The image, as the caller built it; it fills the viewer at scale 1.
    property Component image: null
    // Rotation is never applied; kept for the callers that pass it.
    property bool allowRotation: false
    property bool useHeroAnimation: true
    property string tag
    // The thumbnail's place in this view's coordinates: the image flies from
    // there when the viewer opens and back when it closes.
    property rect heroSource: Qt.rect(0, 0, 0, 0)

    signal closeRequested()

    readonly property ImageZoomController zoom: zoomState
    readonly property bool closing: flight.closing
    readonly property Item imageItem: imageLoader.item as Item

    function close() {
        if (flight.closing)
            return
        if (flight.enabled) {
            flight.closing = true
            zoomState.reset()
            flyOut.start()
        } else {
            root.closeRequested()
        }
    }

    color: "black"

    ImageZoomController {
        id: zoomState
        viewportWidth: stage.width
        viewportHeight: stage.height
        minScale: 1.0
        maxScale: 3.0
        closeBelowScale: 0.3
        onCloseRequested: root.close()
    }

    QtObject {
        id: flight
        readonly property bool enabled: root.useHeroAnimation && root.heroSource.width > 0 && root.heroSource.height > 0
        property real progress: enabled ? 0 : 1
        property bool closing: false
    }

    NumberAnimation {
        id: flyIn
        target: flight
        property: "progress"
        to: 1
        duration: 300
        easing.type: Easing.OutCubic
    }

    NumberAnimation {
        id: flyOut
        target: flight
        property: "progress"
        to: 0
        duration: 250
        easing.type: Easing.InCubic
        onFinished: root.closeRequested()
    }

    Component.onCompleted: if (flight.enabled) flyIn.start()

    Item {
        id: stage
        anchors.fill: parent
        clip: true

        Item {
            id: frame
            readonly property real p: flight.progress
            x: root.heroSource.x * (1 - p)
            y: root.heroSource.y * (1 - p)
            width: flight.enabled ? root.heroSource.width + (stage.width - root.heroSource.width) * p : stage.width
            height: flight.enabled ? root.heroSource.height + (stage.height - root.heroSource.height) * p : stage.height

            Item {
                id: content
                width: frame.width
                height: frame.height
                x: zoomState.offsetX
                y: zoomState.offsetY
                scale: zoomState.scale

                Loader {
                    id: imageLoader
                    anchors.fill: parent
                    sourceComponent: root.image
                }
            }
        }

        PinchHandler {
            id: pinch
            target: null
            minimumScale: 0.01
            maximumScale: 100
            minimumRotation: 0
            maximumRotation: 0
            property vector2d startTranslation
            onActiveChanged: {
                if (active) {
                    startTranslation = translation
                    zoomState.beginGesture()
                } else if (!flight.closing) {
                    zoomState.endGesture()
                }
            }
            onUpdated: {
                if (!active)
                    return
                const moved = Qt.point(translation.x - startTranslation.x, translation.y - startTranslation.y)
                zoomState.updateGesture(activeScale, centroid.position, moved)
            }
        }

        DragHandler {
            id: drag
            target: null
            property point last
            onActiveChanged: last = Qt.point(translation.x, translation.y)
            onTranslationChanged: {
                if (!active)
                    return
                zoomState.panBy(translation.x - last.x, translation.y - last.y)
                last = Qt.point(translation.x, translation.y)
            }
        }

        WheelHandler {
            onWheel: (event) => zoomState.zoomBy(Math.pow(1.0015, event.angleDelta.y), point.position)
        }
    }

    // Close: the Material close icon in a rounded translucent box.
    Rectangle {
        id: closeButton
        x: 3
        y: 8
        width: closeIcon.width + 4
        height: closeIcon.height + 4
        radius: 32
        color: FFTheme.background20Transparent

        FFIcon {
            id: closeIcon
            anchors.centerIn: parent
            name: "material-close"
            size: 28
            color: "white"
        }

        FFTapArea {
            objectName: root.objectName + "Close"
            anchors.fill: parent
            ringRadius: 32
            onActivated: root.close()
        }
    }
}
