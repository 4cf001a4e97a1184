import QtQuick
import Ondrix.Pages.Shared

// The loader of the playlist's download button, made once the playlist is
// known; the button reads the playlist through it, its parent.
Loader {
    property PlaylistViewScreenModel screen: null
}
