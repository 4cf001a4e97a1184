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

        DropLayoutLoader {
            id: layoutLoader
            objectName: "dropLayout"
            screenModel: screenModel
            sidePadding: page.sidePadding
            anchors.fill: parent
            active: screenModel.hasDrop
            sourceComponent: page.large ? desktopLayout : mobileLayout
        }
    }

    Component {
        id: desktopLayout
        Row {
            id: desktopRow
            // The loader that made this layout, while it is loaded.
            readonly property DropLayoutLoader host: desktopRow.parent as DropLayoutLoader
            readonly property real sidePadding: (desktopRow.host?.sidePadding !== undefined && desktopRow.host?.sidePadding !== null) ? desktopRow.host?.sidePadding : 0
            // Set once: the tiers' panel reads the model until it is gone itself.
            Component.onCompleted: {
                rightColumn.screenModel = (desktopRow.host?.screenModel !== undefined && desktopRow.host?.screenModel !== null) ? desktopRow.host?.screenModel : null
                if (desktopRow.host)
                    desktopRow.host.tiers = rightColumn
            }
            DesktopLeftSideViewDropUIWidget {
                objectName: "dropLeftPane"
                width: 0.3 * WindowMetrics.windowSize.width
                height: parent.height
                drop: screenModel.drop
                refreshDrop: (desktopRow.host?.screenModel?.handle !== undefined && desktopRow.host?.screenModel?.handle !== null) ? desktopRow.host?.screenModel?.handle : null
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
                DropTiersColumn {
                    id: rightColumn
                    x: desktopRow.sidePadding
                    y: 20
                    width: rightPane.width - 2 * desktopRow.sidePadding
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
            // The loader that made this layout, while it is loaded.
            readonly property DropLayoutLoader host: mobileFlick.parent as DropLayoutLoader
            readonly property real sidePadding: (mobileFlick.host?.sidePadding !== undefined && mobileFlick.host?.sidePadding !== null) ? mobileFlick.host?.sidePadding : 0
            // Set once: the tiers' panel reads the model until it is gone itself.
            Component.onCompleted: {
                mobileTiers.screenModel = (mobileFlick.host?.screenModel !== undefined && mobileFlick.host?.screenModel !== null) ? mobileFlick.host?.screenModel : null
                if (mobileFlick.host)
                    mobileFlick.host.tiers = mobileTiers
            }
            contentWidth: width
            contentHeight: mobileColumn.implicitHeight + 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: mobileColumn
                x: mobileFlick.sidePadding
                y: 20
                width: mobileFlick.width - 2 * mobileFlick.sidePadding
                spacing: 30
                DropDetailsWidget { drop: screenModel.drop; refreshDrop: (mobileFlick.host?.screenModel?.handle !== undefined && mobileFlick.host?.screenModel?.handle !== null) ? mobileFlick.host?.screenModel?.handle : null }
                DropTiersColumn {
                    id: mobileTiers
                    width: mobileColumn.width
                    flick: mobileFlick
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
        const tiers = layoutLoader.tiers
        if (!screenModel.tour.active || !tiers)
            return null
        if (anchor === "firstTierTab")
            return tiers.strip.visible ? tiers.strip.itemAtIndex(0) : null
        return tiers.panel ? tiers.panel.tourTarget(anchor) : null
    }
}
