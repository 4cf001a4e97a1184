import QtQuick
import QtQuick.Window
import Ondrix

// The route "MobileVisualizerScreen": the platform's visualizer page over
// the whole window, and over it the player's own controls, which a tap on
// the page shows or hides. The web view comes from its own module, loaded
// only with this screen.
Item {
    id: page
    objectName: "mobileVisualizerScreen"

    readonly property MobileVisualizerScreenModel model: screenModel
    readonly property var song: MusicPlayState.currentSong
    readonly property real windowWidth: Window.window ? Window.width : width
    readonly property real windowHeight: Window.window ? Window.height : height

    MobileVisualizerScreenModel { id: screenModel }

    CustomPageScaffold {
        id: scaffold
        anchors.fill: parent
        pageName: "MobileVisualizerScreen"
        showBottomNavigationBar: false
        dismissBottomPlayer: false
        backSwipeActionCallback: function() { screenModel.loadPreviousVisualizerPreset() }
        forwardSwipeActionCallback: function() { screenModel.loadNextVisualizerPreset() }
        onTap: screenModel.toggleScreenWidgetsVisibility()

        Item {
            width: page.width
            height: page.height

            Loader {
                id: webViewLoader
                objectName: "visualizerWebViewLoader"
                anchors.fill: parent
                sourceComponent: ViewRegistry.contains("FFWebView") ? ViewRegistry.componentFor("FFWebView", page) : null
                onLoaded: item.content = screenModel.pageUrl
            }
            Connections {
                target: webViewLoader.item
                ignoreUnknownSignals: true
                function onCreated(controller) { screenModel.onWebViewCreated(controller) }
                function onPageLoaded() { screenModel.onWebViewPageLoaded() }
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
