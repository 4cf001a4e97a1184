import QtQuick
import Ondrix.Kit
import Ondrix.Pages.Shared

// The loader of one extra property's field. The loaded field reads the
// screen's model, its key and the label style through it, its parent.
Loader {
    property SongMetadataScreenModel screen: null
    property string key
    property var labelStyle: FFTheme.bodyMedium()
}
