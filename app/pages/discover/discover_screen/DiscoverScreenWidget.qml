import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Discover

// The discover page: heading with play-all (and the mint button on the drops
// tab), the search field on narrow windows, the tab strip, sub-noun chips,
// titles with the grid/list toggle, "Map" and "Filter", then the listings as
// a grid of cards or a list of tiles with placeholders, the empty message,
// paging on scroll, pull to refresh and swipes. The header scrolls away and
// leaves a pinned bar. Everything it shows comes from DiscoverState.
CustomPageScaffold {
    id: page

    readonly property DiscoverScreenWidgetState model: discover
    readonly property Flickable listingsView: content.item
    readonly property bool large: GlobalConstants.isLargeScreen
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: pageName
    pageName: RouteNames.discover
    showBottomNavigationBar: !discover.isSwipeableMediaViewShowing
    dismissBottomPlayer: false
    backSwipeActionCallback: () => discover.onPageBackSwipeAction()
    forwardSwipeActionCallback: () => discover.onPageForwardSwipeAction()
    onTap: unfocusNode.forceActiveFocus()

    DiscoverScreenWidgetState {
        id: discover
        view: page
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    // The buttons of the title row and of the pinned bar.
    component TitleActions: Row {
        id: actions
        property bool showMap: true
        property DiscoverScreenWidgetState model: null
        spacing: 12
        Loader {
            objectName: "discoverMintButton"
            anchors.verticalCenter: parent.verticalCenter
            active: actions.model !== null && actions.model.showMintButton
            sourceComponent: Component { MintNewDropButtonWidget {} }
        }
        GridListToggleButtonItemWidget {
            objectName: "discoverGridListToggle"
            anchors.verticalCenter: parent.verticalCenter
            isListView: actions.model !== null && actions.model.isListViewSelected
            compact: true
            onToggle: actions.model.toggleListingsViewStyle()
        }
        Column {
            objectName: "discoverMapButton"
            visible: actions.showMap
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            MusicGlyph { anchors.horizontalCenter: parent.horizontalCenter; name: "material-map"; size: 20 }
            Text { text: "Map"; color: "white"; font.family: "RocGrotesk"; font.pixelSize: 11 }
            TapHandler { onTapped: actions.model.openMap() }
        }
        Column {
            objectName: "discoverFilterButton"
            visible: actions.model !== null && actions.model.showFilterButton
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            MusicGlyph { anchors.horizontalCenter: parent.horizontalCenter; name: "material-tune"; size: 20 }
            Text { text: "Filter"; color: "white"; font.family: "RocGrotesk"; font.pixelSize: 11 }
            TapHandler { onTapped: actions.model.openFiltersDropup() }
        }
    }

    Component {
        id: headerComponent
        Column {
            id: header
            width: content.width
            spacing: 12
            topPadding: 10
            bottomPadding: 20

            Item {
                width: parent.width
                height: 45
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Discover"
                    color: "white"
                    font.family: "RocGrotesk"
                    font.pixelSize: 25
                }
                DiscoverPlayAllButton {
                    objectName: "discoverPlayAll"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: discover.showPlayAll
                    model: discover
                }
            }

            Rectangle {
                objectName: "discoverSearchBox"
                visible: discover.showSearchField
                width: parent.width
                height: visible ? 44 : 0
                radius: 22
                color: FFTheme.inputFieldBackground
                Row {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 8
                    FFIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "ri-search-line"
                        size: 18
                        color: FFTheme.accentText
                    }
                    TextFormFieldWrapper {
                        width: parent.width - 18 - 18 - 16
                        height: parent.height
                        TextField {
                            id: searchField
                            objectName: "discoverSearchField"
                            FFFocusRing {}
                            text: discover.screenModel.searchTextController
                                  ? discover.screenModel.searchTextController.text : ""
                            placeholderText: "Search"
                            placeholderTextColor: FFTheme.secondaryText
                            horizontalAlignment: TextInput.AlignHCenter
                            verticalAlignment: TextInput.AlignVCenter
                            color: FFTheme.primaryText
                            font.family: "RocGrotesk"
                            font.pixelSize: 14
                            background: null
                            selectByMouse: true
                            EnterKey.type: Qt.EnterKeyDone
                            onTextEdited: {
                                if (discover.screenModel.searchTextController)
                                    discover.screenModel.searchTextController.text = text
                                discover.runSearch(false)
                            }
                            onAccepted: searchField.focus = false
                        }
                    }
                    FFIcon {
                        objectName: "discoverSearchClear"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: searchField.text.length > 0
                        name: "ri-close-circle-fill"
                        size: 18
                        color: FFTheme.tertiary
                        FFTapArea { anchors.fill: parent; onActivated: discover.clearSearchField() }
                    }
                }
            }

            ListView {
                objectName: "discoverTabStrip"
                width: parent.width
                height: 46.5
                orientation: ListView.Horizontal
                spacing: 10
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: discover.tabTitles
                delegate: TabItemWidget {
                    required property int index
                    required property string modelData
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    title: modelData
                    isSelected: index === discover.highlightedTabIndex
                    onTap: discover.selectTab(index)
                }
            }

            Flow {
                objectName: "discoverSubNouns"
                visible: discover.showSubNouns
                width: parent.width
                spacing: 8
                Repeater {
                    model: discover.showSubNouns ? discover.subNouns : []
                    delegate: TagItemWidget {
                        required property string modelData
                        name: modelData
                        selected: modelData === discover.selectedSubNoun
                        alternateStyle: true
                        showRemoveIcon: false
                        onTap: (name) => discover.selectSubNoun(name)
                    }
                }
            }

            Item {
                width: parent.width
                height: Math.max(titles.implicitHeight, titleActions.implicitHeight)
                DiscoverTitleBlock {
                    id: titles
                    anchors.left: parent.left
                    anchors.right: titleActions.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    model: discover
                }
                TitleActions {
                    id: titleActions
                    model: discover
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            EmptyListingsWidget {
                objectName: "discoverEmptyState"
                visible: discover.showEmptyState
                width: parent.width
                height: visible ? WindowMetrics.windowSize.height / 2 : 0
                message: discover.emptyText
            }
        }
    }

    Item {
        id: contentArea
        objectName: "discoverContent"
        anchors.fill: parent

        DragHandler {
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: if (!active) discover.horizontalSwipeEnded(centroid.velocity.x)
        }

        AsyncActionRunner {
            id: refreshRunner
            onFinished: pull.finishRefresh()
        }

        LiquidPullToRefresh {
            id: pull
            anchors.fill: parent
            flickable: content.item
            refreshHeight: 70
            onRefresh: refreshRunner.run(() => discover.handlePullToRefresh())

            Loader {
                id: content
                anchors.fill: parent
                anchors.leftMargin: page.sidePadding
                anchors.rightMargin: page.sidePadding
                sourceComponent: discover.isListViewSelected ? listComponent : gridComponent
            }
        }

        // What stays when the header has scrolled away.
        Rectangle {
            objectName: "discoverPinnedBar"
            readonly property Item headerItem: content.item ? content.item.headerItem : null
            visible: content.item !== null && headerItem !== null
                     && content.item.contentY - content.item.originY > headerItem.height - 60
            width: parent.width
            height: 60
            color: FFTheme.primaryBackground
            Item {
                anchors.fill: parent
                anchors.leftMargin: page.sidePadding
                anchors.rightMargin: page.sidePadding
                DiscoverTitleBlock {
                    anchors.left: parent.left
                    anchors.right: pinnedActions.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    model: discover
                }
                Row {
                    id: pinnedActions
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    TitleActions { model: discover; showMap: page.large; anchors.verticalCenter: parent.verticalCenter }
                    DiscoverPlayAllButton {
                        visible: discover.showPlayAll
                        anchors.verticalCenter: parent.verticalCenter
                        model: discover
                    }
                }
            }
        }
    }

    function reachedEnd(view) {
        if (discover.hasListings && ScrollUtils.isReadyForInfiniteScroll(view))
            discover.loadMoreData()
    }

    Component {
        id: listComponent
        ListView {
            id: list
            objectName: "discoverListView"
            model: discover.listings
            spacing: 10
            reuseItems: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            header: headerComponent
            onContentYChanged: page.reachedEnd(list)
            delegate: Item {
                id: row
                required property int index
                width: ListView.view ? ListView.view.width : 0
                height: 70
                ListingTileWidget {
                    anchors.fill: parent
                    listings: discover.listings
                    index: row.index
                    pageContext: discover.pageContext
                }
            }
            footer: Column {
                width: list.width
                topPadding: discover.placeholderCount > 0 ? (discover.hasListings ? 10 : 0) : 0
                bottomPadding: 15
                spacing: 10
                Repeater {
                    model: discover.placeholderCount
                    delegate: ListingTilePlaceholderWidget { width: list.width }
                }
            }
        }
    }

    Component {
        id: gridComponent
        GridView {
            id: grid
            objectName: "discoverGridView"
            readonly property int columns: Math.max(1, discover.gridColumns)
            model: discover.listings
            cellWidth: width / columns
            cellHeight: cellWidth / discover.gridChildAspectRatio
            reuseItems: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            header: headerComponent
            onContentYChanged: page.reachedEnd(grid)
            delegate: Item {
                id: cell
                required property int index
                width: grid.cellWidth
                height: grid.cellHeight
                ListingCardWidget {
                    anchors.fill: parent
                    anchors.margins: 3.5
                    listings: discover.listings
                    index: cell.index
                    pageContext: discover.pageContext
                }
            }
            footer: Flow {
                width: grid.width
                topPadding: discover.placeholderCount > 0 && discover.hasListings ? 10 : 0
                Repeater {
                    model: discover.placeholderCount
                    delegate: Item {
                        width: grid.cellWidth
                        height: grid.cellHeight
                        ListingCardPlaceholderWidget { anchors.fill: parent; anchors.margins: 3.5 }
                    }
                }
            }
        }
    }
}
