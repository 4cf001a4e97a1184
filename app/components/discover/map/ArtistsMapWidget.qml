import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The artists map with its layers: regions, clusters of markers, the zoom
// and reset controls, and the shimmer while regions or coordinates load.
// The two map views differ only in the properties below.
Rectangle {
    id: root

    property ArtistsMapState mapState: null
    property color borderColor: FFTheme.mapAccent
    property color regionFillColor: FFTheme.mapRegionFill
    property size markerSize: Qt.size(100, 33)
    property bool compactMarkers: false
    property bool labelledMarkers: true
    property int clusterTextSize: 11
    property int clusterTextWeight: 700
    property real zoomIconSize: 22
    // Home: the regions fade in over 1100 ms when they appear.
    property bool fadeInRegions: false
    readonly property alias map: mapView

    readonly property bool geoJsonLoading: mapState ? mapState.geoJsonLoading : true
    readonly property bool coordinatesLoading: mapState ? mapState.coordinatesLoading : true

    color: FFTheme.primaryBackground
    clip: true

    RegionMapView {
        id: mapView
        objectName: "regionMapView"
        anchors.fill: parent
        regionsVisible: !root.geoJsonLoading
        markersVisible: !root.coordinatesLoading
        fadeInMs: root.fadeInRegions ? 1100 : 0
        borderColor: root.borderColor
        regionFillColor: root.regionFillColor
        pinColor: FFTheme.mapAccent
        markerLabelColor: FFTheme.secondaryText
        fontFamily: "RocGrotesk"
        markerSize: root.markerSize
        compactMarkers: root.compactMarkers
        labelledMarkers: root.labelledMarkers
        clusterTextSize: root.clusterTextSize
        clusterTextWeight: root.clusterTextWeight

    }

    Binding {
        target: root.mapState
        property: "mapView"
        value: mapView
        when: root.mapState !== null
    }

    Row {
        objectName: "mapZoomButtons"
        visible: !root.geoJsonLoading && !root.coordinatesLoading
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        spacing: 10
        Repeater {
            model: [false, true]
            Rectangle {
                id: zoomButton
                required property bool modelData
                // The repeater puts the buttons into the map's row.
                readonly property ArtistsMapWidget map: zoomButton.parent?.parent as ArtistsMapWidget
                objectName: modelData ? "mapZoomIn" : "mapZoomOut"
                width: ((zoomButton.map?.zoomIconSize !== undefined && zoomButton.map?.zoomIconSize !== null) ? zoomButton.map?.zoomIconSize : 0) + 10
                height: width
                radius: width / 2
                color: FFTheme.controlScrim
                FFIcon {
                    anchors.centerIn: parent
                    name: parent.modelData ? "material-add" : "material-remove"
                    size: (zoomButton.map?.zoomIconSize !== undefined && zoomButton.map?.zoomIconSize !== null) ? zoomButton.map?.zoomIconSize : 0
                    color: "white"
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: if (zoomButton.map?.mapState) zoomButton.map.mapState.zoomMap(zoomButton.modelData)
                }
            }
        }
    }

    Text {
        objectName: "mapResetButton"
        visible: !root.geoJsonLoading && !root.coordinatesLoading
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 12
        text: "Reset"
        color: "white"
        font.family: "RocGrotesk"
        font.pixelSize: 13
        MouseArea {
            anchors.fill: parent
            anchors.margins: -6
            cursorShape: Qt.PointingHandCursor
            onClicked: if (root.mapState) root.mapState.resetMap()
        }
    }

    ShimmerBox {
        objectName: "mapLoadingOverlay"
        anchors.fill: parent
        visible: root.geoJsonLoading || root.coordinatesLoading
        running: visible
        radius: root.radius
        fillStartColor: FFTheme.primaryText
        fillEndColor: FFTheme.transparent
        baseColor: FFTheme.background30
        highlightColor: FFTheme.background19Transparent
    }
}
