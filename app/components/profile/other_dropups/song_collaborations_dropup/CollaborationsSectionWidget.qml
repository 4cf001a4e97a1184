import QtQuick
import Ondrix.Kit
import Ondrix.Components

// A heading with its count and a row per collaboration request, in the
// platform's order.
Column {
    id: section
    property string title
    property bool isAccepted
    property list<collaborationRow> collaborations
    property SongCollaborationsDropupModel lists: null
    // The sheet's content item (the confirmation opens over it) and its reload.
    property Item sheet: null
    property var reload: null
    property var greyStyle: null
    objectName: isAccepted ? "acceptedCollaborations" : "pendingCollaborations"
    width: parent ? parent.width : 0
    spacing: 10
    Item {
        width: parent.width
        height: 24
        FFText { anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter; text: section.title }
        FFText {
            objectName: "collaborationCount"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "(" + section.collaborations.length + ")"
        }
    }
    Repeater {
        model: section.collaborations
        delegate: AddedCollaborationItemWidget {
            required property collaborationRow modelData
            collaboration: modelData
        }
        // What every row shares is handed over here, in the section's own scope.
        onItemAdded: (index, item) => {
            item.isAccepted = Qt.binding(() => section.isAccepted)
            item.lists = Qt.binding(() => section.lists)
            item.sheet = Qt.binding(() => section.sheet)
            item.reload = Qt.binding(() => section.reload)
            item.greyStyle = Qt.binding(() => section.greyStyle)
        }
    }
}
