import QtQuick
import Ondrix.Components

// The action sheet of one song (its listing), for a listener and for the
// song's owner.
Item {
    id: root

    property var listing
    property bool openedFromPlaylist: false
    property bool openedFromPlayQueue: false
    property var parentRefreshCallback: null
    property var removeFromPlayQueueCallback: null
    property var removeFromPlaylistCallback: null
    // The page of playable entities the opener shows, when it shows one.
    property bool isPlayPage: false
    property string pageType
    property int pageIndex: 0
    property var playableEntities: []
    property var loadMoreCallback: null

    readonly property alias model: songModel

    SongActionsDropupModel {
        id: songModel
        listing: root.listing
        openedFromPlaylist: root.openedFromPlaylist
        openedFromPlayQueue: root.openedFromPlayQueue
        parentRefreshCallback: root.parentRefreshCallback
        removeFromPlayQueueCallback: root.removeFromPlayQueueCallback
        removeFromPlaylistCallback: root.removeFromPlaylistCallback
        isPlayPage: root.isPlayPage
        pageType: root.pageType
        pageIndex: root.pageIndex
        playableEntities: root.playableEntities
        // A function: handed over by a call, as a binding cannot.
        Component.onCompleted: songModel.takeLoadMoreFunction(root.loadMoreCallback)
    }

    MediaActionsDropupFrame {
        sheetModel: songModel
    }
}
