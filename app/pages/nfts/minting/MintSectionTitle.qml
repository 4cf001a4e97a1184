pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit

// A section heading of the minting pages: an upper-case title, an optional
// "Optional" mark and a thin line under it.
Column {
    id: root

    property string title
    property bool optional: false

    width: parent ? parent.width : 0
    spacing: 8

    Row {
        spacing: 10
        FFText {
            style: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, { "fontSize": 16, "color": FFTheme.primaryText })
            text: root.title
        }
        FFText {
            visible: root.optional
            anchors.verticalCenter: parent.verticalCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.tertiary })
            text: "Optional"
        }
    }
    Rectangle { width: parent ? parent.width : 0; height: 1; color: FFTheme.secondaryText }
}
