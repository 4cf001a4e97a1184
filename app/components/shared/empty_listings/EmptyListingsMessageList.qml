import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The one-row list that shows an empty listing's message, 100 below the top;
// its row reads the message through the list.
ListView {
    id: list

    property string message

    model: 1
    delegate: Item {
        id: row
        readonly property EmptyListingsMessageList list: row.ListView.view as EmptyListingsMessageList
        width: row.ListView.view ? row.ListView.view.width : 0
        height: 100 + messageText.height

        FFText {
            id: messageText
            y: 100
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
                "fontSize": 16,
                "fontWeight": 300,
                "color": FFTheme.tertiary
            })
            text: (row.list?.message !== undefined && row.list?.message !== null) ? row.list?.message : ""
        }
    }
}
