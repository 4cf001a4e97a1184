import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The header of an action sheet, centred: the visual (120 x 120), the title
// on one line (26, shrinking to 15, then scrolling sideways) and the grey
// subtitle (14, shrinking to 12, then cut), each in 80% of the window width.
Column {
    id: root

    property string title
    property string subtitle
    // The visual's image address ("" for the default artwork).
    property string visualUrl
    // The video and drop sheets: their visual, found by the server's answers,
    // in place of the artwork.
    property InlineVisualDropupModel inlineVisualModel: null
    // A tap on the artwork opens the image viewer (only for an image address).
    property bool visualOpensViewer: visualUrl.length > 0 && Utils.isImageUrlExtensionCheck(visualUrl)
    property bool titleTappable: false
    property bool subtitleTappable: false

    signal titleTapped()
    signal subtitleTapped()

    readonly property real textBoxWidth: 0.8 * (WindowMetrics.windowSize.width > 0 ? WindowMetrics.windowSize.width : width)
    readonly property bool titleScrolls: titleMeasure.advanceWidth > Math.min(textBoxWidth, width)
    readonly property alias titleItem: titleText
    readonly property alias subtitleItem: subtitleText
    readonly property Item visualItem: visualLoader.item as Item

    width: parent ? parent.width : 400
    spacing: 12

    Loader {
        id: visualLoader
        objectName: "headerVisual"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 120
        height: 120
        sourceComponent: root.inlineVisualModel ? inlineVisual : artwork
        // Over the artwork: a tap opens the image viewer.
        FFTapArea {
            id: visualTap
            objectName: "visualTapArea"
            anchors.fill: parent
            z: 1
            enabled: !root.inlineVisualModel && root.visualOpensViewer
            cursorShape: visualTap.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onActivated: root.openViewer()
        }
    }
    // The loaded visual shows this header's values.
    Binding {
        target: visualLoader.item
        property: "sheetModel"
        value: root.inlineVisualModel
        when: root.inlineVisualModel !== null && visualLoader.item !== null
    }
    Binding {
        target: visualLoader.item
        property: "url"
        value: root.visualUrl
        when: root.inlineVisualModel === null && visualLoader.item !== null
    }
    Component {
        id: inlineVisual
        InlineVisualBox {}
    }
    Component {
        id: artwork
        MediaArtworkVisual { radius: 20 }
    }
    // The image viewer's page over the whole window, above the sheets; back
    // returns to the sheet.
    function openViewer() {
        HapticFeedback.lightImpact()
        GalleryViewerIntents.openImage(root.visualUrl)
    }

    Item {
        width: Math.min(root.textBoxWidth, root.width)
        height: 34
        anchors.horizontalCenter: parent.horizontalCenter

        TextMetrics {
            id: titleMeasure
            font.family: FFTheme.fontFamily
            font.pixelSize: 15
            text: root.title
        }
        Text {
            id: titleText
            objectName: "headerTitle"
            visible: !root.titleScrolls
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.family: FFTheme.fontFamily
            font.pixelSize: 26
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 15
            color: FFTheme.primaryText
            text: root.title
        }
        Marquee {
            objectName: "headerTitleMarquee"
            visible: root.titleScrolls
            anchors.fill: parent
            text: visible ? root.title : ""
            startDelay: 1000
            scrollDuration: 15000
            restartDelay: 5000
            gap: 0.2 * (WindowMetrics.windowSize.width > 0 ? WindowMetrics.windowSize.width : root.width)
            color: FFTheme.primaryText
            font.family: FFTheme.fontFamily
            font.pixelSize: 26
        }
        FFTapArea {
            anchors.fill: parent
            enabled: root.titleTappable
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onActivated: root.titleTapped()
        }
    }

    Text {
        id: subtitleText
        objectName: "headerSubtitle"
        width: Math.min(root.textBoxWidth, root.width)
        height: 20
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font.family: FFTheme.fontFamily
        font.pixelSize: 14
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 12
        color: FFTheme.secondaryText
        text: root.subtitle
        FFTapArea {
            objectName: "subtitleTapArea"
            anchors.fill: parent
            enabled: root.subtitleTappable
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onActivated: root.subtitleTapped()
        }
    }
}
