import QtQuick
import Ondrix.Components

// The quick view of one album found by a search.
// Takes its inputs under the names its openers use: the listing as
// "listingJSON" (or "listing", or "entity" as Utils.showSingleEntityViewDropup
// passes it) and the opening page's playable list and its loader.
Item {
    id: root

    property var entity
    property var listing: entity
    property var listingJSON: listing
    // Started after a successful like.
    property var actionPerformedCallback: null
    // Awaited after a successful delete, before both sheets close.
    property var deletedCallback: null
    // The opening page's playable entities, when it holds some.
    property bool playFromPageList: false
    property bool isPlayPage: playFromPageList
    property bool hasPlayableEntities: isPlayPage
    property string pageType: "discover"
    property int index: 0
    property int pageIndex: index
    property int startIndex: pageIndex
    property var playableEntities: []
    property var loadMoreCallback: null
    property var loadMoreFn: loadMoreCallback

    readonly property alias model: quickModel

    SingleAlbumViewDropupModel {
        id: quickModel
        listing: root.listingJSON
        actionPerformedCallback: root.actionPerformedCallback
        deletedCallback: root.deletedCallback
        isPlayPage: root.hasPlayableEntities
        pageType: root.pageType
        pageIndex: root.startIndex
        playableEntities: root.playableEntities
        loadMoreCallback: root.loadMoreFn
    }

    QuickViewDropupFrame {
        sheetModel: quickModel
    }
}
