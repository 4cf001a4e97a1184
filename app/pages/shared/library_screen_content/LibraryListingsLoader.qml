import QtQuick
import Ondrix.Common
import Ondrix.Pages.Shared

// The library's loader of its list or grid of listings. The loaded view, its
// rows, cells and footer reach the screen's model through it, the view's
// parent: what a component makes cannot name the page's own objects.
Loader {
    id: loader

    property LibraryScreenContentModel screen: null

    // The next page, once `view` is scrolled near its end.
    function reachedEnd(view) {
        if (loader.screen && ScrollUtils.isReadyForInfiniteScroll(view))
            loader.screen.loadMoreData()
    }
}
