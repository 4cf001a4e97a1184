import QtQuick
import Ondrix.Kit

// A guided tour over a page: one target at a time is lit inside a dimmed,
// blurred-looking overlay with its text; a tap on the target or on the
// overlay moves on, "SKIP TUTORIAL" ends it. `steps`: a list of
// { target: Item, text: string, top: real, alignRight: bool }.
Item {
    id: root

    property var steps: []
    property int current: -1
    readonly property bool running: current >= 0 && current < steps.length
    readonly property var step: running ? steps[current] : null
    readonly property rect targetRect: step && step.target
        ? step.target.mapToItem(root, 0, 0, step.target.width, step.target.height) : Qt.rect(0, 0, 0, 0)

    signal finished()
    // A target is about to be lit: its page scrolls it into view.
    signal targetShown(Item target)

    visible: running
    z: 1000

    function start() {
        current = -1
        next()
    }
    function next() {
        let i = current + 1
        while (i < steps.length && !(steps[i] && steps[i].target))
            ++i
        if (i >= steps.length) {
            current = -1
            finished()
            return
        }
        current = i
        targetShown(steps[i].target)
    }
    function skip() {
        current = -1
        finished()
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(FFTheme.primaryBackground.r, FFTheme.primaryBackground.g, FFTheme.primaryBackground.b, 0.85)
    }
    Rectangle {
        objectName: "tourHighlight"
        x: root.targetRect.x - 6
        y: root.targetRect.y - 6
        width: root.targetRect.width + 12
        height: root.targetRect.height + 12
        radius: Math.min(width, height) / 2
        color: "transparent"
        border.color: "white"
        border.width: 2
    }
    Text {
        objectName: "tourText"
        x: 20
        y: Math.min(root.height - height - 60, root.targetRect.y + (root.step ? root.step.top : 0) * 0.5)
        width: root.width - 40
        horizontalAlignment: root.step && root.step.alignRight ? Text.AlignRight : Text.AlignLeft
        wrapMode: Text.Wrap
        text: root.step ? root.step.text : ""
        font.family: "RocGrotesk"
        font.pixelSize: 18
        color: "white"
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.next()
    }
    Text {
        objectName: "tourSkip"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        text: "SKIP TUTORIAL"
        font.family: "RocGrotesk"
        font.pixelSize: 14
        color: "white"
        MouseArea {
            anchors.fill: parent
            anchors.margins: -8
            onClicked: root.skip()
        }
    }
}
