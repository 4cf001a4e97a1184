import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// A page row while the dashboard loads: a shimmering circle where the
// picture goes and two bars for the name and the role line.
Item {
    id: root
    objectName: "pageRowPlaceholder"

    implicitWidth: 320
    implicitHeight: 64

    VisualItemPlaceholderWidget {
        id: picture
        width: 48
        height: 48
        anchors.verticalCenter: parent.verticalCenter
        borderRadius: 24
    }
    Column {
        x: picture.width + 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, root.width - x)
        spacing: 10
        VisualItemPlaceholderWidget {
            width: parent.width * 0.6
            height: 12
            borderRadius: 6
        }
        VisualItemPlaceholderWidget {
            width: parent.width * 0.35
            height: 10
            borderRadius: 5
        }
    }
}
