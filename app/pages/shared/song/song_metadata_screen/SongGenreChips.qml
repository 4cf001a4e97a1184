import QtQuick
import Ondrix.Pages.Shared

// The song's genres as chips. A chip removes its genre through the screen's
// model carried here, its parent.
Flow {
    property SongMetadataScreenModel screen: null
}
