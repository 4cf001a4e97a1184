import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The skeleton of a transaction row while a page loads: the card with its
// avatar circle and two text bars, the shimmer running across the card.
Item {
    id: root
    objectName: "transactionItemPlaceholder"

    // False for a still card.
    property bool running: true

    implicitWidth: 380
    implicitHeight: 120

    ShimmerBox {
        anchors.fill: parent
        radius: 36
        fillStartColor: FFTheme.background19Transparent
        fillEndColor: FFTheme.transparent
        baseColor: FFTheme.background30
        highlightColor: FFTheme.background19Transparent
        running: root.running && root.visible
    }

    Rectangle {
        id: circle
        x: 25
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        radius: 16
        color: FFTheme.darkerPrimary
    }
    Column {
        x: circle.x + circle.width + 15
        anchors.verticalCenter: parent.verticalCenter
        spacing: 15
        Rectangle { width: WindowMetrics.windowSize.width * 0.4; height: 10; radius: 5; color: "white" }
        Rectangle { width: WindowMetrics.windowSize.width * 0.2; height: 10; radius: 5; color: "white" }
    }
}
