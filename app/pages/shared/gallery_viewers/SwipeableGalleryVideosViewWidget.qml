import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Pages.Shared
import Ondrix.Components

// The route "SwipeableGalleryVideosView": one video of a list in the
// gallery's player across the window; a sideways drag, the arrow keys or the
// buttons go to the previous or next one, a ring on next while more load,
// the close button or Escape closes. The player keeps the keyboard focus for
// its space key.
Item {
    id: page
    objectName: "galleryVideosViewer"

    property string viewerSession
    readonly property SwipeableGalleryViewerModel model: viewerModel

    SwipeableGalleryViewerModel {
        id: viewerModel
        view: page
        viewerSession: page.viewerSession
    }

    // The player takes every key it gets; the arrows reach the viewer first.
    Shortcut {
        sequence: "Left"
        enabled: page.visible
        onActivated: viewerModel.selectPrevious()
    }
    Shortcut {
        sequence: "Right"
        enabled: page.visible
        onActivated: viewerModel.selectNext()
    }

    CustomPageScaffold {
        anchors.fill: parent
        pageName: RouteNames.galleryVideosViewer
        showBottomNavigationBar: false
        bodyCoversPage: true

        Rectangle {
            width: page.width
            height: page.height
            color: FFTheme.black

            GalleryVideoPlayerWidget {
                id: player
                anchors.fill: parent
                visible: viewerModel.count > 0
                isOwnVideo: viewerModel.videoOwner
                isYouTubeVideo: viewerModel.videoFromService
                videoUrl: viewerModel.videoUrl
                // The id last: a new id makes the player open the address it then holds.
                videoId: viewerModel.videoId
            }

            DragHandler {
                objectName: "galleryViewerDrag"
                target: null
                xAxis.enabled: true
                yAxis.enabled: false
                onActiveChanged: if (!active) viewerModel.dragEnded(centroid.velocity.x)
            }

            GalleryViewerControls {
                anchors.fill: parent
                viewerModel: viewerModel
                onPrevious: viewerModel.selectPrevious()
                onNext: viewerModel.selectNext()
            }
        }
    }
}
