import QtQuick
import QtQuick.Shapes
import Ondrix.Kit
import Ondrix.Components

// The download button of a playlist or profile: a circle with a download
// glyph and a progress ring while songs are stored; the "Available offline"
// mark once every song is.
Item {
    id: root

    property string entityType: "playlist"
    property var entityId: null
    property var entityJSON: ({})
    property real size: 28
    property real ringWidth: 3
    property color borderColor: FFTheme.tertiary
    property real iconSize: 13
    property color iconColor: FFTheme.tertiary

    readonly property EntitySongsDownloadButtonModel model: buttonModel

    width: size
    height: size

    EntitySongsDownloadButtonModel {
        id: buttonModel
        view: root
        entityType: root.entityType
        entityId: (root.entityId !== undefined && root.entityId !== null) ? root.entityId : null
        entityJSON: (root.entityJSON !== undefined && root.entityJSON !== null) ? root.entityJSON : ({})
    }

    MusicDownloadedIndicatorWidget {
        objectName: "downloadedMark"
        visible: buttonModel.allDownloaded
        size: root.size
        iconSize: root.iconSize
    }

    Item {
        objectName: "downloadButton"
        anchors.fill: parent
        visible: !buttonModel.allDownloaded

        Rectangle {
            anchors.fill: parent
            radius: root.size
            color: "transparent"
            border.color: root.borderColor
            border.width: buttonModel.downloading ? 0.5 : root.ringWidth * Math.max(0, buttonModel.borderFactor)
        }

        Shape {
            objectName: "progressRing"
            anchors.fill: parent
            visible: buttonModel.downloading || buttonModel.progress > 0
            ShapePath {
                strokeColor: Qt.rgba(FFTheme.darkerPrimary.r, FFTheme.darkerPrimary.g, FFTheme.darkerPrimary.b, 0.9)
                strokeWidth: root.ringWidth
                fillColor: "transparent"
                capStyle: ShapePath.FlatCap
                PathAngleArc {
                    centerX: root.size / 2
                    centerY: root.size / 2
                    radiusX: Math.max(0, root.size / 2 - root.ringWidth / 2)
                    radiusY: radiusX
                    startAngle: -90
                    sweepAngle: 360 * buttonModel.progress
                }
            }
        }

        MusicGlyph {
            anchors.centerIn: parent
            name: "material-file-download"
            size: root.iconSize
            color: root.iconColor
        }

        // Reached by keyboard too: Enter or Space starts the download.
        FFTapArea {
            objectName: "downloadTap"
            anchors.fill: parent
            ringRadius: root.size / 2
            onActivated: buttonModel.tap()
        }
    }
}
