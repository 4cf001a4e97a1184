import QtQuick
import QtQuick.Window
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.VisualizerScreen

// The route "MobileVisualizerScreen": the platform's visualizer page over
// the whole window, and over it the player's own controls, which a tap on
// the page shows or hides. The web view comes from its own module, loaded
// only with this screen.
Item {
    id: page
    objectName: "mobileVisualizerScreen"

    readonly property MobileVisualizerScreenModel model: screenModel
    readonly property var song: MusicPlayState.hasCurrentSong ? MusicPlayState.currentSong : null
    readonly property real windowWidth: Window.window ? Window.width : width
    readonly property real windowHeight: Window.window ? Window.height : height

    MobileVisualizerScreenModel { id: screenModel }

    CustomPageScaffold {
        id: scaffold
        anchors.fill: parent
        pageName: RouteNames.mobileVisualizer
        showBottomNavigationBar: false
        dismissBottomPlayer: false
        backSwipeActionCallback: function() { screenModel.loadPreviousVisualizerPreset() }
        forwardSwipeActionCallback: function() { screenModel.loadNextVisualizerPreset() }
        onTap: screenModel.toggleScreenWidgetsVisibility()

        Item {
            width: page.width
            height: page.height

            // The web view of the web view module, made with its address so
            // it never starts on an empty one; nothing when the name is not registered.
            Item {
                id: webViewHost
                objectName: "visualizerWebViewHost"
                anchors.fill: parent
                // The page takes no input: a tap on it reaches the page frame,
                // which shows or hides the controls.
                enabled: false
                property Item webView: null

                Component.onCompleted: {
                    const component = ViewRegistry.contains("FFWebView") ? ViewRegistry.componentFor("FFWebView", page) : null
                    if (!component)
                        return
                    const view = component.createObject(webViewHost, { "content": screenModel.pageUrl })
                    if (!view)
                        return
                    view.width = Qt.binding(() => webViewHost.width)
                    view.height = Qt.binding(() => webViewHost.height)
                    view.created.connect(controller => screenModel.onWebViewCreated(controller))
                    view.pageLoaded.connect(() => screenModel.onWebViewPageLoaded())
                    webView = view
                }
            }

            VisualizerOverlay {
                id: overlay
                anchors.fill: parent
                visible: screenModel.screenWidgetsVisible
                screenModel: screenModel
                song: page.song
            }

            BackButtonWidget {
                objectName: "visualizerBackButton"
                translucent: true
                x: GlobalConstants.pageLeftRightPadding
                y: 16
            }
        }
    }
}
