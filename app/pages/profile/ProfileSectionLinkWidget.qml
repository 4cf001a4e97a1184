import QtQuick
import Ondrix.Kit
import Ondrix.Common

// A link row of the profile page: the title at the left, a forward arrow at
// the right; a tap (or Enter) gives a light haptic, then `triggered`.
FFTapArea {
    id: root

    property string title

    signal triggered()

    height: 44
    onActivated: {
        HapticFeedback.lightImpact()
        root.triggered()
    }

    FFText {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 30
        elide: Text.ElideRight
        text: root.title
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18.5, "fontWeight": 300, "color": "white" })
    }
    FFIcon { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; name: "ri-arrow-right-s-line"; size: 20 }
}
