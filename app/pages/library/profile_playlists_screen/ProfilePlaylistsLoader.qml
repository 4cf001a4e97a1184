import QtQuick
import Ondrix.Common
import Ondrix.Pages.Library

// The playlists screen's loader of its list or grid. The loaded view, its
// footer and cells reach the screen's model through it, the view's parent:
// what a component makes cannot name the screen's own objects.
Loader {
    id: loader

    property ProfilePlaylistsScreenModel screen: null

    // The next page, once `view` is scrolled near its end.
    function reachedEnd(view) {
        if (loader.screen && ScrollUtils.isReadyForInfiniteScroll(view))
            loader.screen.loadMoreData()
    }
}
