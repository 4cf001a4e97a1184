import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The message a listing shows in place of an empty or failed list, 100 below
// the top. With scrollable it can always be dragged; with pullToRefresh as
// well, a pull runs refreshAction (a function that may return a promise or a
// C++ task) and the indicator shows until it has finished.
Item {
    id: root

    property string message
    property bool pullToRefresh: false
    property var refreshAction: null
    property bool scrollable: false
    property EmptyListingsWidgetModel model: null

    readonly property Flickable listView: loader.item ? (((loader.item as LiquidPullToRefresh)?.targetFlickable !== undefined && (loader.item as LiquidPullToRefresh)?.targetFlickable !== null) ? (loader.item as LiquidPullToRefresh)?.targetFlickable : loader.item as Flickable) : null
    readonly property LiquidPullToRefresh pullToRefreshItem: root.pullToRefresh ? loader.item as LiquidPullToRefresh : null
    readonly property bool refreshing: runner.running

    Component { id: ownModel; EmptyListingsWidgetModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "EmptyListingsWidgetModel") || ownModel.createObject(root)

    AsyncActionRunner {
        id: runner
        onFinished: if (root.pullToRefreshItem) root.pullToRefreshItem.finishRefresh()
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: root.pullToRefresh ? refreshingList : messageList
    }

    Component {
        id: messageList
        EmptyListingsMessageList {
            id: plainList
            // The loader's parent: the widget this list shows.
            readonly property EmptyListingsWidget host: plainList.parent ? plainList.parent.parent as EmptyListingsWidget : null
            interactive: (plainList.host?.scrollable !== undefined && plainList.host?.scrollable !== null) ? plainList.host?.scrollable : false
            boundsBehavior: Flickable.StopAtBounds
            message: (plainList.host?.message !== undefined && plainList.host?.message !== null) ? plainList.host?.message : ""
        }
    }

    Component {
        id: refreshingList
        LiquidPullToRefresh {
            id: pull
            // The loader's parent: the widget this list shows.
            readonly property EmptyListingsWidget host: pull.parent ? pull.parent.parent as EmptyListingsWidget : null
            refreshHeight: 70
            springDurationMs: 300
            speedFactor: 1
            borderWidth: 2
            fadeChild: false
            color: "transparent"
            backgroundColor: "white"
            innerCircleColor: "transparent"
            onRefresh: pull.host?.refresh()

            EmptyListingsMessageList {
                anchors.fill: parent
                interactive: (pull.host?.scrollable !== undefined && pull.host?.scrollable !== null) ? pull.host?.scrollable : false
                message: (pull.host?.message !== undefined && pull.host?.message !== null) ? pull.host?.message : ""
            }
        }
    }

    // Runs refreshAction; the indicator shows until it has finished.
    function refresh() { runner.run(root.refreshAction) }
}
