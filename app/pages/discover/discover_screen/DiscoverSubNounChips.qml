import QtQuick
import Ondrix.Components
import Ondrix.Pages.Discover

// The sub-noun chips of the state's reply, the selected one marked; a tap
// selects one.
Flow {
    id: chips

    property DiscoverScreenWidgetState screen: null

    visible: chips.screen !== null && chips.screen.showSubNouns
    spacing: 8
    Repeater {
        model: chips.screen && chips.screen.showSubNouns ? chips.screen.subNouns : []
        delegate: TagItemWidget {
            id: chip
            required property string modelData
            // The repeater puts the chips into this flow.
            readonly property DiscoverScreenWidgetState screen: ((chip.parent as DiscoverSubNounChips)?.screen !== undefined && (chip.parent as DiscoverSubNounChips)?.screen !== null) ? (chip.parent as DiscoverSubNounChips)?.screen : null
            name: chip.modelData
            selected: chip.modelData === chip.screen?.selectedSubNoun
            alternateStyle: true
            showRemoveIcon: false
            onTap: (name) => chip.screen?.selectSubNoun(name)
        }
    }
}
