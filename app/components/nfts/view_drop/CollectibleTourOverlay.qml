import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The steps of a collectible page's one-time tour over the page.
Rectangle {
    id: root

    property CollectiblePageTour tour: null

    anchors.fill: parent
    visible: tour !== null && tour.visible
    color: Qt.rgba(FFTheme.darkerPrimary.r, FFTheme.darkerPrimary.g, FFTheme.darkerPrimary.b, 0.5)
    z: 20

    MouseArea { anchors.fill: parent; onClicked: root.tour.next() }
    Text {
        objectName: "tourText"
        x: GlobalConstants.pageLeftRightPadding
        y: parent.height * 0.45
        width: parent.width - 2 * GlobalConstants.pageLeftRightPadding
        wrapMode: Text.Wrap
        text: root.tour ? root.tour.text : ""
        color: "white"
        font.family: FFTheme.fontFamily
        font.pixelSize: 16
    }
    Text {
        objectName: "tourSkip"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        text: "SKIP TUTORIAL"
        color: "white"
        font.family: FFTheme.fontFamily
        font.pixelSize: 14
        MouseArea { anchors.fill: parent; onClicked: root.tour.skip() }
    }
}
