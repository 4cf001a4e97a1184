import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The route "VideoPlayerScreen": a gallery video over the whole page, with
// the back button over its top-left corner.
Item {
    id: page
    objectName: "videoPlayerScreen"

    // Given by the route; videoEmbedId is not used here.
    property var videoId: null
    property bool isOwnVideo: false
    property bool isYouTubeVideo: false
    property string videoEmbedId
    property string videoUrl

    Item { id: unfocusNode }

    CustomPageScaffold {
        anchors.fill: parent
        pageName: RouteNames.videoPlayer
        showBottomNavigationBar: false
        onTap: unfocusNode.forceActiveFocus()

        Item {
            width: page.width
            height: page.height

            GalleryVideoPlayerWidget {
                anchors.fill: parent
                videoId: page.videoId === undefined || page.videoId === null ? "" : String(page.videoId)
                isOwnVideo: page.isOwnVideo
                isYouTubeVideo: page.isYouTubeVideo
                videoUrl: page.videoUrl
            }
            BackButtonWidget {
                objectName: "videoPlayerBackButton"
                x: GlobalConstants.pageLeftRightPadding
                y: 10
            }
        }
    }
}
