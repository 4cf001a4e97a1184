import QtQuick
import QtQuick.Window
import QtWebEngine
import Ondrix.Kit
import Ondrix.WebView

// One web page inside a screen: an empty box while the runtime is checked, a
// spinner over the page while it loads, the error text once it fails, and
// "Unsupported" where there is no runtime. Links the view does not follow go
// to the system's handler or nowhere (FFWebViewState decides).
Item {
    id: root

    property string content: ""
    // Only part of the identity key; every user passes true, false, true, false.

    readonly property FFWebViewState viewState: webState
    // The page's view while it exists.
    readonly property var controller: webState.controller

    // The page's view, once it exists (it drives the page: runJavaScript, url, ...).
    signal created(var controller)
    // Each time a page has finished loading.
    signal pageLoaded()

    clip: true

    FFWebViewState {
        id: webState
        content: root.content
        viewWidth: root.width
        viewHeight: root.height
        onCreated: controller => root.created(controller)
        onPageLoaded: root.pageLoaded()
    }

    Component.onCompleted: webState.start()
    Component.onDestruction: webState.release()

    Rectangle {
        anchors.fill: parent
        color: FFTheme.primaryBackground
    }

    // A new key makes a new view, which loads `content` again.
    Repeater {
        model: webState.showsPage ? [webState.webviewKey] : []

        delegate: WebEngineView {
            id: page
            objectName: "ffWebViewPage"
            // The repeater puts the view into this item, whose state drives it.
            readonly property FFWebViewState webViewState: ((page.parent as FFWebView)?.viewState !== undefined && (page.parent as FFWebView)?.viewState !== null) ? (page.parent as FFWebView)?.viewState : null
            width: page.parent ? page.parent.width : 0
            height: page.parent ? page.parent.height : 0
            profile: WebViewProfiles.embedded
            settings.unknownUrlSchemePolicy: WebEngineSettings.AllowUnknownUrlSchemesFromUserInteraction
            settings.localContentCanAccessFileUrls: false
            settings.localContentCanAccessRemoteUrls: false

            Component.onCompleted: {
                page.webViewState?.viewCreated(page)
                page.url = (page.webViewState?.content !== undefined && page.webViewState?.content !== null) ? page.webViewState?.content : ""
            }

            // Console messages of pages are not ours to print.
            onJavaScriptConsoleMessage: {}
            onLoadingChanged: info => page.webViewState?.loadingChanged(info.status, info.errorDomain, info.errorCode,
                                                              info.errorString)
            onNavigationRequested: request => {
                if (!page.webViewState?.acceptNavigation(request.url, request.isMainFrame))
                    request.reject()
            }
            // Links meant for a new window open in this view.
            onNewWindowRequested: request => page.url = request.requestedUrl
            onFeaturePermissionRequested: (securityOrigin, feature) =>
                page.grantFeaturePermission(securityOrigin, feature, page.webViewState?.permissionGranted(securityOrigin) === true)
            onRegisterProtocolHandlerRequested: request => {
                if (page.webViewState?.permissionGranted(request.origin))
                    request.accept()
                else
                    request.reject()
            }
            onFileSystemAccessRequested: request => {
                if (page.webViewState?.permissionGranted(request.origin))
                    request.accept()
                else
                    request.reject()
            }
        }
    }

    Text {
        objectName: "ffWebViewUnsupported"
        visible: webState.runtimeMissing
        anchors.centerIn: parent
        text: "Unsupported"
        font: textStyle.font
        color: textStyle.color
        readonly property var textStyle: root.messageStyle()
    }

    Text {
        objectName: "ffWebViewError"
        visible: webState.hasError
        anchors.centerIn: parent
        width: Math.max(0, root.width - 40)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: webState.errorDescription
        font: textStyle.font
        color: textStyle.color
        readonly property var textStyle: root.messageStyle()
    }

    // The cover is the size of the window; the view clips it to its own box.
    Rectangle {
        objectName: "ffWebViewLoadingCover"
        visible: webState.isLoading
        width: root.Window.window ? root.Window.width : root.width
        height: root.Window.window ? root.Window.height : root.height
        color: FFTheme.primaryBackground

        FFSpinner {
            width: 30
            height: 30
            strokeWidth: 2
            color: FFTheme.tertiary
            anchors.centerIn: parent
        }
    }

    function messageStyle() {
        return FFTheme.overrideStyle(FFTheme.bodyMedium(), "RocGrotesk",
                                     { "fontSize": 16, "fontWeight": 300, "color": FFTheme.tertiary })
    }
}
