import QtQuick
import Ondrix.Common
import Ondrix.Pages.Discover

// The discover page's loader of its list or grid of listings. The loaded view,
// its header, footer and cells reach the page's state through it, the view's
// parent: what a component makes cannot name the page's own objects.
Loader {
    id: loader

    property DiscoverScreenWidgetState screen: null
    // The header the loaded view shows above the listings.
    property Component header: null

    // The next page, once `view` is scrolled near its end.
    function reachedEnd(view) {
        if (loader.screen && loader.screen.hasListings && ScrollUtils.isReadyForInfiniteScroll(view))
            loader.screen.loadMoreData()
    }
}
