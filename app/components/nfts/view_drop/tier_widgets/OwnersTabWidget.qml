pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The "Edition Owners" tab of a tier: who holds its serials, 15 at a time as
// the hosting page (`scrollController`, a Flickable) reaches its end.
Column {
    id: root

    property collectibleTier nft
    property var scrollController: null
    readonly property alias model: ownersModel

    width: parent ? parent.width : implicitWidth
    topPadding: 15
    bottomPadding: 15
    spacing: 20

    OwnersTabModel { id: ownersModel; nft: root.nft }

    Connections {
        target: root.scrollController
        ignoreUnknownSignals: true
        function onContentYChanged() {
            if (ScrollUtils.isReadyForInfiniteScroll(root.scrollController))
                ownersModel.loadMore()
        }
    }

    Repeater {
        objectName: "ownerRows"
        model: ownersModel.owners
        delegate: OwnerItemWidget {
            id: ownerRow
            required property nftOwnerRow modelData
            required property int index
            width: root.width
            owner: ownerRow.modelData
            ownerIndex: ownerRow.index
            tabModel: ownersModel
        }
    }

    FFText {
        objectName: "ownersEmpty"
        width: parent.width
        visible: ownersModel.showEmpty
        horizontalAlignment: Text.AlignHCenter
        text: "No edition owners found"
        color: FFTheme.secondaryText
    }

    Item {
        width: parent.width
        height: 60
        visible: ownersModel.isLoading
        FFSpinner { anchors.bottom: parent.bottom; anchors.horizontalCenter: parent.horizontalCenter; width: 30; height: 30 }
    }
}
