import QtQuick
import Ondrix.Components

// The action sheet of one album (its listing), for a listener and for its owner.
Item {
    id: root

    property var listing
    // Started after a like; awaited after a deletion.
    property var likedCallback: null
    property var deletedCallback: null
    // The page of playable entities the opener shows, when it shows one.
    property bool isPlayPage: false
    property string pageType
    property int pageIndex: 0
    property var playableEntities: []
    property var loadMoreCallback: null

    readonly property alias model: albumModel

    AlbumActionsDropupModel {
        id: albumModel
        listing: root.listing
        likedCallback: root.likedCallback
        deletedCallback: root.deletedCallback
        isPlayPage: root.isPlayPage
        pageType: root.pageType
        pageIndex: root.pageIndex
        playableEntities: root.playableEntities
        // A function: handed over by a call, as a binding cannot.
        Component.onCompleted: albumModel.takeLoadMoreFunction(root.loadMoreCallback)
    }

    MediaActionsDropupFrame {
        sheetModel: albumModel
    }
}
