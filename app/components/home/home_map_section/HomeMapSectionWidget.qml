import QtQuick
import QtQuick.Layouts
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The compact artists map of the home page, "Around The World": a header
// with the "Map" and "Filter" buttons over the map. Every tap on the map or
// on a marker opens the artists map screen; a cluster zooms the map here.
Item {
    id: root
    objectName: "homeMapSection"

    // The tour points at these two buttons.
    readonly property Item mapButtonKey: mapButton
    readonly property Item filtersButtonKey: filtersButton
    readonly property HomeMapSectionModel model: sectionModel

    implicitWidth: parent ? parent.width : 0
    implicitHeight: column.implicitHeight + 20

    HomeMapSectionModel { id: sectionModel }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
        spacing: 20

        RowLayout {
            Layout.fillWidth: true
            spacing: 15

            Text {
                objectName: "homeMapTitle"
                Layout.fillWidth: true
                text: "Around The World"
                color: FFTheme.primaryText
                font.family: "RocGrotesk"
                font.pixelSize: GlobalConstants.isLargeScreen ? 20 : 18.5
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                maximumLineCount: 1
                elide: Text.ElideNone
            }
            MapHeaderButtonWidget {
                id: mapButton
                objectName: "homeMapButton"
                icon: "material-map"
                label: "Map"
                onClicked: sectionModel.openMapScreen()
            }
            MapHeaderButtonWidget {
                id: filtersButton
                objectName: "homeMapFilterButton"
                icon: "material-tune"
                label: "Filter"
                onClicked: sectionModel.openFilters()
            }
        }

        ArtistsMapWidget {
            objectName: "homeMap"
            Layout.fillWidth: true
            Layout.preferredHeight: GlobalConstants.standardListingCardParentWrapperHeight
            radius: 20
            mapState: sectionModel
            borderColor: FFTheme.homeMapBorder
            regionFillColor: FFTheme.homeMapRegionFill
            markerSize: Qt.size(30, 30)
            compactMarkers: true
            labelledMarkers: false
            clusterTextSize: 10
            clusterTextWeight: 500
            zoomIconSize: 20
            fadeInRegions: true
        }
    }
}
