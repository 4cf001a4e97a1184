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
    readonly property Flickable listingsView: content.item as Flickable
    readonly property bool large: GlobalConstants.isLargeScreen
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: pageName
    pageName: RouteNames.discover
    dismissBottomPlayer: false
    showBottomNavigationBar: !discover.pageContext.swipeableMediaViewShowing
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
            // The header sits in the view's content item; the view, in the loader.
            readonly property Item view: header.parent ? header.parent.parent : null
            readonly property DiscoverScreenWidgetState screen: ((header.view?.parent as DiscoverListingsLoader)?.screen !== undefined && (header.view?.parent as DiscoverListingsLoader)?.screen !== null) ? (header.view?.parent as DiscoverListingsLoader)?.screen : null
            width: header.view ? header.view.width : 0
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
                    visible: (header.screen?.showPlayAll !== undefined && header.screen?.showPlayAll !== null) ? header.screen?.showPlayAll : false
                    model: header.screen
                }
            }

            Rectangle {
                objectName: "discoverSearchBox"
                visible: (header.screen?.showSearchField !== undefined && header.screen?.showSearchField !== null) ? header.screen?.showSearchField : false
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
                            text: header.screen?.screenModel.searchTextController
                                  ? header.screen.screenModel.searchTextController.text : ""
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
                                if (!header.screen)
                                    return
                                if (header.screen.screenModel.searchTextController)
                                    header.screen.screenModel.searchTextController.text = text
                                header.screen.runSearch(false)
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
                        FFTapArea { anchors.fill: parent; onActivated: header.screen?.clearSearchField() }
                    }
                }
            }

            DiscoverTabStrip {
                objectName: "discoverTabStrip"
                screen: header.screen
                width: parent.width
                height: 46.5
            }

            DiscoverSubNounChips {
                objectName: "discoverSubNouns"
                screen: header.screen
                width: parent.width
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
                    model: header.screen
                }
                TitleActions {
                    id: titleActions
                    model: header.screen
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            EmptyListingsWidget {
                objectName: "discoverEmptyState"
                visible: (header.screen?.showEmptyState !== undefined && header.screen?.showEmptyState !== null) ? header.screen?.showEmptyState : false
                width: parent.width
                height: visible ? WindowMetrics.windowSize.height / 2 : 0
                message: (header.screen?.emptyText !== undefined && header.screen?.emptyText !== null) ? header.screen?.emptyText : ""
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
            flickable: page.listingsView
            refreshHeight: 70
            onRefresh: refreshRunner.run(() => discover.handlePullToRefresh())

            DiscoverListingsLoader {
                id: content
                screen: discover
                header: headerComponent
                anchors.fill: parent
                anchors.leftMargin: page.sidePadding
                anchors.rightMargin: page.sidePadding
                sourceComponent: discover.isListViewSelected ? listComponent : gridComponent
            }
        }

        // What stays when the header has scrolled away.
        Rectangle {
            objectName: "discoverPinnedBar"
            readonly property Item headerItem: (content.item as ListView)?.headerItem
                                               || (content.item as GridView)?.headerItem || null
            visible: page.listingsView !== null && headerItem !== null
                     && page.listingsView.contentY - page.listingsView.originY > headerItem.height - 60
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

    Component {
        id: listComponent
        ListView {
            id: list
            objectName: "discoverListView"
            // The loader that made the list, while the list is loaded.
            readonly property DiscoverListingsLoader loader: list.parent as DiscoverListingsLoader
            model: (list.loader?.screen?.listings !== undefined && list.loader?.screen?.listings !== null) ? list.loader?.screen?.listings : null
            spacing: 10
            reuseItems: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            header: (list.loader?.header !== undefined && list.loader?.header !== null) ? list.loader?.header : null
            onContentYChanged: list.loader?.reachedEnd(list)
            delegate: Item {
                id: row
                required property int index
                readonly property DiscoverScreenWidgetState screen: ((row.ListView.view?.parent as DiscoverListingsLoader)?.screen !== undefined && (row.ListView.view?.parent as DiscoverListingsLoader)?.screen !== null) ? (row.ListView.view?.parent as DiscoverListingsLoader)?.screen : null
                width: row.ListView.view ? row.ListView.view.width : 0
                height: 70
                ListingTileWidget {
                    anchors.fill: parent
                    listings: (row.screen?.listings !== undefined && row.screen?.listings !== null) ? row.screen?.listings : null
                    index: row.index
                    pageContext: (row.screen?.pageContext !== undefined && row.screen?.pageContext !== null) ? row.screen?.pageContext : null
                }
            }
            footer: Column {
                id: listFooter
                // The footer sits in the list's content item; the list, in the loader.
                readonly property Item view: listFooter.parent ? listFooter.parent.parent : null
                readonly property DiscoverScreenWidgetState screen: ((listFooter.view?.parent as DiscoverListingsLoader)?.screen !== undefined && (listFooter.view?.parent as DiscoverListingsLoader)?.screen !== null) ? (listFooter.view?.parent as DiscoverListingsLoader)?.screen : null
                readonly property int placeholders: (listFooter.screen?.placeholderCount !== undefined && listFooter.screen?.placeholderCount !== null) ? listFooter.screen?.placeholderCount : 0
                width: listFooter.view ? listFooter.view.width : 0
                topPadding: listFooter.placeholders > 0 ? (listFooter.screen.hasListings ? 10 : 0) : 0
                bottomPadding: 15
                spacing: 10
                Repeater {
                    model: listFooter.placeholders
                    delegate: ListingTilePlaceholderWidget { width: parent ? parent.width : 0 }
                }
            }
        }
    }

    Component {
        id: gridComponent
        GridView {
            id: grid
            objectName: "discoverGridView"
            // The loader that made the grid, while the grid is loaded.
            readonly property DiscoverListingsLoader loader: grid.parent as DiscoverListingsLoader
            readonly property DiscoverScreenWidgetState screen: (grid.loader?.screen !== undefined && grid.loader?.screen !== null) ? grid.loader?.screen : null
            readonly property int columns: Math.max(1, (grid.screen?.gridColumns !== undefined && grid.screen?.gridColumns !== null) ? grid.screen?.gridColumns : 1)
            model: (grid.screen?.listings !== undefined && grid.screen?.listings !== null) ? grid.screen?.listings : null
            cellWidth: width / columns
            cellHeight: cellWidth / ((grid.screen?.gridChildAspectRatio !== undefined && grid.screen?.gridChildAspectRatio !== null) ? grid.screen?.gridChildAspectRatio : 1)
            reuseItems: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            header: (grid.loader?.header !== undefined && grid.loader?.header !== null) ? grid.loader?.header : null
            onContentYChanged: grid.loader?.reachedEnd(grid)
            delegate: Item {
                id: cell
                required property int index
                readonly property GridView view: cell.GridView.view as GridView
                readonly property DiscoverScreenWidgetState screen: ((cell.view?.parent as DiscoverListingsLoader)?.screen !== undefined && (cell.view?.parent as DiscoverListingsLoader)?.screen !== null) ? (cell.view?.parent as DiscoverListingsLoader)?.screen : null
                width: cell.view ? cell.view.cellWidth : 0
                height: cell.view ? cell.view.cellHeight : 0
                ListingCardWidget {
                    anchors.fill: parent
                    anchors.margins: 3.5
                    listings: (cell.screen?.listings !== undefined && cell.screen?.listings !== null) ? cell.screen?.listings : null
                    index: cell.index
                    pageContext: (cell.screen?.pageContext !== undefined && cell.screen?.pageContext !== null) ? cell.screen?.pageContext : null
                }
            }
            footer: Flow {
                id: gridFooter
                // The footer sits in the grid's content item; the grid, in the loader.
                readonly property GridView view: gridFooter.parent ? gridFooter.parent.parent as GridView : null
                readonly property DiscoverScreenWidgetState screen: ((gridFooter.view?.parent as DiscoverListingsLoader)?.screen !== undefined && (gridFooter.view?.parent as DiscoverListingsLoader)?.screen !== null) ? (gridFooter.view?.parent as DiscoverListingsLoader)?.screen : null
                readonly property int placeholders: (gridFooter.screen?.placeholderCount !== undefined && gridFooter.screen?.placeholderCount !== null) ? gridFooter.screen?.placeholderCount : 0
                width: gridFooter.view ? gridFooter.view.width : 0
                topPadding: gridFooter.placeholders > 0 && gridFooter.screen.hasListings ? 10 : 0
                Repeater {
                    model: gridFooter.placeholders
                    delegate: Item {
                        id: placeholderCell
                        // The repeater puts the cells into the footer; the footer sits in the grid's content item.
                        readonly property GridView grid: placeholderCell.parent?.parent?.parent as GridView
                        width: (placeholderCell.grid?.cellWidth !== undefined && placeholderCell.grid?.cellWidth !== null) ? placeholderCell.grid?.cellWidth : 0
                        height: (placeholderCell.grid?.cellHeight !== undefined && placeholderCell.grid?.cellHeight !== null) ? placeholderCell.grid?.cellHeight : 0
                        ListingCardPlaceholderWidget { anchors.fill: parent; anchors.margins: 3.5 }
                    }
                }
            }
        }
    }
}
