import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The header of a quick view, centred: the cover (the sheet's width by 40%
// of the window height on large windows, square otherwise; the drop's visual
// is taller) with the badge chips over its top-right corner, the title on
// one line (26, shrinking to 15, then scrolling sideways) and the grey
// subtitle (14, shrinking to 12, then cut).
Column {
    id: root

    // A QuickViewDropupModel, or the drop's SingleDropViewDropupModel.
    property var sheetModel: null
    // The drop's visual (found by the server's answers) in place of the artwork.
    property bool dropVisual: false

    readonly property bool large: GlobalConstants.isLargeScreen
    readonly property real windowHeight: WindowMetrics.windowSize.height > 0 ? WindowMetrics.windowSize.height : 720
    readonly property real coverWidth: width
    readonly property real coverHeight: dropVisual ? (large ? 0.55 * windowHeight : 1.2 * width)
                                                   : (large ? 0.4 * windowHeight : width)
    readonly property string title: sheetModel ? sheetModel.title : ""
    readonly property string subtitle: sheetModel ? sheetModel.subtitle : ""
    readonly property bool titleScrolls: titleMeasure.advanceWidth > width
    readonly property var badges: sheetModel ? sheetModel.badges : []
    readonly property Item coverItem: coverLoader.item as Item
    readonly property alias titleItem: titleText
    readonly property alias subtitleItem: subtitleText

    width: parent ? parent.width : 400
    spacing: 12

    Item {
        id: cover
        objectName: "quickViewCover"
        width: root.coverWidth
        height: root.coverHeight

        Loader {
            id: coverLoader
            anchors.fill: parent
            sourceComponent: root.dropVisual ? dropBox : artwork
        }
        Component {
            id: artwork
            MediaArtworkVisual {
                id: art
                // In the cover's loader, in the cover, in the header.
                readonly property QuickViewDropupHeader header: art.parent?.parent?.parent as QuickViewDropupHeader
                url: art.header?.sheetModel ? art.header.sheetModel.visualUrl : ""
                radius: 20
            }
        }
        Component {
            id: dropBox
            QuickViewDropVisual {
                id: dropCover
                // In the cover's loader, in the cover, in the header.
                readonly property QuickViewDropupHeader header: dropCover.parent?.parent?.parent as QuickViewDropupHeader
                sheetModel: (dropCover.header?.sheetModel !== undefined && dropCover.header?.sheetModel !== null) ? dropCover.header?.sheetModel : null
                radius: dropCover.header?.large ? 16 : 14
                clip: true
            }
        }
        FFTapArea {
            objectName: "coverTapArea"
            anchors.fill: parent
            enabled: root.sheetModel ? root.sheetModel.coverTappable : false
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onActivated: root.sheetModel.tapCover()
        }

        Row {
            objectName: "quickViewBadges"
            visible: root.badges.length > 0
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.rightMargin: root.large ? 12 : 10
            anchors.topMargin: root.large ? 15 : 13
            spacing: 5
            Repeater {
                model: root.badges
                delegate: Rectangle {
                    id: badge
                    required property var modelData
                    // The repeater puts the chips into the cover's badge row.
                    readonly property QuickViewDropupHeader header: badge.parent?.parent?.parent as QuickViewDropupHeader
                    objectName: "badge_" + modelData.key
                    readonly property string label: modelData.label
                    height: 23
                    width: chipText.implicitWidth + 12
                    radius: 6
                    color: modelData.kind === "collectible" ? FFTheme.nFTSongBackground
                         : modelData.kind === "promoted" ? FFTheme.promotedSongBackground
                         : FFTheme.freeSongBackground
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: parent.label
                        textFormat: Text.PlainText
                        color: FFTheme.primaryText
                        font.family: FFTheme.fontFamily
                        font.pixelSize: 10
                    }
                    FFTapArea {
                        anchors.fill: parent
                        enabled: badge.modelData.tappable === true
                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onActivated: badge.header?.sheetModel?.tapBadge(badge.modelData.key)
                    }
                }
            }
        }
    }

    Item {
        width: root.width
        height: 34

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
            gap: 0.2 * root.width
            color: FFTheme.primaryText
            font.family: FFTheme.fontFamily
            font.pixelSize: 26
        }
        FFTapArea {
            objectName: "titleTapArea"
            anchors.fill: parent
            enabled: root.sheetModel ? root.sheetModel.titleTappable : false
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onActivated: root.sheetModel.tapTitle()
        }
    }

    Text {
        id: subtitleText
        objectName: "headerSubtitle"
        width: root.width
        height: 20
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
            enabled: root.sheetModel ? root.sheetModel.subtitleTappable : false
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onActivated: root.sheetModel.tapSubtitle()
        }
    }
}
