import QtQuick
import Ondrix.Kit
import Ondrix.Common

// One line of text in a given width: set at `maxSize`, shrunk in whole
// pixels down to `minSize` to fit, and when even that does not fit, a
// marquee of the text at `marqueeSize` instead (pause 1 s, one pass 15 s,
// way back 5 s, a gap of a fifth of the window's width).
Item {
    id: root

    property string text
    property real maxSize: 25
    property real minSize: 15
    property int weight: 500
    property real marqueeSize: 26
    property int marqueeWeight: 400
    property color color: "white"
    property string family: FFTheme.fontFamily

    readonly property bool scrolls: smallest.advanceWidth > width
    readonly property Item label: scrolls ? marquee : fitted

    implicitHeight: Math.max(fitted.implicitHeight, scrolls ? marquee.implicitHeight : 0)
    implicitWidth: fitted.implicitWidth

    TextMetrics {
        id: smallest
        font.family: root.family
        font.pixelSize: Math.round(root.minSize)
        font.weight: root.weight
        text: root.text
    }
    Text {
        id: fitted
        objectName: root.objectName !== "" ? root.objectName + "Text" : ""
        visible: !root.scrolls
        width: root.width
        height: root.height
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        maximumLineCount: 1
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.round(root.minSize)
        font.family: root.family
        font.pixelSize: Math.round(root.maxSize)
        font.weight: root.weight
        color: root.color
        text: root.text
    }
    Marquee {
        id: marquee
        objectName: root.objectName !== "" ? root.objectName + "Marquee" : ""
        visible: root.scrolls
        width: root.width
        anchors.verticalCenter: parent.verticalCenter
        text: visible ? root.text : ""
        startDelay: 1000
        scrollDuration: 15000
        restartDelay: 5000
        gap: 0.2 * (WindowMetrics.windowSize.width > 0 ? WindowMetrics.windowSize.width : root.width)
        color: root.color
        font.family: root.family
        font.pixelSize: root.marqueeSize
        font.weight: root.marqueeWeight
    }
}
