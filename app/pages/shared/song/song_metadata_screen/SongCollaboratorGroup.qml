import QtQuick
import Ondrix.Pages.Shared

// One group of a song's collaborators, active or pending. Its rows remove a
// collaborator through the screen's model carried here, their parent.
Column {
    property SongMetadataScreenModel screen: null
    // The group lists the collaborators who have not accepted yet.
    property bool pending: false
}
