import QtQuick
import Ondrix.Common
import Ondrix.Components
import Ondrix.Kit

// The full-screen player of narrow windows, in a bottom sheet: the cover
// colour or the looping video artwork behind the same content as the desktop
// full-screen player, under the sheet's dismiss row. While any of it shows
// the floating players stand aside.
Item {
    id: root
    objectName: "mobileFullScreenPlayerDropup"

    readonly property alias sheetModel: sheetModel

    implicitWidth: WindowMetrics.windowSize.width > 0 ? WindowMetrics.windowSize.width : 400
    implicitHeight: 0.92 * (WindowMetrics.windowSize.height > 0 ? WindowMetrics.windowSize.height : 800)
    anchors.fill: parent

    MobileFullScreenPlayerDropupModel { id: sheetModel }

    VisibilityDetector {
        anchors.fill: parent
        onVisibleFractionChanged: fraction => sheetModel.setVisibleFraction(fraction)
    }

    Item {
        id: frame
        anchors.fill: parent
        clip: true

        // Rounded top corners, square bottom ones.
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -32
            radius: 32
            gradient: Gradient {
                GradientStop { position: 0; color: sheetModel.backgroundTopColor }
                GradientStop { position: 1; color: FFTheme.primaryBackground }
            }
        }

        PlayerVideoArtwork {
            anchors.fill: parent
            url: sheetModel.videoArtworkUrl
            playing: sheetModel.isPlaying
        }

        DropupDismissWidget {
            id: dismissRow
            y: 5
            width: parent.width
        }

        FullScreenPlayerContentWidget {
            anchors.top: dismissRow.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            isDesktopPlayer: false
            focus: true
        }
    }
}
