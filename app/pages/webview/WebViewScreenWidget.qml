import QtQuick
import QtQuick.Window
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.WebView

// The route "WebViewScreen": one web address shown inside the application,
// under an app bar with a title whose back button leaves the page.
Item {
    id: page

    // Both given by the route.
    property string title
    property string url
    property WebViewScreenModel model: null

    readonly property bool isLoggedIn: model ? model.isLoggedIn : false
    readonly property real windowWidth: page.Window.window ? page.Window.width : page.width
    readonly property real windowHeight: page.Window.window ? page.Window.height : page.height

    Component { id: ownModel; WebViewScreenModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(page, "WebViewScreenModel") || ownModel.createObject(page)

    // Takes the focus on a tap, so that a text field inside the page loses it.
    Item {
        id: unfocusNode
        objectName: "unfocusNode"
    }

    CustomPageScaffold {
        id: scaffold
        objectName: "webViewScreenScaffold"
        anchors.fill: parent
        pageKey: page.model ? page.model.scaffoldKey : ""
        pageName: RouteNames.webView
        showBottomNavigationBar: page.isLoggedIn
        dismissBottomPlayer: false
        appBar: CenteredAppBarWidget {
            objectName: "webViewScreenAppBar"
            title: page.title
        }
        onTap: unfocusNode.forceActiveFocus()

        Item {
            width: page.windowWidth
            height: page.windowHeight
            clip: true

            FFWebView {
                objectName: "webViewScreenWebView"
                content: page.url
                width: page.windowWidth
                height: page.windowHeight
            }
        }
    }
}
