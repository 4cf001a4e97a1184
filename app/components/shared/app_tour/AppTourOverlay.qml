import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// A guided tour over a page: one target at a time is lit through a shaded,
// blurred overlay with its text; a tap on the target or on the overlay moves
// on (the next target is scrolled into view first), "SKIP TUTORIAL" ends it.
// `steps`: the screen's typed tour steps (appTourStep: the anchor, the text,
// its top and alignments). A step whose target is absent when its turn comes
// is passed over. `resolveTarget(anchor)` maps an anchor name to the item
// carrying it.
Item {
    id: root

    property var steps: []
    property var resolveTarget: null
    // The page content blurred behind the shade; none: shade only.
    property Item blurSource: null
    property color shadowColor: FFTheme.darkerPrimary
    property real shadowOpacity: 0.3
    property string skipLabel: "SKIP TUTORIAL"
    // The text goes beside the lit target (right of it where there is room,
    // else below it) instead of at the step's own height, for a page whose
    // targets fill the column the text would stand over.
    property bool captionBesideTarget: false

    property int current: -1
    readonly property bool running: current >= 0 && current < steps.length
    // The step shown; a blank one while no step runs.
    property appTourStep blankStep
    readonly property appTourStep step: running ? steps[current] : blankStep
    property Item currentTarget: null
    property rect targetRect: Qt.rect(0, 0, 0, 0)
    readonly property real sideInset: GlobalConstants.pageLeftRightPadding - 6
    readonly property real windowHeight: WindowMetrics.windowSize.height > 0 ? WindowMetrics.windowSize.height : height

    signal finished()
    signal skipped()

    visible: running
    z: 1000

    // Escape ends the tour as "SKIP TUTORIAL" does.
    FFEscapeTarget {
        objectName: "tourEscape"
        active: root.running
        onDismissRequested: root.skip()
    }

    function start() {
        current = -1
        next()
    }
    // `resolveTarget` is the page's callback.
    function targetOf(s) {
        return s.anchor && root.resolveTarget ? root.resolveTarget(s.anchor) : null
    }
    function next() {
        let i = current + 1
        let target = null
        while (i < steps.length) {
            target = targetOf(steps[i])
            if (target && target.visible)
                break
            ++i
        }
        if (i >= steps.length) {
            end()
            finished()
            return
        }
        Utils.scrollToWidget(target)
        currentTarget = target
        current = i
        place()
        Qt.callLater(root.place)
    }
    function skip() {
        end()
        skipped()
        finished()
    }
    function end() {
        current = -1
        currentTarget = null
        targetRect = Qt.rect(0, 0, 0, 0)
    }
    function place() {
        const t = root.currentTarget
        targetRect = running && t ? t.mapToItem(root, 0, 0, t.width, t.height) : Qt.rect(0, 0, 0, 0)
    }
    onWidthChanged: place()
    onHeightChanged: place()
    Connections {
        target: root.currentTarget
        function onWidthChanged() { root.place() }
        function onHeightChanged() { root.place() }
    }

    readonly property rect hole: Qt.rect(targetRect.x - 6, targetRect.y - 6, targetRect.width + 12, targetRect.height + 12)

    Loader {
        anchors.fill: parent
        active: root.running && root.blurSource !== null
        sourceComponent: Item {
            id: blur
            // The loader's parent: the overlay this blur lies under.
            readonly property AppTourOverlay overlay: blur.parent ? blur.parent.parent as AppTourOverlay : null
            readonly property Item source: (blur.overlay?.blurSource !== undefined && blur.overlay?.blurSource !== null) ? blur.overlay?.blurSource : null
            readonly property rect hole: (blur.overlay?.hole !== undefined && blur.overlay?.hole !== null) ? blur.overlay?.hole : Qt.rect(0, 0, 0, 0)
            BlurredCopy {
                anchors.fill: parent
                sourceItem: blur.source
                sourceRect: {
                    const p = blur.source && blur.overlay ? blur.overlay.mapToItem(blur.source, 0, 0) : Qt.point(0, 0)
                    return Qt.rect(p.x, p.y, (blur.overlay?.width !== undefined && blur.overlay?.width !== null) ? blur.overlay?.width : 0, (blur.overlay?.height !== undefined && blur.overlay?.height !== null) ? blur.overlay?.height : 0)
                }
                radius: 16
            }
            // The target itself stays sharp.
            ShaderEffectSource {
                x: blur.hole.x
                y: blur.hole.y
                width: blur.hole.width
                height: blur.hole.height
                sourceItem: blur.source
                sourceRect: {
                    const p = blur.source && blur.overlay ? blur.overlay.mapToItem(blur.source, blur.hole.x, blur.hole.y) : Qt.point(0, 0)
                    return Qt.rect(p.x, p.y, blur.hole.width, blur.hole.height)
                }
            }
        }
    }

    // The shade around the lit target.
    Item {
        anchors.fill: parent
        opacity: root.shadowOpacity
        Rectangle { x: 0; y: 0; width: root.width; height: Math.max(0, root.hole.y); color: root.shadowColor }
        Rectangle {
            x: 0; y: root.hole.y + root.hole.height
            width: root.width; height: Math.max(0, root.height - y)
            color: root.shadowColor
        }
        Rectangle { x: 0; y: root.hole.y; width: Math.max(0, root.hole.x); height: root.hole.height; color: root.shadowColor }
        Rectangle {
            x: root.hole.x + root.hole.width; y: root.hole.y
            width: Math.max(0, root.width - x); height: root.hole.height
            color: root.shadowColor
        }
    }
    Rectangle {
        objectName: "tourHighlight"
        x: root.hole.x
        y: root.hole.y
        width: root.hole.width
        height: root.hole.height
        radius: 8
        color: "transparent"
        border.color: "white"
        border.width: 2
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.next()
        // The page stays where the tour put it: the light follows no scroll.
        onWheel: wheel => { wheel.accepted = true }
    }
    Item {
        id: tourContent
        objectName: "tourContent"
        // Room right of the target for a readable line.
        readonly property bool besideRight: root.captionBesideTarget && root.width - (root.hole.x + root.hole.width) >= 280
        readonly property real ownTop: root.running ? root.step.topIn(root.windowHeight) : 0
        readonly property real besideTop: besideRight ? root.hole.y + root.hole.height / 2 - height / 2 : root.hole.y + root.hole.height
        x: besideRight ? root.hole.x + root.hole.width + 4 : root.sideInset
        width: besideRight ? root.width - x - root.sideInset : root.width - 2 * root.sideInset
        height: tourText.implicitHeight + 40
        y: Math.max(0, Math.min(root.captionBesideTarget ? besideTop : ownTop, root.height - height - 60))
        Text {
            id: tourText
            objectName: "tourText"
            readonly property int contentAlign: root.step.contentAlign
            y: 20
            width: Math.min(implicitWidth, parent.width - 40)
            x: tourContent.besideRight ? 20 : contentAlign === Qt.AlignRight ? parent.width - 20 - width
               : contentAlign === Qt.AlignHCenter ? (parent.width - width) / 2 : 20
            horizontalAlignment: root.step.textAlign
            wrapMode: Text.Wrap
            text: root.step.text
            font.family: "RocGrotesk"
            font.pixelSize: 16
            font.weight: Font.Light
            color: "white"
        }
    }
    Text {
        objectName: "tourSkip"
        // The step places the label in a corner; bottom right by default.
        x: root.step.skipAtLeft ? 24 : root.width - width - 24
        y: root.step.skipAtTop ? 24 : root.height - height - 24
        text: root.skipLabel
        font.family: "RocGrotesk"
        font.pixelSize: 14
        color: "white"
        FFTapArea {
            anchors.fill: parent
            anchors.margins: -8
            onActivated: root.skip()
        }
    }
}
