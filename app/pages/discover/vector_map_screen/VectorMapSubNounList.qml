import QtQuick
import Ondrix.Components
import Ondrix.Pages.Discover

// The map screen's sub-noun chips in one row, the chosen one marked; a tap
// chooses one. Each chip reads the screen through its list: a delegate
// cannot name the page's objects.
ListView {
    id: chips

    property VectorMapScreenModel screen: null

    visible: chips.screen !== null && chips.screen.subNouns.length >= 2
    orientation: ListView.Horizontal
    spacing: 10
    model: chips.screen ? chips.screen.subNouns : []
    delegate: TagItemWidget {
        id: chip
        required property string modelData
        readonly property VectorMapScreenModel screen: ((chip.ListView.view as VectorMapSubNounList)?.screen !== undefined && (chip.ListView.view as VectorMapSubNounList)?.screen !== null) ? (chip.ListView.view as VectorMapSubNounList)?.screen : null
        name: chip.modelData
        selected: chip.modelData === chip.screen?.subNoun
        onTap: (n) => chip.screen?.selectSubNoun(n)
    }
}
