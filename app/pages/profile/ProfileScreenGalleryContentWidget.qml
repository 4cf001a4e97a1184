pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Profile

// One gallery type of a profile inside its page: "Gallery photos" or
// "Gallery videos" over a grid of the first page (12 on a large window, 6
// otherwise), "Load more" until a page comes back empty, placeholders while
// a page loads. No owner controls here; a tap opens the viewer.
Column {
    id: root

    // "photos" or "videos".
    property string type: "photos"
    property var profileJSON: null
    readonly property alias model: galleryModel
    readonly property bool viewerOpen: galleryModel.viewerOpen

    // The first page came back with nothing: the page drops this block.
    signal firstPageEmpty()

    objectName: "profileGallery_" + type
    spacing: 15
    topPadding: 10

    readonly property int columns: Math.max(1, Utils.calculateListingGridCrossAxisCount())
    readonly property real cellWidth: Math.floor((width - 7 * (columns - 1)) / columns)
    readonly property real cellHeight: type === "photos" ? cellWidth
                                       : cellWidth / Utils.calculateListingCardGridChildAspectRatio(false, false)
    readonly property real placeholderHeight: cellWidth / Utils.calculateListingCardGridChildAspectRatio(false, false)

    GalleryScreenModel {
        id: galleryModel
        view: root
        initialTab: root.type
        profileJSON: root.profileJSON
        // The block's own page size, not the gallery page's grid.
        profileBlock: true
        onFirstPageEmpty: root.firstPageEmpty()
    }

    FFText {
        objectName: "profileGalleryHeading_" + root.type
        visible: galleryModel.count > 0
        text: "Gallery " + root.type
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18.5, "color": "white" })
    }

    Grid {
        objectName: "profileGalleryGrid_" + root.type
        visible: galleryModel.count > 0
        columns: root.columns
        columnSpacing: 7
        rowSpacing: 7
        Repeater {
            model: galleryModel.rows
            delegate: Item {
                id: cell
                required property int index
                required property string url
                required property string title
                required property int viewCount
                required property bool hasViewCount
                required property string videoUrl
                required property bool storedVideo
                required property string thumbnail
                width: root.cellWidth
                height: root.cellHeight
                Repeater {
                    model: root.type === "photos" ? 1 : 0
                    delegate: GalleryPhotoCardItemWidget {
                        width: cell.width
                        height: cell.height
                        namePrefix: "profileGallery_" + root.type
                        index: cell.index
                        url: cell.url
                        isOwner: false
                        onOpen: galleryModel.openViewer(cell.index)
                        onPressedAndHeld: galleryModel.openSetPictureSheet(root, cell.index)
                    }
                }
                Repeater {
                    model: root.type === "videos" ? 1 : 0
                    delegate: GalleryVideoCardItemWidget {
                        width: cell.width
                        height: cell.height
                        namePrefix: "profileGallery_" + root.type
                        index: cell.index
                        title: cell.title
                        viewCount: cell.viewCount
                        hasViewCount: cell.hasViewCount
                        videoUrl: cell.videoUrl
                        storedVideo: cell.storedVideo
                        thumbnail: cell.thumbnail
                        isOwner: false
                        onOpen: galleryModel.openViewer(cell.index)
                    }
                }
            }
        }
    }

    FFTapArea {
        objectName: "profileGalleryLoadMore_" + root.type
        visible: galleryModel.count > 0 && !galleryModel.atEnd && !galleryModel.loading
        anchors.horizontalCenter: parent.horizontalCenter
        width: loadMoreText.implicitWidth + 20
        height: loadMoreText.implicitHeight + 10
        onActivated: {
            HapticFeedback.lightImpact()
            galleryModel.loadMore()
        }
        FFText {
            id: loadMoreText
            anchors.centerIn: parent
            text: "Load more"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "color": "white" })
        }
    }

    EmptyListingsWidget {
        objectName: "profileGalleryEmpty_" + root.type
        visible: !galleryModel.loading && galleryModel.count === 0
        width: root.width
        height: visible ? WindowMetrics.windowSize.height / 2 : 0
        message: "No " + root.type + " uploaded"
        pullToRefresh: false
        scrollable: false
    }

    Grid {
        objectName: "profileGalleryPlaceholders_" + root.type
        visible: galleryModel.loading
        columns: root.columns
        columnSpacing: 7
        rowSpacing: 7
        Repeater {
            model: galleryModel.loading ? (galleryModel.count > 0 ? root.columns : galleryModel.pageSize) : 0
            delegate: ListingCardPlaceholderWidget {
                width: root.cellWidth
                height: root.placeholderHeight
            }
        }
    }
}
