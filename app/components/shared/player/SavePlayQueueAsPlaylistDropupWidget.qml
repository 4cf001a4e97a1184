import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components

// Saves the play queue as a playlist: a name typed or picked from the user's
// playlists, and one button that saves (or updates) it.
Item {
    id: root

    property var savedCallback: null

    SavePlayQueueAsPlaylistDropupModel {
        id: saveModel
        savedCallback: root.savedCallback
    }

    DropupSheetFrame {
        FFText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: "Save to playlist"
        }
        Item { width: 1; height: 20 }
        Rectangle {
            width: parent.width
            height: 48
            radius: 24
            color: FFTheme.background20
            TextField {
                id: nameField
                objectName: "playlistNameField"
                FFFocusRing {}
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                horizontalAlignment: TextInput.AlignHCenter
                placeholderText: "Enter playlist name"
                color: "white"
                background: null
                text: saveModel.playlistName
                // The suggestions follow the typing after a short pause.
                onTextEdited: searchPause.restart()
            }
            Timer {
                id: searchPause
                interval: 300
                onTriggered: saveModel.search(nameField.text)
            }
        }
        Rectangle {
            objectName: "playlistSuggestions"
            visible: saveModel.matchingPlaylistNames.length > 0
            width: parent.width
            height: visible ? suggestions.implicitHeight + 16 : 0
            radius: 16
            color: FFTheme.background20
            PlaylistSuggestionsColumn {
                id: suggestions
                x: 16; y: 8
                width: parent.width - 32
                onPicked: name => { nameField.focus = false; saveModel.pick(name) }
                Repeater {
                    model: saveModel.matchingPlaylistNames
                    delegate: Text {
                        id: suggestion
                        required property string modelData
                        width: suggestion.parent ? suggestion.parent.width : 0
                        height: 32
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: suggestion.modelData
                        color: "white"
                        font.pixelSize: 13
                        MouseArea {
                            anchors.fill: parent
                            onClicked: (suggestion.parent as PlaylistSuggestionsColumn)?.picked(suggestion.modelData)
                        }
                    }
                }
            }
        }
        Item { width: 1; height: 20 }
        FFButtonWidget {
            objectName: "savePlaylistButton"
            width: parent.width
            text: saveModel.buttonText
            action: () => {
                saveModel.playlistName = nameField.text
                return new Promise(done => saveModel.save(root).then(done))
            }
        }
    }
}
