pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Profile

// A profile's gallery: the Photos and Videos tabs (by tap or a sideways
// swipe), the grid paged as it scrolls, pull to refresh, the full-window
// viewer on a tap, a photo's long press (make it the profile picture), and for the
// owner the upload buttons, delete and a video's title sheet.
CustomPageScaffold {
    id: page
    objectName: "galleryScreen"

    readonly property string routeName: RouteNames.gallery
    property var profileJSON: null
    property string profileKeyword
    readonly property alias model: galleryModel
    readonly property alias grid: grid
    readonly property alias pullToRefresh: pull

    pageKey: routeName
    pageName: routeName
    appBar: titleBar
    showBottomNavigationBar: !galleryModel.viewerOpen
    onTap: unfocusNode.forceActiveFocus()

    GalleryScreenModel {
        id: galleryModel
        view: page
        profileJSON: page.profileJSON
        profileKeyword: page.profileKeyword
    }

    SubtitleAppBarWidget {
        id: titleBar
        title: "Gallery"
        subTitle: galleryModel.subtitle
    }
    Item { id: unfocusNode; width: 0; height: 0 }

    // A new orientation gives a new page size.
    readonly property bool landscape: width > height
    onLandscapeChanged: galleryModel.updatePageSize()

    readonly property real cardRadius: GlobalConstants.isLargeScreen ? 16 : 14
    readonly property real side: GlobalConstants.pageLeftRightPadding
    readonly property real cardWidth: GlobalConstants.standardListingCardWidth
    readonly property int columns: Math.max(1, Math.floor((width - 2 * side - 7) / cardWidth))

    Row {
        id: tabs
        x: page.side
        height: 45
        spacing: 15
        Repeater {
            model: ["photos", "videos"]
            delegate: TabItemWidget {
                id: tab
                required property string modelData
                objectName: "galleryTab_" + modelData
                y: (tabs.height - height) / 2
                title: modelData === "photos" ? "Photos" : "Videos"
                isSelected: galleryModel.selectedTab === modelData
                onTap: galleryModel.selectTab(modelData)
            }
        }
    }

    // Runs the pull's reload; the indicator shows until it has landed.
    AsyncActionRunner {
        id: refreshRunner
        onFinished: pull.finishRefresh()
    }

    LiquidPullToRefresh {
        id: pull
        objectName: "galleryPull"
        anchors.top: tabs.bottom
        anchors.bottom: ownerBar.visible ? ownerBar.top : parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: page.side
        anchors.rightMargin: page.side
        visible: (galleryModel.count > 0 && galleryModel.ownKeywordKnown) || galleryModel.loading
        flickable: grid
        springDurationMs: 300
        speedFactor: 1
        borderWidth: 2
        fadeChild: false
        onRefresh: refreshRunner.run(() => { HapticFeedback.lightImpact(); return galleryModel.refresh() })

        GridView {
            id: grid
            objectName: "galleryGrid"
            anchors.fill: parent
            clip: true
            cellWidth: Math.floor(width / page.columns)
            cellHeight: galleryModel.selectedTab === "photos" ? cellWidth : cellWidth + 50
            cacheBuffer: 0
            reuseItems: true
            model: galleryModel.rows
            ScrollBar.vertical: ScrollBar {}
            onAtYEndChanged: if (atYEnd && count > 0) galleryModel.loadMore()
            // A page that does not fill the window leaves the grid at its end: the next one is asked for.
            onCountChanged: if (atYEnd && count > 0) galleryModel.loadMore()
            onContentHeightChanged: if (atYEnd && count > 0) galleryModel.loadMore()

            DragHandler {
                target: null
                xAxis.enabled: true
                yAxis.enabled: false
                onActiveChanged: if (!active) galleryModel.swipe(centroid.velocity.x)
            }

            readonly property bool videos: galleryModel.selectedTab === "videos"

            // The card of its tab; a grid view makes each anew as it scrolls in.
            delegate: Item {
                id: card
                required property int index
                required property string url
                required property string title
                required property int viewCount
                required property bool hasViewCount
                required property string videoUrl
                required property bool storedVideo
                required property string thumbnail
                width: grid.cellWidth
                height: grid.cellHeight
                Repeater {
                    model: grid.videos ? 0 : 1
                    delegate: GalleryPhotoCardItemWidget {
                        width: card.width
                        height: card.height
                        index: card.index
                        url: card.url
                        isOwner: galleryModel.isOwner
                        radius: page.cardRadius
                        decodeSize: grid.cellWidth * 2
                        onOpen: galleryModel.openViewer(card.index)
                        // Anyone's photo; the platform decides whether it may
                        // become the signed-in user's picture.
                        onPressedAndHeld: galleryModel.openSetPictureSheet(page, card.index)
                        onAskToDelete: galleryModel.askToDelete(page, card.index)
                    }
                }
                Repeater {
                    model: grid.videos ? 1 : 0
                    delegate: GalleryVideoCardItemWidget {
                        width: card.width
                        height: card.height
                        index: card.index
                        title: card.title
                        viewCount: card.viewCount
                        hasViewCount: card.hasViewCount
                        videoUrl: card.videoUrl
                        storedVideo: card.storedVideo
                        thumbnail: card.thumbnail
                        isOwner: galleryModel.isOwner
                        radius: page.cardRadius
                        onOpen: galleryModel.openViewer(card.index)
                        onAskToDelete: galleryModel.askToDelete(page, card.index)
                        onAskForTitle: galleryModel.openTitleSheet(page, card.index)
                    }
                }
            }

            // While a page loads: one row of card placeholders under the cards
            // shown, or a page of them.
        }
    }

    // While a page loads: a page of card placeholders, or one row of them
    // at the foot of the cards shown.
    Grid {
        id: placeholders
        objectName: "galleryPlaceholders"
        visible: galleryModel.loading
        x: page.side
        y: grid.count > 0 ? pull.y + pull.height - height : pull.y
        width: pull.width
        clip: true
        height: Math.min(implicitHeight, pull.height)
        columns: page.columns
        columnSpacing: 7
        rowSpacing: 7
        Repeater {
            model: placeholders.visible ? (grid.count > 0 ? page.columns : galleryModel.pageSize) : 0
            delegate: ListingCardPlaceholderWidget {
                width: grid.cellWidth - 7
            }
        }
    }

    EmptyListingsWidget {
        objectName: "galleryEmpty"
        visible: !galleryModel.loading && galleryModel.count === 0
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: page.height / 2
        message: galleryModel.emptyText
        pullToRefresh: true
        scrollable: true
    }

    Row {
        id: ownerBar
        objectName: "galleryOwnerBar"
        visible: !galleryModel.loading && galleryModel.isOwner
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: page.side
        spacing: 10
        // Photos: one pill, 40% of the window at the end of a large one, the
        // whole width otherwise; videos: two pills of equal width.
        readonly property real fullWidth: page.width - 2 * page.side
        readonly property real pillWidth: galleryModel.selectedTab === "photos"
                                          ? (GlobalConstants.isLargeScreen ? WindowMetrics.windowSize.width * 0.4 : fullWidth)
                                          : (fullWidth - spacing) / 2
        Repeater {
            model: galleryModel.selectedTab === "photos"
                   ? [{ key: "photos", label: "Add Photos" }]
                   : [{ key: "youtube", label: "YouTube Video" }, { key: "videos", label: "Video File" }]
            delegate: FFTapArea {
                id: upload
                required property var modelData
                objectName: "galleryUpload_" + modelData.key
                width: Math.min(ownerBar.pillWidth, ownerBar.fullWidth)
                height: 40
                onActivated: galleryModel.openUpload(page, modelData.key)
                Rectangle { anchors.fill: parent; radius: 20; color: FFTheme.darkerPrimary }
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    FFIcon { name: "ri-file-upload-line"; size: 18 }
                    FFText { id: uploadLabel; text: upload.modelData.label }
                }
            }
        }
    }
}
