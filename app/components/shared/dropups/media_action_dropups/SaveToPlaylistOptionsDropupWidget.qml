pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components

// Saves the songs of a song, album, playlist or profile into a playlist of
// the user's: a new one named here, or one of theirs picked from the list.
Item {
    id: root

    // The entity's id and type word; for the user's own playlist its name,
    // which the list leaves out.
    property var entityId
    property string entityType
    property bool isFromOwnExistingPlaylist: false
    property string existingPlaylistName

    readonly property alias model: sheetModel
    readonly property alias actionButton: action
    readonly property alias modeSwitch: switchText
    readonly property alias nameField: nameInput

    SaveToPlaylistOptionsDropupModel {
        id: sheetModel
        entityId: root.entityId
        entityType: root.entityType
        isFromOwnExistingPlaylist: root.isFromOwnExistingPlaylist
        existingPlaylistName: root.existingPlaylistName
    }

    DropupSheetFrame {
        id: frame

        FFText {
            objectName: "saveToPlaylistTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 22, "color": "white" })
            text: "Save to playlist"
        }
        Item { width: 1; height: 24 }

        Rectangle {
            id: box
            width: parent.width
            height: boxColumn.implicitHeight + 40
            radius: 20
            color: FFTheme.inputFieldBackground

            Column {
                id: boxColumn
                x: 20
                y: 20
                width: box.width - 40
                spacing: 16

                FFSpinner {
                    objectName: "savePlaylistsLoading"
                    visible: sheetModel.loading
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 22
                    height: 22
                    strokeWidth: 2
                }
                Row {
                    visible: !sheetModel.loading
                    spacing: 8
                    FFIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: sheetModel.createMode ? "ri-add-circle-line" : "ri-play-list-add-line"
                        size: 20
                        color: FFTheme.text87
                    }
                    FFText {
                        objectName: "saveModeText"
                        anchors.verticalCenter: parent.verticalCenter
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15 })
                        text: sheetModel.modeText
                    }
                }
                FFText {
                    objectName: "noExistingPlaylists"
                    visible: !sheetModel.loading && !sheetModel.createMode && sheetModel.hasNoPlaylists
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                                 { "fontSize": 14, "color": FFTheme.secondaryText })
                    text: "No existing playlists"
                }
                ListView {
                    id: list
                    objectName: "existingPlaylists"
                    visible: !sheetModel.loading && !sheetModel.createMode
                    width: parent.width
                    height: Math.min(contentHeight, 260)
                    clip: true
                    spacing: 8
                    boundsBehavior: Flickable.StopAtBounds
                    model: sheetModel.playlists
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn; visible: list.contentHeight > list.height }
                    delegate: Rectangle {
                        id: pill
                        required property string modelData
                        readonly property bool selected: sheetModel.selectedPlaylistName.length > 0
                                                         && sheetModel.isSelected(modelData)
                        objectName: "playlistRow_" + modelData
                        width: list.width - 14
                        height: 46
                        radius: height / 2
                        color: FFTheme.primaryBackground
                        border.width: selected ? 1 : 0
                        border.color: FFTheme.primaryText
                        FFText {
                            anchors.centerIn: parent
                            width: parent.width - 80
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15 })
                            text: pill.modelData
                        }
                        FFIcon {
                            objectName: "selectedMark"
                            visible: pill.selected
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            name: "ri-checkbox-circle-fill"
                            size: 20
                        }
                        FFTapArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onActivated: sheetModel.tapPlaylist(pill.modelData)
                        }
                    }
                }
                SheetTextField {
                    id: nameInput
                    objectName: "newPlaylistName"
                    visible: !sheetModel.loading && sheetModel.createMode
                    width: parent.width
                    controller: sheetModel.nameController
                    hint: "Enter name of new playlist"
                }
                DropupActionButton {
                    id: action
                    objectName: "savePlaylistButton"
                    visible: !sheetModel.loading
                    text: sheetModel.actionText
                    action: () => new Promise(done => sheetModel.saveTask().then(done))
                }
            }
        }
        Item { width: 1; height: 18 }
        FFText {
            id: switchText
            objectName: "saveModeSwitch"
            visible: !sheetModel.loading
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { "fontSize": 15, "color": FFTheme.primary })
            text: sheetModel.switchText
            FFTapArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onActivated: sheetModel.toggleMode()
            }
        }
    }
}
