import QtQuick
import Ondrix.Components
import Ondrix.Pages.Shared

// The playlist page's bar. It hands the screen's model to its action item,
// made from a component in the bar's loader, which cannot name the page.
SubtitleActionButtonAppBarWidget {
    id: bar

    property PlaylistViewScreenModel screen: null

    Binding {
        when: bar.actionItem.item !== null
        target: bar.actionItem.item
        property: "screen"
        value: bar.screen
    }
}
