import QtQuick
import QtQuick.Shapes
import Ondrix.Common

// Pull-to-refresh around a list or grid. Put the Flickable (ListView, GridView)
// inside; it is made always scrollable, and its pull past the top edge drives
// the refresh instead of moving its content. Handle `refresh` and call
// `finishRefresh()` when the reload has completed, whatever its outcome.
Item {
    id: root

    default property alias content: contentHolder.data
    // The scrollable to follow; when unset, the first Flickable found in the
    // content, depth first.
    property Flickable flickable: null
    // Height of the refresh area; 100 when not above 0.
    property real refreshHeight: 0
    property int springDurationMs: 300
    property real speedFactor: 1
    property real borderWidth: 2
    // Accepted for the callers that pass it; the content does not fade.
    property bool fadeChild: false
    property color color: "transparent"
    property color backgroundColor: "white"
    property color innerCircleColor: "transparent"

    readonly property alias refreshState: pullState
    readonly property Flickable targetFlickable: flickable ? flickable : firstFlickable(contentHolder.children)

    signal refresh()
    function finishRefresh() { pullState.finishRefresh() }

    function firstFlickable(items) {
        for (let i = 0; i < items.length; ++i) {
            if (items[i] instanceof Flickable)
                return items[i]
            const inner = firstFlickable(items[i].children)
            if (inner)
                return inner
        }
        return null
    }

    function axisOf(f) {
        if (f instanceof ListView && f.orientation === ListView.Horizontal)
            return LiquidPullToRefreshState.Right
        if (f instanceof GridView && f.flow === GridView.FlowTopToBottom)
            return LiquidPullToRefreshState.Right
        if (f.flickableDirection === Flickable.HorizontalFlick)
            return LiquidPullToRefreshState.Right
        return LiquidPullToRefreshState.Down
    }

    function configure(f) {
        if (!f)
            return
        f.boundsBehavior = Flickable.DragOverBounds
        // The content stays at its edge; the pull shows as overshoot only.
        f.boundsMovement = Flickable.StopAtBounds
        if (axisOf(f) === LiquidPullToRefreshState.Down)
            f.flickableDirection = Flickable.VerticalFlick
    }

    clip: pullState.active
    onTargetFlickableChanged: configure(targetFlickable)
    Component.onCompleted: configure(targetFlickable)

    LiquidPullToRefreshState {
        id: pullState
        height: root.refreshHeight
        springDurationMs: root.springDurationMs
        speedFactor: root.speedFactor
        borderWidth: root.borderWidth
        areaWidth: root.width
        onRefreshRequested: root.refresh()
    }

    QtObject {
        id: tracker
        property real lastContentY: 0
        property real lastOvershoot: 0

        function extentBefore(f) {
            const vertical = root.axisOf(f) === LiquidPullToRefreshState.Down
            return vertical ? Math.max(0, f.contentY + f.topMargin - f.originY)
                            : Math.max(0, f.contentX + f.leftMargin - f.originX)
        }
        function viewport(f) {
            return root.axisOf(f) === LiquidPullToRefreshState.Down ? f.height : f.width
        }
    }

    Connections {
        target: root.targetFlickable

        function onDragStarted() {
            const f = root.targetFlickable
            tracker.lastContentY = f.contentY
            tracker.lastOvershoot = f.verticalOvershoot
            pullState.scrollStarted(root.axisOf(f), tracker.extentBefore(f), tracker.viewport(f))
        }
        function onContentYChanged() {
            const f = root.targetFlickable
            const delta = f.contentY - tracker.lastContentY
            tracker.lastContentY = f.contentY
            if (delta !== 0 && (f.dragging || f.flicking))
                pullState.scrollUpdated(root.axisOf(f), tracker.extentBefore(f), tracker.viewport(f), delta, f.dragging)
        }
        function onVerticalOvershootChanged() {
            const f = root.targetFlickable
            const delta = f.verticalOvershoot - tracker.lastOvershoot
            tracker.lastOvershoot = f.verticalOvershoot
            // Only the user's own pull counts; the rebound after release does not.
            // A Flickable follows a drag past its edge at half the pointer's
            // travel; the rules take the pointer's own travel.
            if (delta !== 0 && f.dragging)
                pullState.overscrolled(root.axisOf(f), tracker.extentBefore(f), tracker.viewport(f), 2 * delta)
        }
        function onDragEnded() {
            const f = root.targetFlickable
            pullState.scrollEnded(root.axisOf(f), tracker.extentBefore(f), tracker.viewport(f))
            // The pull past the top is over: no fling beyond the edge, which
            // would soak up the next drag while it lasts.
            if (f.verticalOvershoot < 0) {
                f.cancelFlick()
                f.returnToBounds()
            }
        }
    }

    Item {
        id: contentHolder
        width: root.width
        height: root.height
        y: pullState.contentOffset
    }

    Shape {
        id: wave
        visible: pullState.active
        width: root.width
        height: pullState.waveHeight
        ShapePath {
            fillColor: root.color
            strokeWidth: -1
            strokeColor: "transparent"
            PathSvg { path: pullState.wavePath }
        }
    }

    Item {
        id: indicatorArea
        visible: pullState.active
        width: root.width
        height: pullState.height

        CircularProgress {
            x: (indicatorArea.width - width) / 2
            y: pullState.indicatorTop
            rotation: pullState.indicatorRotation
            innerRadius: pullState.innerRadius
            percent: pullState.percent
            ringOpacity: pullState.ringOpacity
            ringRadius: pullState.ringRadius
            ringWidth: pullState.borderWidth
            ringColor: root.backgroundColor
            innerColor: root.innerCircleColor
            startAngle: pullState.ringStartAngle
            ringPath: pullState.ringPath
        }
    }
}
