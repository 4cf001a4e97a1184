import QtQuick
import Ondrix.Kit

// Five stars filled to `rating` (whole and half stars), read-only unless
// `interactive`: then a tap on a star rates with that star's number.
Row {
    id: root

    property real rating: 0
    property real starSize: 20
    property bool interactive: false
    property color filledColor: FFTheme.primary
    property color emptyColor: FFTheme.secondaryText

    signal rated(int stars)

    spacing: starSize / 6

    Repeater {
        model: 5
        delegate: Item {
            id: star
            required property int index
            readonly property real fill: Math.max(0, Math.min(1, root.rating - index))
            objectName: "star" + (index + 1)
            width: root.starSize
            height: root.starSize

            FFIcon {
                anchors.fill: parent
                name: "ri-star-fill"
                size: root.starSize
                color: root.emptyColor
            }
            Item {
                objectName: "starFill"
                width: parent.width * star.fill
                height: parent.height
                clip: true
                visible: star.fill > 0
                FFIcon {
                    width: star.width
                    height: star.height
                    name: "ri-star-fill"
                    size: root.starSize
                    color: root.filledColor
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: root.interactive
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: root.rated(star.index + 1)
            }
        }
    }
}
