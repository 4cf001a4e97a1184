import QtQuick
import Ondrix.Components

// The action sheet of a video (its listing): like it and its reviews, over
// the video's preview or thumbnail.
Item {
    id: root

    property var listing

    readonly property alias model: videoModel

    VideoActionsDropupModel {
        id: videoModel
        listing: root.listing
    }

    MediaActionsDropupFrame {
        sheetModel: videoModel
        inlineVisualModel: videoModel
    }
}
