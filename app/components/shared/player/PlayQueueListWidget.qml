import QtQuick
import Ondrix.Components

// The play queue's rows, newest first. Hold a row and drag it to move it; the
// model sends the order to the server.
ListView {
    id: list
    objectName: "playQueueList"

    property PlayQueueModel queueModel: null
    property bool removable: true

    clip: true
    spacing: 4
    model: queueModel ? queueModel.rows : []
    boundsBehavior: Flickable.StopAtBounds

    delegate: Item {
        id: slot
        required property int index
        required property playQueueRow modelData
        readonly property PlayQueueListWidget queue: slot.ListView.view as PlayQueueListWidget
        width: slot.queue?.width ?? 0
        height: row.implicitHeight

        PlayQueueSongRowWidget {
            id: row
            width: slot.width
            height: slot.height
            title: slot.modelData.title
            artistName: slot.modelData.artistName
            artwork: slot.modelData.artwork
            removable: slot.queue?.removable ?? false
            opacity: dragArea.drag.active ? 0.7 : 1
            z: dragArea.drag.active ? 2 : 0
            onTapped: slot.queue?.queueModel?.play(slot.index)
            onRemoveRequested: slot.queue?.queueModel?.removeAt(slot.index)

            MouseArea {
                id: dragArea
                anchors.fill: parent
                anchors.rightMargin: 30
                pressAndHoldInterval: 250
                drag.axis: Drag.YAxis
                property bool held: false
                onPressAndHold: { held = true; drag.target = row }
                onClicked: row.tapped()
                onReleased: {
                    if (!held)
                        return
                    held = false
                    drag.target = null
                    const centre = slot.mapToItem(list.contentItem, 0, row.y + row.height / 2)
                    const to = list.indexAt(10, centre.y)
                    row.y = 0
                    if (to >= 0 && to !== slot.index)
                        list.queueModel.move(slot.index, to)
                }
            }
        }
    }
}
