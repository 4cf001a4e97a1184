import QtQuick
import Ondrix.Components
import Ondrix.Pages.Discover

// The discover tabs in one scrolling row; the state's highlighted tab shows
// selected, and a tap selects a tab.
ListView {
    id: strip

    property DiscoverScreenWidgetState screen: null

    orientation: ListView.Horizontal
    spacing: 10
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: strip.screen ? strip.screen.tabTitles : []
    delegate: TabItemWidget {
        id: tab
        required property int index
        required property string modelData
        readonly property DiscoverScreenWidgetState screen: ((tab.ListView.view as DiscoverTabStrip)?.screen !== undefined && (tab.ListView.view as DiscoverTabStrip)?.screen !== null) ? (tab.ListView.view as DiscoverTabStrip)?.screen : null
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        title: tab.modelData
        isSelected: tab.index === tab.screen?.highlightedTabIndex
        onTap: tab.screen?.selectTab(tab.index)
    }
}
