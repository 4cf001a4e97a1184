import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One tier of a drop: the tier badge, then its visuals, title block, songs,
// event panel, the price block that fits its sale, the claim and relist
// blocks and the info tabs; all of it blurred while the drop is not minted
// or access to it is withheld.
Column {
    id: root

    property collectibleTier nft
    property var scrollController: null
    property bool hideLinks: false
    property bool mintProcessed: false
    property bool accessDenied: false
    // The page's tour runs: its anchors in this panel can be asked for.
    property bool tourActive: false
    signal visualsLoaded(bool hasVisuals)

    readonly property TierContainerModel model: tier
    readonly property real windowWidth: WindowMetrics.windowSize.width

    width: parent ? parent.width : windowWidth

    // The item carrying a tour anchor of this panel; none while no tour runs
    // or when the panel does not show it (no visuals, one visual, links hidden).
    function tourTarget(anchor) {
        if (!root.tourActive)
            return null
        const visualsView = visualsLoader.item && visualsLoader.item.firstVisual !== undefined ? visualsLoader.item : null
        switch (anchor) {
        case "nftDetailsTab": return detailsTab
        case "viewSingleNFTButton": return details.openSingleButton
        case "firstVisual": return visualsView ? visualsView.firstVisual() : null
        case "firstVisualThumbnail": return visualsView ? visualsView.firstThumbnail() : null
        }
        return null
    }
    spacing: 10

    TierContainerModel {
        id: tier
        view: root
        nft: root.nft
        mintProcessed: root.mintProcessed
        accessDenied: root.accessDenied
        onVisualsLoaded: hasVisuals => root.visualsLoaded(hasVisuals)
    }

    // The tier badge stays clear of the blur.
    Item {
        width: root.width
        height: badge.height
        Rectangle {
            id: badge
            objectName: "tierBadge"
            anchors.right: parent.right
            width: badgeText.implicitWidth + 16
            height: badgeText.implicitHeight + 8
            radius: 6
            color: tier.hasTierColor ? tier.tierColor : FFTheme.inputFieldBackground
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: tier.tierName
                color: tier.tierTextColor
                font.family: FFTheme.fontFamily
                font.pixelSize: 11
            }
        }
    }

    Item {
        id: contentArea
        width: root.width
        height: content.implicitHeight

        Column {
            id: content
            objectName: "tierContent"
            width: parent.width
            spacing: 25
            visible: !tier.blurContent
            enabled: !tier.blurContent

            Item { width: 1; height: 0 }
            Loader {
                id: visualsLoader
                width: parent.width
                active: tier.isLoadingVisuals || tier.visuals.length > 0
                visible: active
                sourceComponent: tier.isLoadingVisuals ? visualsPlaceholder : gallery
            }
            NFTDetailsWidget {
                id: details
                nft: root.nft
                showDropTitle: false
                hideLinks: root.hideLinks
            }
            FFSpinner { visible: tier.isLoadingSongs; anchors.horizontalCenter: parent.horizontalCenter }
            NFTAudioDetailsWidget {
                width: parent.width
                visible: !tier.isLoadingSongs && tier.songs.count > 0
                songs: tier.songs
                mutedLine: true
            }
            Loader {
                width: parent.width
                active: tier.showEvent
                visible: active
                sourceComponent: NFTEventWidget { nft: root.nft }
            }
            Loader {
                width: parent.width
                active: tier.showMintNow
                visible: active
                sourceComponent: MintNowWidget { nft: root.nft; refresh: () => tier.refreshListingsTab() }
            }
            Loader {
                width: parent.width
                active: tier.showBuy
                visible: active
                sourceComponent: BuyNFTWidget { nft: root.nft; refresh: () => tier.refreshListingsTab() }
            }
            Loader {
                width: parent.width
                active: tier.showClaim
                visible: active
                sourceComponent: ClaimNFTWidget { nft: root.nft }
            }
            Loader {
                width: parent.width
                active: tier.showRelistAll
                visible: active
                sourceComponent: RelistAllNFTsWidget { nft: root.nft }
            }
            Flickable {
                objectName: "tierInfoTabs"
                width: parent.width
                height: 33
                contentWidth: tabsRow.implicitWidth
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Row {
                    id: tabsRow
                    spacing: 16
                    NFTInfoTabItemWidget { id: detailsTab; objectName: "nftDetailsTab"; title: "Details"; isSelected: tier.selectedTierInfoTab === "Details"; onTap: tier.selectTierInfoTab("Details") }
                    NFTInfoTabItemWidget { visible: tier.hasListingsTab; title: "Listings"; isSelected: tier.selectedTierInfoTab === "Listings"; onTap: tier.selectTierInfoTab("Listings") }
                    NFTInfoTabItemWidget { visible: tier.hasAuctionsTab; title: "Edition Auctions"; isSelected: tier.selectedTierInfoTab === "Auctions"; onTap: tier.selectTierInfoTab("Auctions") }
                    NFTInfoTabItemWidget { title: "Edition Owners"; isSelected: tier.selectedTierInfoTab === "Owners"; onTap: tier.selectTierInfoTab("Owners") }
                }
            }
            Item {
                objectName: "tierInfoTabContent"
                width: parent.width
                height: Math.max(400, tabView.height, ownersTab.height)
                Loader {
                    id: tabView
                    width: parent.width
                    readonly property string tab: tier.selectedTierInfoTab
                    sourceComponent: tab === "Details" ? detailsTabView
                        : tab === "Listings" && tier.hasListingsTab && tier.showListingsTab ? listingsTabView
                        : tab === "Auctions" && tier.hasAuctionsTab ? auctionsTabView : null
                }
                // The owners' tab comes with resale; it shows once registered.
                EmbeddedNamedView {
                    id: ownersTab
                    width: parent.width
                    viewName: tabView.tab === "Owners" ? "OwnersTabWidget" : ""
                    providedLater: true
                    viewProperties: ({ nft: root.nft, scrollController: root.scrollController })
                }
                Component {
                    id: detailsTabView
                    DetailsTabWidget { nft: root.nft; visuals: tier.visuals; hideLinks: root.hideLinks }
                }
                Component {
                    id: listingsTabView
                    ListingsTabWidget { nft: root.nft; scrollController: root.scrollController }
                }
                Component {
                    id: auctionsTabView
                    AuctionsTabWidget { nft: root.nft; scrollController: root.scrollController }
                }
            }
        }

        BlurredCopy {
            id: blur
            objectName: "tierBlur"
            anchors.fill: content
            visible: tier.blurContent
            sourceItem: content
            hideSource: true
            radius: 9
        }
        Rectangle {
            anchors.fill: content
            visible: tier.blurContent
            color: FFTheme.primaryBackground
            opacity: 0.5
        }
    }

    Component {
        id: visualsPlaceholder
        VisualItemPlaceholderWidget {
            width: GlobalConstants.isLargeScreen ? 350 : 0.92 * root.windowWidth
            height: 280
            borderRadius: 32
        }
    }
    Component {
        id: gallery
        NFTVisualDetailsWidget { objectName: "tierVisuals"; visuals: tier.visuals }
    }
}
