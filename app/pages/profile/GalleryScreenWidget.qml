pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Profile

// A profile's gallery: the Photos and Videos tabs (by tap or a sideways
// swipe), the grid paged as it scrolls, pull to refresh, the photo viewer on
// a tap, and for the owner the upload buttons, delete and a video's title.
CustomPageScaffold {
    id: page
    objectName: "galleryScreen"

    readonly property string routeName: RouteNames.gallery
    property var profileJSON: null
    property string profileKeyword
    readonly property alias model: galleryModel
    readonly property alias grid: grid

    pageKey: routeName
    pageName: routeName
    appBar: titleBar
    showBottomNavigationBar: !viewer.visible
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
            delegate: FFTapArea {
                id: tab
                required property string modelData
                objectName: "galleryTab_" + modelData
                width: tabLabel.implicitWidth + 24
                height: 34
                onActivated: galleryModel.selectTab(modelData)
                Rectangle {
                    anchors.fill: parent
                    radius: 17
                    color: galleryModel.selectedTab === tab.modelData ? FFTheme.darkerPrimary : FFTheme.inputFieldBackground
                }
                FFText { id: tabLabel; anchors.centerIn: parent; text: tab.modelData === "photos" ? "Photos" : "Videos" }
            }
        }
    }

    GridView {
        id: grid
        objectName: "galleryGrid"
        anchors.top: tabs.bottom
        anchors.bottom: ownerBar.visible ? ownerBar.top : parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: page.side
        anchors.rightMargin: page.side
        clip: true
        cellWidth: Math.floor(width / page.columns)
        cellHeight: galleryModel.selectedTab === "photos" ? cellWidth : cellWidth + 50
        cacheBuffer: 0
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: galleryModel.rows
        ScrollBar.vertical: ScrollBar {}
        onAtYEndChanged: if (atYEnd && count > 0) galleryModel.loadMore()
        // A page that does not fill the window leaves the grid at its end: the next one is asked for.
        onCountChanged: if (atYEnd && count > 0) galleryModel.loadMore()
        onContentHeightChanged: if (atYEnd && count > 0) galleryModel.loadMore()
        onVerticalOvershootChanged: if (verticalOvershoot < -80 && !galleryModel.loading) galleryModel.refresh()

        DragHandler {
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: if (!active) galleryModel.swipe(centroid.velocity.x)
        }

        readonly property bool videos: galleryModel.selectedTab === "videos"

        // A grid view makes each card anew as it scrolls in (it does not
        // reuse them), so a card holds only what its tab and viewer need:
        // the video texts, the owner's buttons and the title field are
        // made where they show.
        delegate: Item {
            id: card
            required property int index
            required property string url
            required property string title
            required property int viewCount
            objectName: "galleryCard_" + index
            width: grid.cellWidth
            height: grid.cellHeight
            property bool editing: false
            // The title as typed while editing.
            property string draftTitle
            FFTapArea {
                id: openArea
                objectName: "galleryCardOpen_" + card.index
                anchors.fill: parent
                anchors.margins: 3.5
                onActivated: viewer.openAt(galleryModel, card.index)
                FFRoundedImage {
                    width: parent.width
                    height: grid.videos ? parent.height - 50 : parent.height
                    radius: 8
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    // Decoded at the size drawn, never at the file's own.
                    sourceSize.width: grid.cellWidth * 2; sourceSize.height: grid.cellWidth * 2
                    source: card.url
                }
            }
            // Each a Repeater of one, which bound components allow where a
            // Loader made after the card is refused.
            Repeater {
                model: grid.videos ? 1 : 0
                delegate: Item {
                    x: openArea.x
                    y: openArea.y
                    width: openArea.width
                    height: openArea.height
                    Rectangle {
                        visible: card.url === ""
                        width: parent.width
                        height: parent.height - 50
                        radius: 8
                        color: FFTheme.inputFieldBackground
                        FFIcon { anchors.centerIn: parent; name: "ri-movie-2-line"; size: 30 }
                    }
                    FFText {
                        visible: !card.editing
                        objectName: "galleryVideoTitle_" + card.index
                        y: parent.height - 44
                        width: parent.width - 30
                        elide: Text.ElideRight
                        text: card.title
                    }
                    FFText {
                        y: parent.height - 22
                        text: card.viewCount + " views"
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 11, "color": FFTheme.text84 })
                    }
                }
            }
            Repeater {
                model: card.editing ? 1 : 0
                delegate: TextField {
                    objectName: "galleryVideoTitleField_" + card.index
                    y: card.height - 48
                    width: card.width - 40
                    height: 30
                    color: "white"
                    text: card.title
                    onTextEdited: card.draftTitle = text
                    background: Rectangle { radius: 6; color: FFTheme.inputFieldBackground }
                    onAccepted: galleryModel.retitleVideo(card.index, text)
                }
            }
            Repeater {
                model: galleryModel.isOwner ? 1 : 0
                delegate: Row {
                    x: card.width - width - 6
                    y: 6
                    spacing: 4
                    FFTapArea {
                        objectName: "galleryCardTitle_" + card.index
                        visible: grid.videos
                        width: 28; height: 28
                        onActivated: {
                            if (card.editing)
                                galleryModel.retitleVideo(card.index, card.draftTitle)
                            else
                                card.draftTitle = card.title
                            card.editing = !card.editing
                        }
                        Rectangle { anchors.fill: parent; radius: 14; color: FFTheme.background20Transparent }
                        FFIcon { anchors.centerIn: parent; name: card.editing ? "ri-check-line" : "ri-edit-line"; size: 16 }
                    }
                    FFTapArea {
                        objectName: "galleryCardDelete_" + card.index
                        width: 28; height: 28
                        onActivated: galleryModel.askToDelete(page, card.index)
                        Rectangle { anchors.fill: parent; radius: 14; color: FFTheme.background20Transparent }
                        FFIcon { anchors.centerIn: parent; name: "ri-delete-bin-6-line"; size: 16 }
                    }
                }
            }
        }
    }

    FFText {
        objectName: "galleryEmpty"
        visible: !galleryModel.loading && galleryModel.count === 0
        anchors.centerIn: parent
        text: galleryModel.emptyText
    }
    FFSpinner {
        objectName: "galleryLoading"
        visible: galleryModel.loading
        anchors.centerIn: parent
        width: 28; height: 28
    }

    Row {
        id: ownerBar
        objectName: "galleryOwnerBar"
        visible: !galleryModel.loading && galleryModel.isOwner
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: page.side
        spacing: 10
        Repeater {
            model: galleryModel.selectedTab === "photos"
                   ? [{ key: "photos", label: "Add Photos" }]
                   : [{ key: "youtube", label: "YouTube Video" }, { key: "videos", label: "Video File" }]
            delegate: FFTapArea {
                id: upload
                required property var modelData
                objectName: "galleryUpload_" + modelData.key
                width: uploadLabel.implicitWidth + 50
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

    GalleryPhotoViewer {
        id: viewer
        anchors.fill: parent
    }
}
