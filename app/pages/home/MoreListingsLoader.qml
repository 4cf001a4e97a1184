import QtQuick
import Ondrix.Common
import Ondrix.Pages.Home

// The section's loader of its list or grid of listings. The loaded view, its
// head, rows, cells and footer reach the screen's model through it, the
// view's parent: what a component makes cannot name the page's own objects.
Loader {
    id: loader

    property MoreListingsScreenModel screen: null

    // The next page, once `view` is scrolled near its end.
    function reachedEnd(view) {
        if (loader.screen && ScrollUtils.isReadyForInfiniteScroll(view))
            loader.screen.loadMoreData()
    }
}
