import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Nfts

// The drop page: the header (cover, description, minting note or countdown,
// private access), the strip of tiers and the selected tier's panel; on wide
// windows the header has a pane of its own at the left.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.viewDrop
    // Route parameters.
    property string dropSlug: ""
    property string dropCreatorProfileKeyword: ""

    readonly property ViewDropScreenModel model: screenModel
    readonly property bool large: GlobalConstants.isLargeScreen
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    dismissBottomPlayer: true
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    ViewDropScreenModel {
        id: screenModel
        view: page
        dropSlug: page.dropSlug
        dropCreatorProfileKeyword: page.dropCreatorProfileKeyword
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget {
        id: appBarItem
        objectName: "dropAppBar"
        title: screenModel.title
        icon: screenModel.hasDrop ? shareIcon : null
    }
    Component {
        id: shareIcon
        MusicGlyph {
            objectName: "shareDropButton"
            name: "material-share"
            size: 22
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: { HapticFeedback.lightImpact(); screenModel.share(page) }
            }
        }
    }

    Item {
        id: body
        anchors.fill: parent

        FFSpinner {
            objectName: "dropSpinner"
            visible: screenModel.isLoading
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
        }

        Loader {
            id: layoutLoader
            objectName: "dropLayout"
            anchors.fill: parent
            active: screenModel.hasDrop
            sourceComponent: page.large ? desktopLayout : mobileLayout
        }
    }

    component TiersColumn: Column {
        id: tiers
        property var flick: null
        readonly property Item strip: tierStrip
        readonly property Item panel: panelLoader.item
        spacing: 30

        FFSpinner { visible: screenModel.isLoadingNFTs; anchors.horizontalCenter: parent.horizontalCenter }
        ListView {
            id: tierStrip
            objectName: "tierStrip"
            visible: screenModel.hasNfts
            width: tiers.width
            height: 46.5
            orientation: ListView.Horizontal
            spacing: 10
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: screenModel.tabTitles
            delegate: TabItemWidget {
                required property int index
                required property string modelData
                title: modelData
                isSelected: index === screenModel.selectedIndex
                onTap: screenModel.selectNFTTab(index)
            }
        }
        Loader {
            id: panelLoader
            width: tiers.width
            active: screenModel.hasSelectedNFT
            visible: active
            sourceComponent: TierContainerWidget {
                objectName: "tierContainer"
                nft: screenModel.selectedNFT
                scrollController: tiers.flick
                hideLinks: false
                mintProcessed: screenModel.mintProcessed
                accessDenied: screenModel.accessDenied
                tourActive: screenModel.tour.active
                onVisualsLoaded: hasVisuals => screenModel.onVisualsLoaded(hasVisuals)
            }
        }
    }

    Component {
        id: desktopLayout
        Row {
            readonly property Item tiers: rightColumn
            DesktopLeftSideViewDropUIWidget {
                objectName: "dropLeftPane"
                width: 0.3 * WindowMetrics.windowSize.width
                height: parent.height
                drop: screenModel.drop
                refreshDrop: screenModel.handle
            }
            Flickable {
                id: rightPane
                objectName: "dropRightPane"
                width: parent.width - 0.3 * WindowMetrics.windowSize.width
                height: parent.height
                contentWidth: width
                contentHeight: rightColumn.implicitHeight + 40
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                TiersColumn {
                    id: rightColumn
                    x: page.sidePadding
                    y: 20
                    width: rightPane.width - 2 * page.sidePadding
                    flick: rightPane
                }
            }
        }
    }

    Component {
        id: mobileLayout
        Flickable {
            id: mobileFlick
            objectName: "dropMobileScroll"
            readonly property Item tiers: mobileTiers
            contentWidth: width
            contentHeight: mobileColumn.implicitHeight + 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: mobileColumn
                x: page.sidePadding
                y: 20
                width: mobileFlick.width - 2 * page.sidePadding
                spacing: 30
                DropDetailsWidget { drop: screenModel.drop; refreshDrop: screenModel.handle }
                TiersColumn { id: mobileTiers; width: mobileColumn.width; flick: mobileFlick }
            }
        }
    }

    CollectiblePageTourOverlay {
        anchors.fill: parent
        tour: screenModel.tour
        blurSource: body
        resolveTarget: anchor => page.tourTarget(anchor)
    }

    // The item carrying a tour anchor; none while the tour does not run.
    function tourTarget(anchor) {
        const tiers = layoutLoader.item ? layoutLoader.item.tiers : null
        if (!screenModel.tour.active || !tiers)
            return null
        if (anchor === "firstTierTab")
            return tiers.strip.visible ? tiers.strip.itemAtIndex(0) : null
        return tiers.panel ? tiers.panel.tourTarget(anchor) : null
    }
}
