import QtQuick
import Ondrix.Kit
import Ondrix.Components

// "My song collaborations" on the user's own profile, shown while any request
// is pending or accepted; it opens the sheet, whose actions re-read the
// lists through `reload`.
FFTapArea {
    id: root
    objectName: "songCollaborationsLink"

    property var reload: null
    readonly property bool hasAny: lists.hasAny

    SongCollaborationsDropupModel { id: lists; view: root }

    width: label.implicitWidth + 8
    height: visible ? 32 : 0
    onActivated: lists.open(root, root.reload)
    FFText { id: label; anchors.verticalCenter: parent.verticalCenter; color: FFTheme.primary; text: "My song collaborations" }
}
