import QtQuick
import Ondrix.Kit
import Ondrix.Common

// The outermost view of every screen: the app bar above the page's body on
// the application's background. While some part of it is on screen it holds
// Navigation.currentPage; with dismissBottomPlayer it hides the floating
// player of narrow windows while it is open. A tap that no control inside
// takes emits tap(). The swipe callbacks are kept and never called.
Item {
    id: root

    // The page's own key (a rebuild under another key gives up the page context).
    property string pageKey
    // The route name of the page; kept, not read.
    property string pageName
    // The app bar, laid out across the top at its own height.
    property Item appBar: null
    // Kept, not read: the navigation shell decides about the bottom bar.
    property bool showBottomNavigationBar: true
    property bool dismissBottomPlayer: false
    property var backSwipeActionCallback: null
    property var forwardSwipeActionCallback: null
    // The page's content, placed below the app bar.
    default property alias body: bodyArea.data
    // Set by a page whose body covers all of it with opaque content (the
    // splash screen's backdrop): the background under it would only be overdrawn.
    property bool bodyCoversPage: false
    // The page paints every pixel of itself, so the frame behind it need not.
    FFPage.paintsWholePage: true

    readonly property CustomPageScaffoldState scaffoldState: pageState
    readonly property alias bodyItem: bodyArea

    signal tap()

    CustomPageScaffoldState {
        id: pageState
        page: root
        pageKey: root.pageKey
        pageName: root.pageName
        showBottomNavigationBar: root.showBottomNavigationBar
        dismissBottomPlayer: root.dismissBottomPlayer
    }

    VisibilityDetector {
        id: detector
        objectName: "pageVisibilityDetector"
        anchors.fill: parent
        onVisibleFractionChanged: fraction => pageState.reportVisibility(fraction)
    }

    Rectangle {
        objectName: "pageBackground"
        anchors.fill: parent
        visible: !root.bodyCoversPage
        color: FFTheme.primaryBackground
    }

    // Below everything else, so it sees only the taps nothing inside took.
    Item {
        anchors.fill: parent
        TapHandler {
            onTapped: root.tap()
        }
    }

    Item {
        id: appBarArea
        objectName: "appBarArea"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: root.appBar ? root.appBar.height : 0
    }

    Item {
        id: bodyArea
        objectName: "pageBody"
        anchors.top: appBarArea.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    function placeAppBar() {
        if (!root.appBar)
            return
        root.appBar.parent = appBarArea
        root.appBar.x = 0
        root.appBar.y = 0
        root.appBar.width = Qt.binding(() => appBarArea.width)
    }

    onAppBarChanged: placeAppBar()
    Component.onCompleted: placeAppBar()
}
