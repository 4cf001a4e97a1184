import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Home

// The first page of a signed-in user: the top profile bar (which starts the
// session), the home map section, and the home sections added one after
// another, with a pull to refresh and the home tour.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.home
    readonly property HomeScreenModel model: screenModel

    pageKey: routeName
    pageName: routeName
    forwardSwipeActionCallback: () => screenModel.forwardSwipe()
    showBottomNavigationBar: !screenModel.pageContext.swipeableMediaViewShowing
    onTap: unfocusNode.forceActiveFocus()

    HomeScreenModel {
        id: screenModel
        view: page
        onShowTourRequested: tour.start()
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    Column {
        id: column
        anchors.fill: parent
        NumberAnimation on opacity { from: 0; to: 1; duration: 500; easing.type: Easing.InOutQuad }

        TopProfileBarWidget {
            id: topBar
            width: parent.width
            model: screenModel.topProfileBarModel
            NumberAnimation on opacity { from: 0; to: 1; duration: 300; easing.type: Easing.InOutQuad }
        }

        Item {
            width: parent.width
            height: screenModel.isLoading ? 40 : 0
            visible: screenModel.isLoading
            FFSpinner {
                objectName: "homeLoadingRing"
                anchors.centerIn: parent
                width: 22
                height: 22
            }
        }

        HomeContentLoader {
            id: content
            objectName: "homeContent"
            screen: screenModel
            width: parent.width
            height: parent.height - topBar.height - (screenModel.isLoading ? 40 : 0)
            active: screenModel.showContent
            sourceComponent: contentComponent
        }

        EmptyListingsWidget {
            objectName: "homeErrorBlock"
            visible: screenModel.showErrorBlock
            width: parent.width
            height: visible ? parent.height - topBar.height : 0
            message: "An error occurred. Please try again"
            pullToRefresh: true
            scrollable: true
            refreshAction: () => screenModel.handlePullToRefresh()
        }
    }

    Component {
        id: contentComponent
        HomeContentItem {
            id: contentRoot
            readonly property alias flickable: scroller
            // Handed down by the loader that made the content.
            readonly property HomeScreenModel screen: ((contentRoot.parent as HomeContentLoader)?.screen !== undefined && (contentRoot.parent as HomeContentLoader)?.screen !== null) ? (contentRoot.parent as HomeContentLoader)?.screen : null
            mapSection: mapLoader.item as Item

            AsyncActionRunner {
                id: refreshRunner
                onFinished: pull.finishRefresh()
            }

            LiquidPullToRefresh {
                id: pull
                objectName: "homePullToRefresh"
                anchors.fill: parent
                flickable: scroller
                refreshHeight: 70
                springDurationMs: 300
                speedFactor: 1
                borderWidth: 2
                fadeChild: false
                onRefresh: refreshRunner.run(() => contentRoot.screen?.handlePullToRefresh())

                Flickable {
                    id: scroller
                    objectName: "homeScroller"
                    anchors.fill: parent
                    contentWidth: width
                    contentHeight: sections.y + sections.height + 20
                    boundsBehavior: Flickable.DragOverBounds
                    clip: true

                    Item { id: mapGapTop; width: 1; height: 15 }
                    Loader {
                        id: mapLoader
                        objectName: "homeMapSection"
                        y: mapGapTop.height
                        width: scroller.width
                        sourceComponent: Component { HomeMapSectionWidget {} }
                    }
                    HomeSectionsColumn {
                        id: sections
                        screen: contentRoot.screen
                        y: mapLoader.y + mapLoader.height + 15
                        width: scroller.width
                        spacing: GlobalConstants.isLargeScreen ? 10 : 0
                        Repeater {
                            model: (contentRoot.screen?.shownSectionsModel !== undefined && contentRoot.screen?.shownSectionsModel !== null) ? contentRoot.screen?.shownSectionsModel : null
                            delegate: HomeSectionWidget {
                                id: sectionItem
                                required property int index
                                readonly property HomeScreenModel screen: ((sectionItem.parent as HomeSectionsColumn)?.screen !== undefined && (sectionItem.parent as HomeSectionsColumn)?.screen !== null) ? (sectionItem.parent as HomeSectionsColumn)?.screen : null
                                width: parent ? parent.width : 0
                                pageContext: (sectionItem.screen?.pageContext !== undefined && sectionItem.screen?.pageContext !== null) ? sectionItem.screen?.pageContext : null
                                // Only while the column holds the row: a row being made or
                                // let go of has no screen, and a section cannot be null.
                                Binding on section {
                                    when: sectionItem.screen !== null
                                    value: sectionItem.screen?.sectionAt(sectionItem.index)
                                }
                                onSectionLoaded: sectionItem.screen?.onHomeSectionLoaded(sectionItem.index)
                                onListingsLoaded: listings => sectionItem.screen?.saveHomeSectionListingsInCache(listings, sectionItem.index)
                            }
                        }
                    }
                }
            }
        }
    }

    AppTourOverlay {
        id: tour
        objectName: "homeTour"
        anchors.fill: parent
        blurSource: column
        shadowOpacity: 0.3
        steps: screenModel.tourKeysOn ? screenModel.tourSteps : []
        resolveTarget: anchor => page.tourTarget(anchor)
        onFinished: screenModel.tourFinished()
    }

    // The item carrying a tour anchor, present only while the tour keys are on.
    function tourTarget(anchor) {
        if (!screenModel.tourKeysOn)
            return null
        switch (anchor) {
        case "profileButton": return topBar.shown ? topBar.profileButton : null
        case "settingsButton": return topBar.shown ? topBar.settingsButton : null
        case "fanmailButton": return topBar.shown ? topBar.fanmailButton : null
        case "mapButton": return page.mapSectionButton("mapButtonKey")
        case "filtersButton": return page.mapSectionButton("filtersButtonKey")
        default: return null
        }
    }

    // The map section's own buttons, when the loaded section offers them.
    function mapSectionButton(name) {
        const map = content.mapSection
        return map && map[name] !== undefined ? map[name] : null
    }
}
