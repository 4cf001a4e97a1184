import QtQuick
import Ondrix.Components

// The action sheet of one profile (its listing), for a listener and for its owner.
Item {
    id: root

    property var listing
    // Awaited after a like.
    property var refreshCallback: null
    // The page of playable entities the opener shows, when it shows one.
    property bool isPlayPage: false
    property string pageType
    property int pageIndex: 0
    property var playableEntities: []
    property var loadMoreCallback: null

    readonly property alias model: profileModel

    ProfileActionsDropupModel {
        id: profileModel
        listing: root.listing
        refreshCallback: root.refreshCallback
        isPlayPage: root.isPlayPage
        pageType: root.pageType
        pageIndex: root.pageIndex
        playableEntities: root.playableEntities
        // A function: handed over by a call, as a binding cannot.
        Component.onCompleted: profileModel.takeLoadMoreFunction(root.loadMoreCallback)
    }

    MediaActionsDropupFrame {
        sheetModel: profileModel
    }
}
