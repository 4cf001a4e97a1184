import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// "My Song Collaborations": the requests of other artists to name the user on
// their songs, pending (accept or reject) and accepted (remove). Each action
// asks first; its control spins until the question has closed.
Item {
    id: root
    objectName: "songCollaborationsDropup"

    // Re-reads the lists after a successful action (the own profile's music read).
    property var reloadLists: null
    readonly property SongCollaborationsDropupModel model: sheetModel

    SongCollaborationsDropupModel { id: sheetModel; view: root }

    readonly property var greyStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                                           { "fontSize": 13, "color": FFTheme.secondaryText })

    DropupSheetFrame {
        FFText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20 })
            text: "My Song Collaborations"
        }
        Item { width: 1; height: 8 }
        FFText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            style: root.greyStyle
            text: "Songs which you've been added as a collaborator by other artists on Ondrix"
        }
        Item { width: 1; height: 20 }
        CollaborationsSectionWidget {
            title: "Pending collaborations"
            isAccepted: false
            collaborations: sheetModel.pending
            lists: sheetModel
            sheet: root
            reload: root.reloadLists
            greyStyle: root.greyStyle
        }
        Item { width: 1; height: 24 }
        CollaborationsSectionWidget {
            title: "Accepted collaborations"
            isAccepted: true
            collaborations: sheetModel.accepted
            lists: sheetModel
            sheet: root
            reload: root.reloadLists
            greyStyle: root.greyStyle
        }
    }
}
