import QtQuick
import Ondrix.Kit
import Ondrix.Components

// Clear and Save while the queue has songs, Saved Playlists once the own
// profile is known, each with its icon.
Row {
    id: root

    property PlayQueueModel queueModel: null
    property bool compact: false

    spacing: 10

    BottomActionButtonItemWidget {
        objectName: "playQueueClearButton"
        visible: !!root.queueModel && root.queueModel.count > 0
        label: "Clear"
        compact: root.compact
        icon: Component { FFIcon { name: "ri-delete-bin-6-line"; size: 16; color: FFTheme.primaryText } }
        onTap: root.queueModel.askToClear()
    }
    BottomActionButtonItemWidget {
        objectName: "playQueueSaveButton"
        visible: !!root.queueModel && root.queueModel.count > 0
        label: "Save"
        compact: root.compact
        icon: Component { FFIcon { name: "ri-play-list-add-line"; size: 16; color: FFTheme.primaryText } }
        onTap: root.queueModel.openSaveSheet()
    }
    BottomActionButtonItemWidget {
        objectName: "playQueueSavedPlaylistsButton"
        visible: !!root.queueModel && root.queueModel.ownProfileKnown
        label: "Saved Playlists"
        compact: root.compact
        icon: Component { FFIcon { name: "ri-play-list-line"; size: 16; color: FFTheme.primaryText } }
        onTap: root.queueModel.openSavedPlaylists()
    }
}
