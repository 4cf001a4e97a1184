import QtQuick
import Ondrix.Components

// Clear and Save while the queue has songs, Saved Playlists once the own
// profile is known.
Row {
    id: root

    property PlayQueueModel queueModel: null

    spacing: 10

    BottomActionButtonItemWidget {
        objectName: "playQueueClearButton"
        visible: !!root.queueModel && root.queueModel.count > 0
        label: "Clear"
        onTap: root.queueModel.askToClear()
    }
    BottomActionButtonItemWidget {
        objectName: "playQueueSaveButton"
        visible: !!root.queueModel && root.queueModel.count > 0
        label: "Save"
        onTap: root.queueModel.openSaveSheet()
    }
    BottomActionButtonItemWidget {
        objectName: "playQueueSavedPlaylistsButton"
        visible: !!root.queueModel && root.queueModel.ownProfileKnown
        label: "Saved Playlists"
        onTap: root.queueModel.openSavedPlaylists()
    }
}
