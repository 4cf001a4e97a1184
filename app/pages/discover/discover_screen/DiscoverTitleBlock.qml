import QtQuick
import Ondrix.Kit
import Ondrix.Pages.Discover

// The titles above the discover listings: the page title with the "Clear
// search" link while a search text stands, the ranking title beside them,
// and the location, genre and instrument filters under them.
Column {
    id: root

    property DiscoverScreenWidgetState model: null

    spacing: 2

    Row {
        width: root.width
        spacing: 8
        Text {
            objectName: "discoverPageTitle"
            width: Math.min(implicitWidth, root.width - (clear.visible ? clear.width + 8 : 0)
                            - (ranking.visible ? ranking.width + 8 : 0))
            text: root.model ? root.model.pageTitle : ""
            color: "white"
            font.family: "RocGrotesk"
            font.pixelSize: 18
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: clear
            objectName: "discoverClearSearch"
            visible: root.model !== null && root.model.showClearSearch
            anchors.baseline: parent.children[0].baseline
            text: "Clear search"
            color: FFTheme.textTurquoise
            font.family: "RocGrotesk"
            font.pixelSize: 13
            font.underline: true
            FFTapArea { anchors.fill: parent; onActivated: root.model.clearSearch() }
        }
        Text {
            id: ranking
            objectName: "discoverTimeRankingTitle"
            visible: text.length > 0
            anchors.baseline: parent.children[0].baseline
            text: root.model ? root.model.timeRankingTitle : ""
            color: FFTheme.secondaryText
            font.family: "RocGrotesk"
            font.pixelSize: 13
            maximumLineCount: 1
        }
    }
    Text {
        objectName: "discoverPageSubTitle"
        visible: root.model !== null && root.model.showSubTitle
        width: root.width
        text: root.model ? root.model.pageSubTitle : ""
        color: "grey"
        font.family: "RocGrotesk"
        font.pixelSize: 12
        elide: Text.ElideRight
    }
}
