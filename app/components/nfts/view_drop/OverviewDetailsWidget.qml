import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// What a tier is: its description, its memo and its supply box.
Column {
    id: root

    property collectibleTier nft
    readonly property alias model: overviewModel

    width: parent ? parent.width : implicitWidth
    topPadding: 15
    bottomPadding: 15
    spacing: 15

    OverviewDetailsModel { id: overviewModel; nft: root.nft }

    FFText {
        objectName: "overviewDescription"
        width: parent.width
        wrapMode: Text.Wrap
        lineHeight: 1.5
        color: FFTheme.tertiary
        text: overviewModel.description
    }
    Column {
        objectName: "overviewMemo"
        width: parent.width
        visible: overviewModel.memo.length > 0
        spacing: 10
        FFText { text: "MEMO" }
        FFText { width: parent.width; wrapMode: Text.Wrap; color: FFTheme.tertiary; text: overviewModel.memo }
    }
    SupplyAndRoyaltiesWidget { nft: root.nft; model: overviewModel }
}
