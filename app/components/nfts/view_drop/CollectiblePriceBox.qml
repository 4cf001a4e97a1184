import QtQuick
import Ondrix.Kit

// The rounded box of the price, claim and relist blocks.
Rectangle {
    id: root
    default property alias content: column.data
    width: parent ? parent.width : 300
    height: column.implicitHeight + 40
    radius: 32
    color: FFTheme.background1B
    Column {
        id: column
        x: 20
        y: 20
        width: root.width - 40
        spacing: 16
    }
}
