pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit

// The now-playing bars: `barCount` bars evenly spaced, each rising from 0 to
// 50 and back in its own duration (durations[i % 5]) and colour
// (colors[i % 4]), ease-in-quad, while some of the indicator shows (a hidden
// or scrolled-away one would keep the window drawing frames). The box it sits in limits the bars'
// height.
Item {
    id: root

    property var colors: [FFTheme.primary, FFTheme.primary, FFTheme.primary, FFTheme.primary]
    property var durations: [900, 700, 600, 800, 500]
    property int barCount: 3

    implicitWidth: 40
    implicitHeight: 15
    clip: true

    Row {
        anchors.centerIn: parent
        height: parent.height
        spacing: root.barCount > 1 ? (root.width - 3 * root.barCount) / (root.barCount + 1) : 0

        Repeater {
            model: root.barCount
            delegate: Item {
                id: bar
                required property int index
                property real level
                width: 3
                height: root.height

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: 3
                    height: Math.min(bar.level, root.height)
                    radius: 5
                    color: root.colors[bar.index % root.colors.length]
                }

                SequentialAnimation on level {
                    loops: Animation.Infinite
                    running: root.FFOnScreen.onScreen
                    NumberAnimation { from: 0; to: 50; duration: root.durations[bar.index % root.durations.length]; easing.type: Easing.InQuad }
                    NumberAnimation { from: 50; to: 0; duration: root.durations[bar.index % root.durations.length]; easing.type: Easing.InQuad }
                }
            }
        }
    }
}
