import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The narrow-window navigation bar: Home, Discover, Library and Wallet. On a
// large window it takes no room and shows nothing. Nothing in the frame
// places it; it is ready for a screen that wants it.
Item {
    id: root

    readonly property bool shown: !GlobalConstants.isLargeScreen
    readonly property alias model: barModel

    implicitWidth: shown ? 360 : 0
    implicitHeight: shown ? row.implicitHeight + 20 : 0
    visible: shown

    BottomNavBarModel { id: barModel }

    // Spreads the items again after one of them changed its width.
    function measureItems() { row.measure() }

    Rectangle {
        anchors.fill: parent
        color: FFTheme.primaryBackground
    }

    Row {
        id: row
        x: 20
        y: 10
        width: root.width - 40
        height: root.height - 20
        // Spread to both ends, at least 10 apart.
        property real itemsWidth: 0
        spacing: Math.max(10, (width - itemsWidth) / Math.max(1, items.count - 1))

        function measure() {
            let w = 0
            for (let i = 0; i < items.count; ++i)
                w += items.itemAt(i) ? items.itemAt(i).implicitWidth : 0
            itemsWidth = w
        }

        Repeater {
            id: items
            model: barModel.entries

            delegate: BottomNavBarItemWidget {
                id: item
                required property int index
                required property navigationEntryRow modelData
                // The repeater puts the items into the row, in the bar.
                readonly property BottomNavBarWidget bar: item.parent?.parent as BottomNavBarWidget
                readonly property bool selected: item.bar?.model.selectedIndex === item.index

                objectName: "bottomNavItem" + item.index
                anchors.bottom: parent ? parent.bottom : undefined
                label: item.modelData.label
                iconName: item.modelData.iconName
                iconColor: selected ? FFTheme.primary : FFTheme.primaryText
                isSelected: selected
                onTapped: item.bar?.model.runItemAction(item.index)
                onImplicitWidthChanged: item.bar?.measureItems()
                Component.onCompleted: item.bar?.measureItems()
            }
        }
    }
}
