import QtQuick
import Ondrix.Kit
import Ondrix.Components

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
            // The repeater puts the stars into the bar.
            readonly property StarRatingBar bar: star.parent as StarRatingBar
            readonly property real size: (star.bar?.starSize !== undefined && star.bar?.starSize !== null) ? star.bar?.starSize : 0
            readonly property real fill: Math.max(0, Math.min(1, ((star.bar?.rating !== undefined && star.bar?.rating !== null) ? star.bar?.rating : 0) - star.index))
            objectName: "star" + (star.index + 1)
            width: star.size
            height: star.size

            FFIcon {
                anchors.fill: parent
                name: "ri-star-fill"
                size: star.size
                color: (star.bar?.emptyColor !== undefined && star.bar?.emptyColor !== null) ? star.bar?.emptyColor : "transparent"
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
                    size: star.size
                    color: (star.bar?.filledColor !== undefined && star.bar?.filledColor !== null) ? star.bar?.filledColor : "transparent"
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: (star.bar?.interactive !== undefined && star.bar?.interactive !== null) ? star.bar?.interactive : false
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: star.bar?.rated(star.index + 1)
            }
        }
    }
}
