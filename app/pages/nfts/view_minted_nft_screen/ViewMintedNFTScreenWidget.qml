import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Nfts

// One minted serial: the trail back to its drop and collectible, the
// visuals and title block, the owner, "Sell collectible" for the owner, the
// claim of a serial not yet delivered, and the collectible's details.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.viewMintedNFT
    property string tokenIdWithSerial: ""

    readonly property ViewMintedNFTScreenModel model: screenModel
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    dismissBottomPlayer: true
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    ViewMintedNFTScreenModel { id: screenModel; view: page; tokenIdWithSerial: page.tokenIdWithSerial }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget { id: appBarItem; objectName: "mintedAppBar"; title: screenModel.title }

    Item {
        id: body
        anchors.fill: parent
        FFSpinner { visible: screenModel.isLoading; anchors.horizontalCenter: parent.horizontalCenter; y: 10 }
        Flickable {
            id: flick
            objectName: "mintedScroll"
            anchors.fill: parent
            visible: screenModel.hasNft
            contentWidth: width
            contentHeight: column.implicitHeight + 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // The control that takes the keyboard focus comes into view.
            Connections {
                target: flick.Window.window
                function onActiveFocusItemChanged() { ScrollUtils.keepInView(flick, flick.Window.activeFocusItem) }
            }
            Column {
                id: column
                x: page.sidePadding
                y: 10
                width: flick.width - 2 * page.sidePadding
                spacing: 25
                Flow {
                    objectName: "mintedBreadcrumbs"
                    width: parent.width
                    spacing: 5
                    BreadCrumbTextWidget { id: firstBreadCrumb; objectName: "firstBreadCrumb"; title: screenModel.dropTitle; textColor: FFTheme.textTurquoise; linked: true; onActivated: screenModel.openDrop() }
                    BreadCrumbNextIconWidget {}
                    BreadCrumbTextWidget { title: screenModel.title; textColor: FFTheme.textTurquoise; linked: true; onActivated: screenModel.openCollectible() }
                    BreadCrumbNextIconWidget {}
                    BreadCrumbTextWidget { title: screenModel.tokenIdWithSerial }
                }
                FFSpinner { visible: screenModel.isLoadingVisuals; anchors.horizontalCenter: parent.horizontalCenter }
                NFTVisualDetailsWidget {
                    objectName: "mintedVisuals"
                    width: parent.width
                    visible: !screenModel.isLoadingVisuals && screenModel.visuals.length > 0
                    visuals: screenModel.visuals
                }
                NFTDetailsWidget { nft: screenModel.nft; showDropTitle: true; hideLinks: false }
                Item {
                    objectName: "ownerRow"
                    visible: screenModel.hasOwner
                    width: parent.width
                    height: 50
                    MouseArea { anchors.fill: parent; onClicked: screenModel.openOwnerProfile() }
                    Rectangle {
                        width: 50; height: 50; radius: 25; clip: true; color: FFTheme.inputFieldBackground
                        Image {
                            anchors.fill: parent
                            asynchronous: true
                            fillMode: Image.PreserveAspectCrop
                            sourceSize.width: 100
                            sourceSize.height: 100
                            source: screenModel.ownerPhotoKind === 0 ? "qrc:/ondrix/images/default_music_listing.svg" : screenModel.ownerPhotoUrl
                        }
                    }
                    Column {
                        x: 60
                        width: parent.width - 60 - 30
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            objectName: "ownerName"
                            width: parent.width
                            elide: Text.ElideRight
                            text: "Owned By " + screenModel.ownerName
                            color: "white"
                            font.family: FFTheme.fontFamily
                            font.pixelSize: 13
                        }
                        Text {
                            width: parent.width
                            elide: Text.ElideRight
                            text: screenModel.ownerAccountId
                            color: FFTheme.tertiary
                            font.family: FFTheme.fontFamily
                            font.pixelSize: 12
                            MouseArea { anchors.fill: parent; onClicked: screenModel.openOwnerAccount(page) }
                        }
                    }
                    MusicGlyph {
                        visible: screenModel.ownerAccountId !== ""
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        name: "material-chevron-right"
                        size: 20
                    }
                }
                DropupActionButton {
                    objectName: "sellCollectibleButton"
                    visible: screenModel.showSell
                    accent: true
                    text: "Sell collectible"
                    action: () => screenModel.sell(page)
                }
                CollectiblePriceBox {
                    objectName: "claimThisPanel"
                    visible: screenModel.showClaim
                    Text { text: "Claim this collectible"; color: FFTheme.tertiary; font.family: FFTheme.fontFamily; font.pixelSize: 13 }
                    DropupActionButton { objectName: "claimThisButton"; accent: true; text: "Claim collectible"; action: () => screenModel.claim() }
                }
                FFSpinner { visible: screenModel.isLoadingSongs; anchors.horizontalCenter: parent.horizontalCenter }
                NFTAudioDetailsWidget {
                    width: parent.width
                    visible: !screenModel.isLoadingSongs && screenModel.songs.count > 0
                    songs: screenModel.songs
                    mutedLine: true
                }
                OverviewDetailsWidget {
                    width: parent.width
                    nft: screenModel.nft
                }
                FFSpinner { visible: screenModel.isLoadingUnlockables; anchors.horizontalCenter: parent.horizontalCenter }
                NFTUnlockablesWidget {
                    width: parent.width
                    visible: !screenModel.isLoadingUnlockables && screenModel.unlockables.length > 0
                    nft: screenModel.nft
                    unlockables: screenModel.unlockables
                }
                TokenDetailsWidget {
                    width: parent.width
                    nft: screenModel.nft
                    visuals: screenModel.visuals
                    songs: screenModel.songs
                    hideLinks: false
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
        if (!screenModel.tour.active || !screenModel.hasNft)
            return null
        return anchor === "firstBreadCrumb" ? firstBreadCrumb : null
    }
}
