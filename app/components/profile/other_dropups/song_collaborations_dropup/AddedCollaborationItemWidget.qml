import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One collaboration request: the song and the requestor, and for a pending
// request reject and accept, for an accepted one remove; the control spins
// until its question has closed.
Rectangle {
    id: row
    // {key, songTitle, songArtworkUrl, artistName, artistImageUrl, hasSongUrl, hasArtistUrl}
    property collaborationRow collaboration
    property bool isAccepted: false
    property SongCollaborationsDropupModel lists: null
    // The sheet's content item (the confirmation opens over it) and its reload.
    property Item sheet: null
    property var reload: null
    property var greyStyle: null
    objectName: "collaborationRow_" + row.collaboration.key
    // The default artwork without an image address or when the image fails;
    // the loading placeholder while it comes.
    component RoundImage: MarketAvatar {
        property string url
        width: 30
        height: 30
        source: url
        isImage: Utils.isImageUrlExtensionCheck(url)
    }

    width: parent ? parent.width : 0
    height: 110
    radius: 14
    color: "transparent"
    border.width: 1
    border.color: FFTheme.dropupBackground

    // The busy marks name this request for the action.
    function marked(marks: list<string>, action: string): bool { return marks.indexOf(action + ":" + row.collaboration.key) >= 0 }
    readonly property bool accepting: row.lists !== null && row.marked(row.lists.busy, "accept")
    readonly property bool rejecting: row.lists !== null && row.marked(row.lists.busy, "reject")
    readonly property bool removing: row.lists !== null && row.marked(row.lists.busy, "remove")

    Column {
        x: 14
        y: 12
        width: row.width - controls.width - 40
        spacing: 4
        FFText { style: row.greyStyle || FFTheme.bodyMedium(); text: "Song" }
        FFTapArea {
            objectName: "collaborationSong"
            width: parent.width
            height: 34
            enabled: row.collaboration.hasSongUrl
            onActivated: row.lists.openSong(row.collaboration.key)
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                RoundImage { url: row.collaboration.songArtworkUrl }
                FFText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.width - controls.width - 90
                    text: row.collaboration.songTitle
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                }
            }
        }
        FFText { style: row.greyStyle || FFTheme.bodyMedium(); text: "Requestor" }
        FFTapArea {
            objectName: "collaborationRequestor"
            width: parent.width
            height: 34
            enabled: row.collaboration.hasArtistUrl
            onActivated: row.lists.openRequestor(row.collaboration.key)
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                RoundImage { url: row.collaboration.artistImageUrl }
                FFText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.width - controls.width - 90
                    text: row.collaboration.artistName
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                }
            }
        }
    }

    Row {
        id: controls
        anchors.right: parent.right
        anchors.rightMargin: 14
        y: 12
        spacing: 12
        Item {
            width: 28
            height: 28
            FFTapArea {
                objectName: row.isAccepted ? "removeCollaboration" : "rejectCollaboration"
                anchors.fill: parent
                ringRadius: 14
                visible: !(row.isAccepted ? row.removing : row.rejecting)
                onActivated: row.isAccepted
                             ? row.lists.remove(row.sheet, row.collaboration.key, row.reload)
                             : row.lists.reject(row.sheet, row.collaboration.key, row.reload)
                FFIcon { anchors.centerIn: parent; name: "ri-close-line"; size: 22; color: FFTheme.amountRed }
            }
            FFSpinner {
                anchors.centerIn: parent
                width: 18
                height: 18
                visible: row.isAccepted ? row.removing : row.rejecting
            }
        }
        Item {
            visible: !row.isAccepted
            width: acceptLabel.implicitWidth + 8
            height: 28
            FFTapArea {
                objectName: "acceptCollaboration"
                anchors.fill: parent
                visible: !row.accepting
                onActivated: row.lists.accept(row.sheet, row.collaboration.key, row.reload)
                FFText { id: acceptLabel; anchors.centerIn: parent; color: FFTheme.amountGreen; text: "Accept" }
            }
            FFSpinner {
                anchors.centerIn: parent
                width: 18
                height: 18
                visible: row.accepting
            }
        }
    }
}
