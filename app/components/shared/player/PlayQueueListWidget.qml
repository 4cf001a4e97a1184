pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Components

// The play queue's songs as the shared song rows, newest first. Hold a row
// and drag it to move it (the model sends the order to the server); swipe it
// towards the start to remove it.
ListView {
    id: list
    objectName: "playQueueList"

    property PlayQueueModel queueModel: null
    // The side sheet's smaller rows.
    property bool compact: false

    clip: true
    spacing: 10
    model: queueModel ? queueModel.songs : null
    boundsBehavior: Flickable.StopAtBounds

    delegate: Item {
        id: cell
        required property int index
        readonly property PlayQueueListWidget queue: cell.ListView.view as PlayQueueListWidget
        objectName: "playQueueRow_" + cell.index
        width: (cell.queue?.width !== undefined && cell.queue?.width !== null) ? cell.queue?.width : 0
        height: row.implicitHeight
        z: row.dragging ? 10 : 0

        SongItemWidget {
            id: row
            width: cell.width
            height: implicitHeight
            songs: (cell.queue?.queueModel?.songs !== undefined && cell.queue?.queueModel?.songs !== null) ? cell.queue?.queueModel?.songs : null
            index: cell.index
            contextType: "playQueue"
            editable: true
            compact: (cell.queue?.compact !== undefined && cell.queue?.compact !== null) ? cell.queue?.compact : false
            holder: (cell.queue?.queueModel?.songRowHolder !== undefined && cell.queue?.queueModel?.songRowHolder !== null) ? cell.queue?.queueModel?.songRowHolder : null
            dragTarget: row
            onDragEnded: {
                const view = cell.queue
                const centre = row.mapToItem(view ? view.contentItem : cell, row.width / 2, row.height / 2)
                const target = view ? view.indexAt(centre.x, centre.y) : -1
                row.y = 0
                if (target >= 0 && target !== cell.index)
                    view.queueModel.move(cell.index, target)
            }
        }
    }
}
