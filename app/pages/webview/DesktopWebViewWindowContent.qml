import QtQuick
import QtWebEngine
import Ondrix.WebView

// A web-view window: the title bar's area on top (the title-bar run draws
// into it) and the page below. The page follows web addresses only; other
// links go to the system's handler or nowhere.
Item {
    id: root

    required property WebViewWindowController controller

    // The window has no close control of its own: the keys close it too.
    Shortcut {
        sequences: ["Ctrl+W", "Escape"]
        context: Qt.WindowShortcut
        onActivated: root.controller.close()
    }

    Item {
        id: titleBarArea
        objectName: "titleBarArea"
        width: root.width
        height: root.controller.titleBarHeight + root.controller.titleBarTopPadding
        z: 1
    }

    WebEngineView {
        id: page
        objectName: "webViewWindowPage"
        anchors.top: titleBarArea.bottom
        width: root.width
        height: Math.max(0, root.height - titleBarArea.height)
        profile: root.controller.profile
        settings.unknownUrlSchemePolicy: WebEngineSettings.AllowUnknownUrlSchemesFromUserInteraction
        settings.localContentCanAccessFileUrls: false
        settings.localContentCanAccessRemoteUrls: false

        Component.onCompleted: page.url = root.controller.initialUrl

        // Console messages of pages are not ours to print.
        onJavaScriptConsoleMessage: {}
        // The history flags change with the loads and the address.
        function report() {
            root.controller.pageTitle = page.title
            root.controller.currentUrl = page.url
            root.controller.canGoBack = page.canGoBack
            root.controller.canGoForward = page.canGoForward
            root.controller.isLoading = page.loading
        }
        onTitleChanged: report()
        onUrlChanged: report()
        onCanGoBackChanged: report()
        onCanGoForwardChanged: report()
        onLoadingChanged: report()
        onNavigationRequested: request => {
            if (!root.controller.acceptNavigation(request.url, request.isMainFrame))
                request.reject()
        }
        onNewWindowRequested: request => page.url = request.requestedUrl
        onWindowCloseRequested: root.controller.close()
        onFeaturePermissionRequested: (securityOrigin, feature) =>
            page.grantFeaturePermission(securityOrigin, feature, root.controller.permissionGranted(securityOrigin))
        onRegisterProtocolHandlerRequested: request => {
            if (root.controller.permissionGranted(request.origin))
                request.accept()
            else
                request.reject()
        }
        onFileSystemAccessRequested: request => {
            if (root.controller.permissionGranted(request.origin))
                request.accept()
            else
                request.reject()
        }
    }

    Connections {
        target: root.controller
        function onBackRequested() { page.goBack() }
        function onForwardRequested() { page.goForward() }
        function onReloadRequested() { page.reload() }
        function onStopRequested() { page.stop() }
    }
}
