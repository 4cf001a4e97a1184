import QtQuick
import QtQuick.Layouts
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Discover

// The artists map page: the map at the top, then the location picked on it
// with its filters, the profile categories, and the listings of that
// location page by page as a grid of cards or a list of tiles.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.vectorMap
    property var preselectedMarkerJSON: null
    property var preselectedRegionLatLngJSON: null
    property var preselectedLocationName: null
    readonly property VectorMapScreenModel model: screenModel
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    dismissBottomPlayer: false
    onTap: unfocusNode.forceActiveFocus()

    VectorMapScreenModel {
        id: screenModel
        view: page
        preselectedMarkerJSON: (page.preselectedMarkerJSON !== undefined && page.preselectedMarkerJSON !== null) ? page.preselectedMarkerJSON : null
        preselectedRegionLatLngJSON: (page.preselectedRegionLatLngJSON !== undefined && page.preselectedRegionLatLngJSON !== null) ? page.preselectedRegionLatLngJSON : null
        preselectedLocationName: (page.preselectedLocationName !== undefined && page.preselectedLocationName !== null) ? page.preselectedLocationName : ""
    }
    onPreselectedMarkerJSONChanged: screenModel.routeParametersUpdated()
    onPreselectedRegionLatLngJSONChanged: screenModel.routeParametersUpdated()
    onPreselectedLocationNameChanged: screenModel.routeParametersUpdated()

    Item { id: unfocusNode; width: 0; height: 0 }

    AsyncActionRunner {
        id: refreshRunner
        onFinished: pull.finishRefresh()
    }

    LiquidPullToRefresh {
        id: pull
        anchors.fill: parent
        anchors.topMargin: screenModel.isRefreshing ? 0 : 20
        flickable: flick
        refreshHeight: 70
        onRefresh: refreshRunner.run(() => screenModel.handlePullToRefresh())

        Flickable {
            id: flick
            objectName: "vectorMapFlickable"
            anchors.fill: parent
            anchors.leftMargin: page.sidePadding
            anchors.rightMargin: page.sidePadding
            contentWidth: width
            contentHeight: column.implicitHeight + 20
            clip: true
            onContentYChanged: if (ScrollUtils.isReadyForInfiniteScroll(flick)) screenModel.loadMoreData()

            ColumnLayout {
                id: column
                width: flick.width
                spacing: 15

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    BackButtonWidget {}
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "vectorMapTitle"
                            Layout.fillWidth: true
                            text: screenModel.title
                            color: FFTheme.primaryText
                            font.family: "RocGrotesk"
                            font.pixelSize: 19
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 13
                            maximumLineCount: 1
                        }
                        Text {
                            visible: screenModel.locationName.length > 0
                            text: screenModel.locationName
                            color: FFTheme.tertiary
                            font.family: "RocGrotesk"
                            font.pixelSize: 13
                        }
                    }
                    Row {
                        objectName: "vectorMapHeaderButtons"
                        visible: screenModel.playableCount > 0
                        spacing: 12
                        GridListToggleButtonItemWidget {
                            objectName: "vectorMapHeaderListToggle"
                            anchors.verticalCenter: parent.verticalCenter
                            isListView: screenModel.isListViewSelected
                            onToggle: screenModel.toggleListingsViewStyle()
                        }
                        MapHeaderButtonWidget {
                            objectName: "vectorMapHeaderFilterButton"
                            anchors.verticalCenter: parent.verticalCenter
                            icon: "material-tune"
                            label: "Filter"
                            onClicked: screenModel.openFiltersDropup()
                        }
                        Rectangle {
                            objectName: "vectorMapPlayButton"
                            width: 45
                            height: 45
                            radius: 22.5
                            color: "transparent"
                            border.color: "white"
                            border.width: 1.5
                            FFSpinner {
                                visible: screenModel.isStartingPlayback
                                anchors.centerIn: parent
                                width: 18
                                height: 18
                            }
                            FFIcon {
                                visible: !screenModel.isStartingPlayback
                                anchors.centerIn: parent
                                name: MusicPlayState.isPlaying && MusicPlayState.playPageType === "discover"
                                      ? "ri-pause-fill" : "ri-play-fill"
                                size: 22
                                color: "white"
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: screenModel.playButtonTapped()
                            }
                        }
                    }
                    FFIcon {
                        visible: screenModel.playableCount === 0
                        name: "material-map"
                        size: 24
                        color: FFTheme.tertiary
                    }
                }

                ArtistsMapWidget {
                    objectName: "vectorMap"
                    Layout.fillWidth: true
                    Layout.preferredHeight: WindowMetrics.windowSize.height * 0.3
                    radius: 20
                    mapState: screenModel
                }

                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "vectorMapLocation"
                            visible: screenModel.locationName.length > 0
                            text: screenModel.locationName
                            color: "white"
                            font.family: "RocGrotesk"
                            font.pixelSize: 16
                        }
                        Text {
                            objectName: "vectorMapFiltersLine"
                            visible: screenModel.filtersLine.length > 0
                            text: screenModel.filtersLine
                            color: FFTheme.primaryText
                            font.family: "RocGrotesk"
                            font.pixelSize: 13
                        }
                    }
                    GridListToggleButtonItemWidget {
                        objectName: "vectorMapListToggle"
                        isListView: screenModel.isListViewSelected
                        onToggle: screenModel.toggleListingsViewStyle()
                    }
                    MapHeaderButtonWidget {
                        objectName: "vectorMapFilterButton"
                        icon: "material-tune"
                        label: "Filter"
                        onClicked: screenModel.openFiltersDropup()
                    }
                }

                VectorMapSubNounList {
                    objectName: "vectorMapSubNouns"
                    screen: screenModel
                    Layout.fillWidth: true
                    Layout.preferredHeight: visible ? 25 : 0
                }

                VectorMapListingsFlow {
                    objectName: "vectorMapListings"
                    Layout.fillWidth: true
                    screen: screenModel
                }

                Item {
                    visible: screenModel.showEmptyState
                    Layout.fillWidth: true
                    Layout.preferredHeight: WindowMetrics.windowSize.height * 0.3
                    Text {
                        objectName: "vectorMapEmptyText"
                        anchors.centerIn: parent
                        text: "No artists found"
                        color: FFTheme.tertiary
                        font.family: "RocGrotesk"
                        font.pixelSize: 16
                        font.weight: Font.Light
                    }
                }
            }
        }
    }
}
