import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Nfts

// One collectible on a page of its own: the trail back to its drop and the
// tier panel with its links hidden.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.viewNFT
    property string nftTokenId: ""

    readonly property ViewNFTScreenModel model: screenModel
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    dismissBottomPlayer: true
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    ViewNFTScreenModel { id: screenModel; view: page; nftTokenId: page.nftTokenId }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget {
        id: appBarItem
        objectName: "nftAppBar"
        title: screenModel.title
        icon: screenModel.hasNft ? shareIcon : null
    }
    Component {
        id: shareIcon
        MusicGlyph {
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
        FFSpinner { visible: screenModel.isLoading; anchors.horizontalCenter: parent.horizontalCenter; y: 10 }
        Flickable {
            id: flick
            objectName: "nftScroll"
            anchors.fill: parent
            visible: screenModel.hasNft
            contentWidth: width
            contentHeight: column.implicitHeight + 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: column
                x: page.sidePadding
                y: 10
                width: flick.width - 2 * page.sidePadding
                spacing: 20
                Flow {
                    objectName: "nftBreadcrumbs"
                    width: parent.width
                    spacing: 5
                    BreadCrumbTextWidget {
                        title: screenModel.dropTitle
                        textColor: FFTheme.textTurquoise
                        linked: true
                        onActivated: screenModel.openDrop()
                    }
                    BreadCrumbNextIconWidget {}
                    BreadCrumbTextWidget { title: screenModel.title }
                }
                Loader {
                    id: panelLoader
                    width: parent.width
                    active: screenModel.hasNft
                    sourceComponent: TierContainerWidget {
                        nft: screenModel.nft
                        scrollController: flick
                        hideLinks: true
                        mintProcessed: true
                        accessDenied: false
                        tourActive: screenModel.tour.active
                        onVisualsLoaded: hasVisuals => screenModel.onVisualsLoaded(hasVisuals)
                    }
                }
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
        if (!screenModel.tour.active || !panelLoader.item)
            return null
        return panelLoader.item.tourTarget(anchor)
    }
}
