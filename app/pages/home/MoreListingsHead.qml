import QtQuick
import Ondrix.Components
import Ondrix.Pages.Home

// The head of the section's list or grid: a collectibles section's
// mint-new-drop button, else a gap. It sits in the view's content item, the
// view in the loader that carries the screen's model.
Item {
    id: head

    readonly property Flickable view: (head.parent ? head.parent.parent : null) as Flickable
    readonly property bool forCollectibles: (head.view?.parent as MoreListingsLoader)?.screen?.isNFTSection ?? false

    width: head.view ? head.view.width : 0
    height: head.forCollectibles ? 66 : 20

    Loader {
        objectName: "moreListingsMintButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: head.forCollectibles
        sourceComponent: Component { MintNewDropButtonWidget {} }
    }
}
